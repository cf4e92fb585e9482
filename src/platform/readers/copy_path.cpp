/*
 * Works by cutting the path's text, so the folder part keeps the caller's own spelling and
 * separators, relative paths included.
 */
#include "platform/readers/copy_path.h"

#include <QFileInfo>

namespace qo::platform::readers {

QString normalisedCopyPath(const QString& sourcePath) {
    const QFileInfo info(sourcePath);
    const QString name = info.fileName();
    const QString kept = name.size() > 4 ? name.chopped(4) : name;
    const QString folder = sourcePath.left(sourcePath.size() - name.size());
    return folder + kept + QStringLiteral("_Nou.txt");
}

} // namespace qo::platform::readers
