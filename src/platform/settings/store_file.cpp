#include "platform/settings/store_file.h"

#include "platform/settings/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <optional>

namespace qo::platform::settings::detail {

namespace {

constexpr int LockTimeoutMs = 5000;
constexpr int FormatVersion = 1;

QString lockPath(const QString& path) {
    return path + QStringLiteral(".lock");
}

// The keys of a settings document; nullopt when the bytes are not one.
std::optional<QJsonObject> parseDocument(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue keys = doc.object().value(QStringLiteral("keys"));
    if (keys.isUndefined())
        return QJsonObject();
    if (!keys.isObject())
        return std::nullopt;
    return keys.toObject();
}

// Renames a damaged file to <name>.corrupt-<date>-<time>[-n]; false when it cannot.
bool moveAside(const QString& path) {
    const QString stem = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target);
}

enum class Contents { Missing, Unusable, Damaged, Document };

struct FileRead {
    Contents contents = Contents::Missing;
    QJsonObject keys;
};

FileRead load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile() || !info.isWritable())
        return {Contents::Unusable, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Contents::Unusable, {}};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    std::optional<QJsonObject> keys = parseDocument(bytes);
    if (!keys)
        return {Contents::Damaged, {}};
    return {Contents::Document, std::move(*keys)};
}

Snapshot readLocked(const QString& path) {
    FileRead read = load(path);
    switch (read.contents) {
    case Contents::Missing:
        return {true, {}};
    case Contents::Unusable:
        return {false, {}};
    case Contents::Damaged:
        return {moveAside(path), {}};
    case Contents::Document:
        break;
    }
    return {true, std::move(read.keys)};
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
    return file.commit();
}

} // namespace

Snapshot readFile(const QString& path) {
    FileRead read = load(path);
    switch (read.contents) {
    case Contents::Missing:
        return {true, {}};
    case Contents::Unusable:
        return {false, {}};
    case Contents::Document:
        return {true, std::move(read.keys)};
    case Contents::Damaged:
        break;
    }
    // Move the damaged file aside under the lock, so that a file another program has just
    // rewritten is never taken for the damaged one.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(lockPath(path));
    if (!lock.tryLock(LockTimeoutMs))
        return {false, {}};
    return readLocked(path);
}

qint32 modifyFile(const QString& path, const Change& change) {
    if (QFileInfo::exists(path) && !QFileInfo(path).isWritable())
        return results::AccessDenied;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return results::AccessDenied;
    QLockFile lock(lockPath(path));
    if (!lock.tryLock(LockTimeoutMs))
        return lock.error() == QLockFile::LockFailedError ? results::LockViolation : results::AccessDenied;
    Snapshot snapshot = readLocked(path);
    if (!snapshot.usable)
        return results::AccessDenied;
    bool changed = false;
    const qint32 result = change(snapshot.keys, changed);
    if (result != results::Success || !changed)
        return result;
    return save(path, snapshot.keys) ? results::Success : results::AccessDenied;
}

} // namespace qo::platform::settings::detail
