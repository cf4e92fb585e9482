#pragma once

#include "platform/db/sql_filter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db

// What the structure editor works out without its window: the queries of a structure's header and column
// rows, the list files of its combo boxes, the layout each kind of file takes and the values a chosen
// destination column brings.
namespace qo::import::structure {

inline constexpr const char* EditorName = "Frm_Structura_Fisiere";

// The filter that selects one structure by its name, as the chooser hands it to the editor.
platform::db::SqlFilter nameFilter(const QString& name);

// The header rows the editor opens: every column of the structures the filter selects.
QString headerSql(const platform::db::SqlFilter& filter);
// The column rows of one structure (the name bound), header-level columns first, each group by column
// number; Antet comes twice, the grid's check box bound to the first copy and its hidden last column to
// the second (positions AntetField and AntetCopyField).
QString columnsSql();
inline constexpr int NameField = 0;
inline constexpr int ColumnNumberField = 1;
inline constexpr int FirstCharField = 2;
inline constexpr int LastCharField = 3;
inline constexpr int AntetField = 4;
inline constexpr int TableField = 5;
inline constexpr int DestinationField = 6;
inline constexpr int FormatField = 7;
inline constexpr int DefaultField = 8;
inline constexpr int MaxSizeField = 9;
inline constexpr int AntetCopyField = 10;

// The combo boxes that take their items from a list file, in the order the window fills them.
const QStringList& listCombos();
// The path of a combo's list file below the program folder.
QString listFilePath(const QString& combo);
// The items of a combo's list file, one a line in file order (blank lines skipped); none when the file
// is missing or unreadable.
QStringList listItems(const QString& combo);

// The kinds of file whose layout the editor knows; any other text changes nothing.
enum class Kind { Other, Text, Excel, Database };
// The kind as written in capitals ("TEXT", "EXCEL", "DATABASE"); any other spelling is Other.
Kind kindOf(const QString& text);
// Whether a structure's text layout is delimited: compared in capitals, so "delimitata" is.
bool isDelimited(const QString& structure);
// Whether the fixed-width character columns show: "TEXT" with the structure written "FIXA".
bool showsCharacterColumns(Kind kind, const QString& structure);

// The format a destination column's type letter gives its column row; none for an unknown letter.
std::optional<QString> formatOfTypeLetter(const QString& letter);

// The destination tables offered for a destination, on the common database (every column of Cmb_Tabel).
std::shared_ptr<platform::db::Recordset> destinationTables(platform::db::Connection& common,
                                                           const QString& destination);
// The columns of a destination table (Return_Nume_Field_Tabel on the company database); an empty list for
// a blank table name.
std::shared_ptr<platform::db::Recordset> destinationColumns(platform::db::Connection& company,
                                                            const QString& table);

} // namespace qo::import::structure
