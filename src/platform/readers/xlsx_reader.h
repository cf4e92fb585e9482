#pragma once

#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// The rows of a sheet of an .xlsx workbook (unpacked with minizip) (sheet name ignoring case) as sheetRows()
// gives them: shared and inline strings, numbers, flags, and dates by the built-in formats 14-22 and 45-47 or
// a custom format with days or years (1900 date system). Raises 53/75 for a file that cannot be read,
// 0x80004005 for one that is no workbook, 0x80040E37 for a missing sheet.
std::shared_ptr<db::Recordset> readXlsxSheet(const QString& path, const QString& sheet);

} // namespace qo::platform::readers
