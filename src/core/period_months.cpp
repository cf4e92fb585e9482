/*
 * Turns the dates stored in a table into year and month items, and splits such an item back into
 * its parts. Joining and splitting use the same separator constant, so a change to it reaches
 * both.
 */
#include "core/period_months.h"

#include "core/value_tests.h"
#include "platform/db/recordset.h"

namespace qo::core {

namespace db = platform::db;

namespace {

const QString Separator = QStringLiteral(" - ");

} // namespace

QString Period_Text(qint64 year, qint64 month) {
    return QString::number(year) + Separator + QString::number(month);
}

QStringList Document_Periods(db::Connection& company, const QString& table, const QString& dateColumn,
                             const QDate& today, FailedPeriodQuery onFailure) {
    const QString sql =
        QStringLiteral("SELECT qo_year(%1) AS An, qo_month(%1) AS Luna FROM %2 WHERE %1 IS NOT NULL "
                       "GROUP BY qo_year(%1), qo_month(%1) ORDER BY An DESC, Luna DESC")
            .arg(dateColumn, table);
    QStringList periods;
    try {
        const auto rows = company.query(sql);
        for (; !rows->eof(); rows->moveNext())
            periods << Period_Text(rows->value(0).toLongLong(), rows->value(1).toLongLong());
    } catch (const Error&) {
        if (onFailure == FailedPeriodQuery::Raise)
            throw;
        // Drops the periods read before the failure, so the fallback below offers today's month
        // instead of a partial list.
        periods.clear();
    }
    if (periods.isEmpty())
        periods << Period_Text(today.year(), today.month());
    return periods;
}

PeriodParts Split_Period(const QString& period) {
    if (Is_Blank(period))
        return {};
    // For "2024 - 3" the separator is at 4 and is 3 long, giving "2024" and "3". A text without it
    // becomes the year, with an empty month.
    const qsizetype at = period.indexOf(Separator);
    if (at < 0)
        return {period.trimmed(), QString()};
    return {period.left(at).trimmed(), period.mid(at + Separator.size()).trimmed()};
}

} // namespace qo::core
