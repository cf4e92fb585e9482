#pragma once

#include "platform/core/paths.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>

namespace qo::platform::settings {

namespace detail {
struct Snapshot;
struct Outcome;
} // namespace detail

// Handles of the predefined roots.
namespace roots {
constexpr quint32 ClassesRoot = 0x80000000u;
constexpr quint32 CurrentUser = 0x80000001u;
constexpr quint32 LocalMachine = 0x80000002u;
constexpr quint32 Users = 0x80000003u;
constexpr quint32 PerformanceData = 0x80000004u;
constexpr quint32 CurrentConfig = 0x80000005u;
constexpr quint32 DynData = 0x80000006u;
} // namespace roots

// Value types as the registry numbers them; writeValue() takes Text or Dword.
namespace types {
constexpr int Text = 1;       // REG_SZ
constexpr int ExpandText = 2; // REG_EXPAND_SZ
constexpr int Binary = 3;     // REG_BINARY
constexpr int Dword = 4;      // REG_DWORD
} // namespace types

// Results of createKey() other than 0, numbered as the system numbers them.
namespace results {
constexpr qint32 Success = 0;
constexpr qint32 AccessDenied = 5;   // the file cannot be written
constexpr qint32 InvalidHandle = 6;  // no such root
constexpr qint32 LockViolation = 33; // another program held the file too long
constexpr qint32 BadPathname = 161;  // an empty component in the key path
} // namespace results

// The workstation's registry: keys under the seven predefined roots holding typed values, kept in
// one JSON file shared with the updater. Nothing is cached: every call reads the file, every change
// is a locked read-modify-write saved atomically, so two programs see each other's writes.
// Key paths and value names compare without regard to case; the first spelling is kept.
// A file that exists but cannot be written behaves as if every key were missing. A file written by a
// newer version of the program is read as far as this version knows it and never rewritten.
class Store {
public:
    explicit Store(QString filePath = paths::settingsFilePath());

    const QString& filePath() const { return filePath_; }

    // The handle of a root named exactly (case included); 0 for anything else.
    static quint32 rootHandle(const QString& name);
    // The name of a root handle; "" when it is none.
    static QString rootName(quint32 root);

    bool keyExists(quint32 root, const QString& path) const;

    // Creates the key and its missing parents. 0 when the key exists afterwards, else an error code.
    qint32 createKey(const QString& path, quint32 root);

    // Type 1 stores the value as text, type 4 as a 32-bit number; any other type, a value that
    // does not convert, or a key that does not exist: nothing is written and nothing is reported.
    // A file that cannot be written or locked, or that is of a newer version, raises 75 saying why
    // (the value is not lost silently).
    void writeValue(quint32 root, const QString& path, const QString& name, const QVariant& value, int type);

    // A text value as QString, a 32-bit number as qint32 (stored unsigned, read signed); Empty (an
    // invalid QVariant) when the key or the value is missing or the value has another type.
    QVariant readValue(quint32 root, const QString& path, const QString& name) const;

    // Administration and test fixtures: stores a value of any type ("REG_SZ", "REG_DWORD",
    // "REG_EXPAND_SZ", "REG_BINARY") with its data as the file holds it. False when the key is missing
    // or the file cannot be written.
    bool writeRaw(quint32 root, const QString& path, const QString& name, const QString& type,
                  const QJsonValue& data);

    // Administration and test fixtures: removes a value. False when there was nothing to remove.
    bool deleteValue(quint32 root, const QString& path, const QString& name);

    // Where the last damaged file this store met was moved aside (its full path), "" when none; the
    // answer is given once, the next call gives "" until another damaged file is moved.
    QString takeMovedAside();

private:
    detail::Snapshot read() const;
    detail::Outcome modify(const std::function<qint32(QJsonObject& keys, bool& changed)>& change);

    QString filePath_;
    mutable QString movedAside_;
};

} // namespace qo::platform::settings
