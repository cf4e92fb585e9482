/*
 * Turns dates into text and typed text back into dates. Display and the first parsing attempt
 * share the pattern from shortDateFormat, so both follow the same day, month and year order.
 * Invalid input yields an empty string or nullopt, while mdy ignores the locale altogether.
 */
#include "platform/numbers/date_text.h"

namespace qo::platform::numbers {

namespace {

// The locale's long time format without the time zone ("HH:mm:ss t" -> "HH:mm:ss").
QString timeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return format.trimmed();
}

} // namespace

QString shortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The test matters because replacing "yy" inside an existing "yyyy" would double it to eight
    // letters.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString vbDateText(const QDate& date, const QLocale& locale) {
    if (!date.isValid())
        return {};
    return locale.toString(date, shortDateFormat(locale));
}

QString vbDateText(const QDateTime& dateTime, const QLocale& locale) {
    if (!dateTime.isValid())
        return {};
    const QString date = vbDateText(dateTime.date(), locale);
    if (dateTime.time() == QTime(0, 0))
        return date;
    return date + u' ' + locale.toString(dateTime.time(), timeFormat(locale));
}

std::optional<QDate> parseUserDate(const QString& text, const QLocale& locale) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const QString format = shortDateFormat(locale);
    QDate date = locale.toDate(s, format);
    // With "dd.MM.yyyy" the pattern becomes "d.M.yyyy", which accepts "5.3.2024".
    if (!date.isValid()) {
        // The short format read leniently: one or two digits for day and month.
        QString lenient = format;
        lenient.replace(QStringLiteral("dd"), QStringLiteral("d"))
            .replace(QStringLiteral("MM"), QStringLiteral("M"));
        date = locale.toDate(s, lenient);
    }
    // Each fallback runs only after the earlier readings failed, so the locale's field order wins
    // for ambiguous text.
    if (!date.isValid())
        date = QDate::fromString(s, Qt::ISODate);
    if (!date.isValid()) // day.month.year with dots, the form typed on any workstation
        date = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString mdy(const QDate& date) {
    if (!date.isValid())
        return {};
    // The fixed pattern pads with zeros: 5 March 2024 gives "03-05-2024".
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

} // namespace qo::platform::numbers
