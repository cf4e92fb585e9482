/*
 * Renames an unreadable file to a time-stamped name not yet taken in the same folder.
 */
#include "platform/core/kept_aside.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace qo::platform {

QString keepAside(const QString& path) {
    const QString stem = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    // Each try starts again from the stem, so suffixes do not pile up.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? QFileInfo(target).absoluteFilePath() : QString();
}

} // namespace qo::platform
