#pragma once

#include "platform/db/criteria.h"
#include "platform/db/sql_filter.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
struct GridColumn;
}

namespace qo::documents {

struct RegisterStatement {
    QString sql;
    QVariantList params;
};
// The SELECT, the period filter (its values bound), a blank, "ORDER BY " and the order.
RegisterStatement registerStatement(const QString& select, const platform::db::SqlFilter& period,
                                    const QString& order);

// The alignments and the amount format of the registers' columns.
namespace register_column {
inline constexpr Qt::Alignment General = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment Centre = Qt::AlignCenter;
inline constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr const char* Amount = "##,##0.00";
} // namespace register_column

// One column of the register list, in query order.
struct RegisterColumn {
    const char* field;
    const char* caption;
    int widthTwips;
    Qt::Alignment alignment;
    const char* numberFormat; // "" shows the value as it is
    bool checkBox;
    bool searchable; // offered in the search-column combo
};
// A register's columns as the grid takes them: read-only, with their captions, widths and formats.
QList<platform::grid::GridColumn> registerGridColumns(const QList<RegisterColumn>& columns);
// The captions the search-column combo offers, in column order.
QStringList searchColumnCaptions(const QList<RegisterColumn>& columns);

// What a search ("Cautare") or a filter ("Filtrare") looks for in the column showing `field`: numbers
// and flags equal to the typed number, dates equal to the typed date, other columns beginning with
// (search) or containing (filter) the typed text. None when the text cannot be a value of the column
// or the rows have no such field.
enum class RegisterMatch { Search, Filter };
std::optional<platform::db::Predicate> registerCriterion(const platform::db::Recordset& rows,
                                                         const QString& field, const QString& typed,
                                                         RegisterMatch match);

// "Selectia curenta : <number> - <date>", the date in the workstation's short form.
QString currentRowLine(const QVariant& number, const QVariant& date);
// "Inregistrari: <count>".
QString filteredCountLine(qsizetype count);

} // namespace qo::documents
