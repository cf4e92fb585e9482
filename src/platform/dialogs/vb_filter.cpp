/*
 * Rewrites a bar-separated filter string as Qt name filters: the string is cut into description
 * and pattern pairs, and each pattern has its letters widened to two-case classes.
 */
#include "platform/dialogs/vb_filter.h"

namespace qo::platform::dialogs {

QString caseInsensitivePattern(const QString& pattern) {
    const QString p = pattern.trimmed();
    if (p == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    bool inClass = false; // letters already inside [...] stay as written
    for (const QChar c : p) {
        if (c == QLatin1Char('['))
            inClass = true;
        else if (c == QLatin1Char(']'))
            inClass = false;
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        // Characters without two cases are copied: "*.x1" becomes "*.[xX]1".
        if (!inClass && c.isLetter() && lower != upper)
            out += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QStringList translateVbFilter(const QString& vbFilter) {
    QStringList parts = vbFilter.split(QLatin1Char('|'));
    // A closing bar leaves one empty part behind, which would otherwise count as a description.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    // Stops before a description that has no partner: "A|*.a|B" gives one filter, for A.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!p.trimmed().isEmpty())
                patterns << caseInsensitivePattern(p);
        }
        if (patterns.isEmpty())
            continue;
        // Patterns differing only in case are equal by now: "*.xls;*.XLS" leaves one.
        patterns.removeDuplicates();
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

} // namespace qo::platform::dialogs
