/*
 * Loads, classifies and saves the JSON settings file for Store. load() sorts what it finds into
 * missing, unusable, damaged or a document, and the snapshot is built from that. readFile() takes
 * the lock only when it meets a damaged file, whereas modifyFile() holds it from reading to
 * saving, so no other writer that honours the lock can slip in between. Both reach readLocked(),
 * which loads the file anew and must run with the lock held.
 */
#include "platform/settings/store_file.h"

#include "platform/core/kept_aside.h"
#include "platform/settings/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <cmath>
#include <optional>

namespace qo::platform::settings::detail {

namespace {

// Milliseconds a caller may be blocked waiting for another program to release the file.
constexpr int LockTimeoutMs = 5000;

// The lock is a separate file beside the settings file, since saving replaces the settings file
// itself.
QString lockPath(const QString& path) {
    return path + QStringLiteral(".lock");
}

struct Document {
    int version = FormatVersion;
    QJsonObject keys;
};

// The settings document the bytes hold; nullopt when they hold none. A document of a newer version is
// taken as it comes: its keys as far as they read as this version's.
std::optional<Document> parseDocument(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    Document out;
    const QJsonValue version = doc.object().value(QStringLiteral("version"));
    // No version at all counts as FormatVersion. Otherwise it must be a whole number from 1 to
    // 1000000, which also keeps the int cast in range; 0, 1.5 or the text "1" make the document
    // damaged.
    if (!version.isUndefined()) {
        const double number = version.toDouble(0);
        if (!version.isDouble() || number < 1 || number > 1e6 || number != std::floor(number))
            return std::nullopt;
        out.version = int(number);
    }
    const bool newer = out.version > FormatVersion;
    const QJsonValue keys = doc.object().value(QStringLiteral("keys"));
    // A newer format may shape "keys" differently: it then reads as having no keys instead of as
    // damaged, which keeps readLocked() from moving it aside. A document without "keys" is
    // accepted in any version.
    if (keys.isObject())
        out.keys = keys.toObject();
    else if (!keys.isUndefined() && !newer)
        return std::nullopt;
    return out;
}

enum class Contents { Missing, Unusable, Damaged, Document };

struct FileRead {
    Contents contents = Contents::Missing;
    Document document;
};

FileRead load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // A file that can be read but not written is unusable too, so reads and writes agree on it.
    if (!info.isFile() || !info.isWritable())
        return {Contents::Unusable, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Contents::Unusable, {}};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    std::optional<Document> document = parseDocument(bytes);
    if (!document)
        return {Contents::Damaged, {}};
    return {Contents::Document, std::move(*document)};
}

// The snapshot of a file read without damage.
Snapshot snapshotOf(FileRead read) {
    return {read.contents != Contents::Unusable, std::move(read.document.keys), read.document.version, {}};
}

// Reads the file under its lock, moving a damaged one aside.
Snapshot readLocked(const QString& path) {
    // Loaded again even if readFile() has just done so, because another program may have repaired
    // or replaced the file before the lock was won.
    FileRead read = load(path);
    if (read.contents == Contents::Damaged) {
        const QString movedTo = keepAside(path);
        return {!movedTo.isEmpty(), {}, FormatVersion, movedTo};
    }
    return snapshotOf(std::move(read));
}

bool save(const QString& path, const QJsonObject& keys) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonObject root;
    root.insert(QStringLiteral("version"), FormatVersion);
    root.insert(QStringLiteral("keys"), keys);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // QSaveFile writes to a temporary file and replaces the target on commit. A failed write makes
    // commit() return false, so write() needs no check of its own.
    return file.commit();
}

} // namespace

Snapshot readFile(const QString& path) {
    FileRead read = load(path);
    // Reading without the lock works because save() swaps in a complete file: a reader sees the
    // old contents or the new, not a mixture.
    if (read.contents != Contents::Damaged)
        return snapshotOf(std::move(read));
    // Move the damaged file aside under the lock, so that a file another program has just
    // rewritten is never taken for the damaged one.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(lockPath(path));
    if (!lock.tryLock(LockTimeoutMs))
        return {false, {}, FormatVersion, {}};
    return readLocked(path);
}

Outcome modifyFile(const QString& path, const Change& change) {
    const Outcome unwritable{
        results::AccessDenied, QStringLiteral("The settings file '%1' cannot be written.").arg(path), {}};
    if (QFileInfo::exists(path) && !QFileInfo(path).isWritable())
        return unwritable;
    // The folder has to exist before the lock file can be created in it, as on a first run.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return unwritable;
    QLockFile lock(lockPath(path));
    if (!lock.tryLock(LockTimeoutMs)) {
        // LockFailedError means that someone else holds the lock; other errors mean that the lock
        // file could not be made, which is reported as an unwritable file.
        if (lock.error() != QLockFile::LockFailedError)
            return unwritable;
        return {results::LockViolation,
                QStringLiteral("The settings file '%1' is held by another program.").arg(path),
                {}};
    }
    Snapshot snapshot = readLocked(path);
    if (!snapshot.usable)
        return unwritable;
    bool changed = false;
    const qint32 result = change(snapshot.keys, changed);
    // Edits made by a change that fails are dropped with the snapshot. Standing ahead of the
    // version check, this lets a change that alters nothing succeed on a newer file, such as
    // createKey() for an existing key.
    if (result != results::Success || !changed)
        return {result, {}, snapshot.movedTo};
    if (snapshot.version > FormatVersion)
        return {results::AccessDenied,
                QStringLiteral("The settings file '%1' was written by a newer version of the program "
                               "(version %2); it is read but never rewritten.")
                    .arg(path)
                    .arg(snapshot.version),
                snapshot.movedTo};
    // The lock is released when the function returns, hence after the new file is in place.
    if (!save(path, snapshot.keys))
        return {unwritable.result, unwritable.failure, snapshot.movedTo};
    return {results::Success, {}, snapshot.movedTo};
}

} // namespace qo::platform::settings::detail
