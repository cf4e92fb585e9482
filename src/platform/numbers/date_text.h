#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// Dates shown and typed under the workstation's conventions.
namespace qo::platform::numbers {

// The locale's short date format with a four-digit year (ro_RO "dd.MM.yyyy").
QString shortDateFormat(const QLocale& locale);

// The short date; for a date and time also the time ("HH:mm:ss" in ro_RO) when it is not midnight.
// An invalid date gives "".
QString vbDateText(const QDate& date, const QLocale& locale);
QString vbDateText(const QDateTime& dateTime, const QLocale& locale);

// A typed date: the locale's short format (one- or two-digit day and month), then ISO "yyyy-MM-dd", then
// day.month.year with dots ("15.02.2024", "5.3.2024") under any locale; nothing else is a date. Every
// place that reads a typed date reads it here.
std::optional<QDate> parseUserDate(const QString& text, const QLocale& locale);

// "MM-dd-yyyy", the form date literals of queries use; "" for an invalid date.
QString mdy(const QDate& date);

} // namespace qo::platform::numbers
