/*
 * Builds base names for exported and mailed files out of captions, titles and document data.
 * Export_Base_Name returns its text uncleaned, while Invoice_Mail_Base_Name passes its own through
 * Clean_File_Name.
 */
#include "reports/report_file_names.h"

#include <utility>

namespace qo::reports {

QString Clean_File_Name(const QString& name) {
    // The steps in their order: a character and what it becomes ("" removes it).
    static const std::pair<QChar, QString> Steps[] = {
        {u'.', QStringLiteral("_")}, {u',', QString()},
        {u'!', QString()},           {u'@', QString()},
        {u'%', QString()},           {u'$', QString()},
        {u'/', QStringLiteral("_")}, {u'\\', QStringLiteral("_")},
        {u'+', QString()},           {u'-', QString()},
        {u'*', QString()},           {u'&', QString()},
        {u';', QString()},           {u':', QString()},
    };
    QString cleaned = name;
    // No step produces a character that another step looks for, since "_" is not in the table.
    for (const auto& [from, to] : Steps)
        cleaned.replace(from, to);
    return cleaned;
}

// "Factura : 12 / 05.03.2024" gives "12/05.03.2024": the +2 skips the colon and the blank after
// it, and a start past the end yields an empty text, which falls through to the title.
QString Export_Base_Name(const QString& caption, const QString& title, const QDate& today) {
    const qsizetype colon = caption.indexOf(u':');
    if (colon >= 0) {
        const QString documentPart = caption.mid(colon + 2);
        if (!documentPart.isEmpty() && documentPart != QStringLiteral(" "))
            return QString(documentPart).remove(u' ');
    }
    return title + u'_' + today.toString(QStringLiteral("dd.MM.yyyy"));
}

// Number "A/12" and date "05.03.2024" give "A_12_05_03_2024".
QString Invoice_Mail_Base_Name(const QString& number, const QString& date) {
    return Clean_File_Name(number + u'_' + date);
}

} // namespace qo::reports
