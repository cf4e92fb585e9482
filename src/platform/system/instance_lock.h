#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace qo::platform::system {

// Tells whether another copy of the program runs for the same user from the same executable: a lock
// file in the runtime folder, held for the object's lifetime.
class InstanceLock {
public:
    // The default lock file for this user and executable.
    InstanceLock();
    // An explicit lock file (tests).
    explicit InstanceLock(const QString& lockFilePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; false when another instance holds it.
    bool tryLock();
    bool isLocked() const;
    void unlock();
    const QString& path() const { return path_; }

    // <runtime folder, else temp>/quorendo-<hash of user and executable>.lock
    static QString defaultPath();
    // The lock file a program started from that executable takes for this user (the updater asks it of
    // the program it replaces).
    static QString pathFor(const QString& executablePath);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace qo::platform::system
