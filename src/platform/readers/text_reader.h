#pragma once

#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// Reads a text file as the section of its folder's Schema.ini describes it (Format, ColNameHeader,
// ColN, CharacterSet, DecimalSymbol, DateTimeFormat, MaxScanRows; defaults without one): every line
// but empty ones is a row. Fields are named by the header line or ColN, else F1..Fn; described columns
// take their type, the others are numbers when every scanned value is one, else text. A value that does
// not read in its column's type keeps its text. A delimiter that ends a line closes its last field.
// Numbers read with the section's decimal symbol, else the locale's (decimalCommaLocale).
// Raises 53/75 for a file that cannot be read, 0x80004005 for a section the reader does not know.
std::shared_ptr<db::Recordset> readTextFile(const QString& path, bool decimalCommaLocale);

} // namespace qo::platform::readers
