/*
 * Locates the shipped files and copies those the program folder lacks. startProgram() hands the
 * copy to the start-up routine as a callback, so that routine decides when, and whether, it runs.
 */
#include "login/shipped_files.h"

#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qo::login {

QString shippedFilesFolder() {
    const QString configured = QString::fromLocal8Bit(qgetenv("QUORENDO_SHARE"));
    // A configured folder is final: when it does not exist the result is empty and the relative
    // places are not tried.
    if (!configured.isEmpty())
        return QFileInfo(configured).isDir() ? QDir(configured).absolutePath() : QString();
    const QString bin = QCoreApplication::applicationDirPath();
    for (const char* relative : {"/../share", "/../../share", "/../share/quorendo"}) {
        const QString candidate = QDir::cleanPath(bin + QLatin1String(relative));
        // The Database sub-folder is the proof. From /usr/bin, a /usr/share without it is passed
        // over and /usr/share/quorendo can still be found.
        if (QFileInfo(candidate + QStringLiteral("/Database")).isDir())
            return candidate;
    }
    return {};
}

int seedProgramFolder(const QString& shareFolder) {
    if (shareFolder.isEmpty() || !QFileInfo(shareFolder).isDir())
        return 0;
    const QDir share(shareFolder);
    const QString target = platform::paths::programFolder();
    int copied = 0;
    QDirIterator it(shareFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString destination = target + QLatin1Char('/') + share.relativeFilePath(source);
        if (QFileInfo::exists(destination))
            continue;
        // QFile::copy() creates no folders, so the sub-folder must exist first.
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (QFile::copy(source, destination)) {
            // The copy takes over the source's permissions; a read-only shipped file would
            // otherwise stay read-only for its owner.
            QFile::setPermissions(destination, QFile::permissions(destination) | QFile::WriteOwner);
            ++copied;
        }
    }
    return copied;
}

core::StartupResult startProgram(platform::system::InstanceLock& lock, const QString& shareFolder) {
    // The callback holds shareFolder by reference, so it must not be run after this call has
    // returned.
    return core::Main(lock, [&shareFolder] { seedProgramFolder(shareFolder); });
}

} // namespace qo::login
