#include "updater/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace qo::updater {

bool replaceFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir() || !targetInfo.dir().exists())
        return false;
    QTemporaryFile out(target + QStringLiteral(".qo-new-XXXXXX"));
    if (!out.open())
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return false; // the temporary file goes with `out`
    if (in.error() != QFile::NoError || !out.flush())
        return false;
    const QFile::Permissions permissions =
        targetInfo.exists() ? QFile::permissions(target) : QFile::permissions(source);
    if (!out.setPermissions(permissions))
        return false;
    out.close();
    // rename(2) replaces the target in one step, even while a program started from it still runs.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return false;
    out.setAutoRemove(false);
    return true;
}

} // namespace qo::updater
