#include "reference/list_caption.h"

namespace qo::reference {

QString Caption_With_Count(const QString& caption, qint64 count) {
    const QLatin1String countPart("Total Inregistrari");
    const qsizetype at = caption.indexOf(countPart);
    // A caption that begins with the count part has no caption of its own before it: it is kept whole.
    if (at > 0)
        return caption.left(at) + countPart + QStringLiteral(" :  ") + QString::number(count);
    return caption + QStringLiteral("  ") + countPart + QStringLiteral(" :  ") + QString::number(count);
}

} // namespace qo::reference
