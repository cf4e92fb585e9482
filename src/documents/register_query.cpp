/*
 * Turns a register's column table and the user's typed text into what the database and the grid
 * take: a statement, grid columns, a search criterion and the status texts. The functions keep no
 * state; the list form passes in its shared query parts, its columns and its recordset, and uses
 * the results.
 */
#include "documents/register_query.h"

#include "platform/db/recordset.h"
#include "platform/grid/grid_column.h"
#include "platform/numbers/number_format.h"

#include <QLocale>

namespace qo::documents {

RegisterStatement registerStatement(const QString& select, const platform::db::SqlFilter& period,
                                    const QString& order) {
    // No blank is put between `select` and the period, so the filter's SQL must bring its own.
    // Only the period's values are returned as parameters, so `select` and `order` must not
    // contain placeholders of their own.
    return {select + period.sql() + QStringLiteral(" ORDER BY ") + order, period.params()};
}

QList<platform::grid::GridColumn> registerGridColumns(const QList<RegisterColumn>& columns) {
    QList<platform::grid::GridColumn> out;
    for (const RegisterColumn& c : columns) {
        auto column = platform::grid::GridColumn::forField(QLatin1String(c.field), QLatin1String(c.caption),
                                                           c.widthTwips);
        column.alignment = c.alignment;
        column.numberFormat = QLatin1String(c.numberFormat);
        column.checkBox = c.checkBox;
        column.locked = true;
        out << column;
    }
    return out;
}

QStringList searchColumnCaptions(const QList<RegisterColumn>& columns) {
    QStringList out;
    for (const RegisterColumn& c : columns)
        if (c.searchable)
            out << QLatin1String(c.caption);
    return out;
}

// The field's type in the rows, not the column table, decides how the text is read, with numbers
// and dates taken by the default locale. In a text column "12" finds "125" in both modes, but
// "3125" only as a filter.
std::optional<platform::db::Predicate> registerCriterion(const platform::db::Recordset& rows,
                                                         const QString& field, const QString& typed,
                                                         RegisterMatch match) {
    const int index = rows.fieldIndex(field);
    if (index < 0)
        return std::nullopt;
    return platform::db::Criterion::fromTyped(rows.field(index), typed,
                                              match == RegisterMatch::Search
                                                  ? platform::db::TextMatch::BeginsWith
                                                  : platform::db::TextMatch::Contains,
                                              QLocale());
}

QString currentRowLine(const QVariant& number, const QVariant& date) {
    const QLocale locale;
    return QStringLiteral("Selectia curenta : ") + platform::numbers::vbStr(number, locale) +
           QStringLiteral(" - ") + platform::numbers::vbStr(date, locale);
}

// The number is written without group separators: 1250 rows give "Inregistrari: 1250".
QString filteredCountLine(qsizetype count) {
    return QStringLiteral("Inregistrari: ") + QString::number(count);
}

} // namespace qo::documents
