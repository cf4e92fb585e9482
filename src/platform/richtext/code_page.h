#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// Single-byte Windows code pages: the characters of the bytes 0 to 255, as the rich-text reader needs
// them for \'hh escapes and for plain text that is not UTF-8.
namespace qo::platform::richtext {

using CodePageTable = std::array<char16_t, 256>;

// The table of a code page (1250 for Central European, 1252 for Western, ...). A code page the system
// cannot convert from gives the table of 1250; a byte the code page leaves undefined reads U+FFFD.
// Tables are built once and kept for the life of the program.
const CodePageTable& codePageTable(int codePage);

// Bytes as text: UTF-8 (a leading BOM dropped) when they are valid UTF-8, else Windows-1250.
QString decodeText(const QByteArray& bytes);

} // namespace qo::platform::richtext
