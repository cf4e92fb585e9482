#pragma once

#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// The rows of a sheet of an .xls workbook (BIFF, read by libfreexl; sheet name ignoring case) as
// sheetRows() gives them: numbers, text, dates. Raises 53/75 for a file that cannot be read, 0x80004005
// for one libfreexl cannot open, 0x80040E37 for a missing sheet.
std::shared_ptr<db::Recordset> readXlsSheet(const QString& path, const QString& sheet);

// Reads an .xls or an .xlsx workbook, told apart by their first bytes.
std::shared_ptr<db::Recordset> readWorkbookSheet(const QString& path, const QString& sheet);

} // namespace qo::platform::readers
