#pragma once

#include "platform/core/error.h"

#include <QString>
#include <optional>

namespace qo::platform::db {
class Recordset;
}

// The spreadsheet writer behind the Excel export: one sheet, the field names in row 1, the rows from A2.
namespace qo::platform::xlsx {

// Writes the recordset's visible rows, from its current row on (none when it stands at EOF), to an .xlsx
// file: row 1 the field names, numbers as numbers, dates as dates with the locale's date format, flags
// as booleans, Null as an empty cell, text as text (leading zeros kept; at most 32767 characters), byte
// data as "Array Field". Column widths follow the longest text, capped. The recordset does not move.
// Nothing is thrown: a failure comes back as the error to report.
std::optional<ErrorInfo> writeXlsx(const db::Recordset& recordset, const QString& path);

// A new file name in the temporary folder that no file has yet ("Quorendo_<random>.xlsx"); the file is
// created empty so that the name stays taken, and nobody deletes it.
QString uniqueExportPath();

// The widest column the writer sets, in characters.
inline constexpr int MaxColumnWidth = 60;

} // namespace qo::platform::xlsx
