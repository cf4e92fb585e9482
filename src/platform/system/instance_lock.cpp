#include "platform/system/instance_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace qo::platform::system {

InstanceLock::InstanceLock() : InstanceLock(defaultPath()) {}

InstanceLock::InstanceLock(const QString& lockFilePath)
    : path_(lockFilePath), lock_(std::make_unique<QLockFile>(lockFilePath)) {
    // A running instance's lock never goes stale by age, however long it runs.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock() {
    if (lock_->isLocked())
        return true;
    return lock_->tryLock(0);
}

bool InstanceLock::isLocked() const {
    return lock_->isLocked();
}

void InstanceLock::unlock() {
    lock_->unlock();
}

QString InstanceLock::defaultPath() {
    return pathFor(QCoreApplication::applicationFilePath());
}

QString InstanceLock::pathFor(const QString& executablePath) {
    // A running program names itself by its resolved path; a path to a link names the same program.
    const QFileInfo info(executablePath);
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    const QByteArray key = QByteArray::number(qulonglong(geteuid())) + '|' + resolved.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/quorendo-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

} // namespace qo::platform::system
