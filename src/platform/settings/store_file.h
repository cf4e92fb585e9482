#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

// Reading and writing the settings file; used by Store alone.
namespace qo::platform::settings::detail {

// The "keys" object of the file as it stands.
struct Snapshot {
    // False when the file exists but cannot be written (or read): every key then counts as missing.
    bool usable = false;
    QJsonObject keys;
};

// Reads the file. A missing or zero-byte file is an empty store. A non-empty file that is not a
// settings document is moved aside under a time-stamped name (never deleted) and the store is empty;
// when it cannot be moved, the snapshot is not usable.
Snapshot readFile(const QString& path);

// A change to the keys: returns 0 or an error code, and sets `changed` when the file must be saved.
using Change = std::function<qint32(QJsonObject& keys, bool& changed)>;

// Applies a change to a fresh snapshot under the file's lock and saves it atomically when it changed
// something. Returns the change's result, or an error code when the file cannot be locked or written.
qint32 modifyFile(const QString& path, const Change& change);

} // namespace qo::platform::settings::detail
