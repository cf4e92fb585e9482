#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace qo::core {

// The months that hold documents, as the month lists show them, and the year and month of a list item.

// A period as the lists show it: "2024 - 3" (no leading zeros).
QString Period_Text(qint64 year, qint64 month);

// What a list of periods does when its query fails.
enum class FailedPeriodQuery {
    TodaysMonth, // offers the month of today, as when there is none
    Raise,       // raises the query's error
};

// The periods of `dateColumn` in `table`, newest year first and, within a year, newest month first.
// Rows without that date offer none. When there is no period the one period is the month of `today`.
QStringList Document_Periods(platform::db::Connection& company, const QString& table,
                             const QString& dateColumn, const QDate& today, FailedPeriodQuery onFailure);

// The year and the month of a period: the text before and after its first " - ", trimmed; both empty
// for a blank period.
struct PeriodParts {
    QString anul;
    QString luna;
};
PeriodParts Split_Period(const QString& period);

} // namespace qo::core
