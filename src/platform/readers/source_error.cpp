/*
 * Raises the readers' errors under one shared source name and checks a path before it is opened.
 */
#include "platform/readers/source_error.h"

#include <QDir>
#include <QFileInfo>

namespace qo::platform::readers {

void fail(qint32 number, const QString& description) {
    throw Error(number, description, ErrorSource);
}

void requireReadableFile(const QString& path) {
    const QFileInfo info(path);
    // A folder at that path counts as a missing file, not as an access error.
    if (!info.exists() || info.isDir())
        fail(err::FileNotFound, QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path)));
    if (!info.isReadable())
        fail(err::PathFileAccess,
             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace qo::platform::readers
