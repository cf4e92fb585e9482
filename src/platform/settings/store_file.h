#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

// Reading and writing the settings file; used by Store alone.
namespace qo::platform::settings::detail {

// The version of the file format this program reads and writes.
inline constexpr int FormatVersion = 1;

// The "keys" object of the file as it stands.
struct Snapshot {
    // False when the file exists but cannot be written (or read): every key then counts as missing.
    bool usable = false;
    QJsonObject keys;
    int version = FormatVersion; // a newer file is read as far as this program knows it, never written
    QString movedTo;             // where a damaged file was just moved aside; "" when none was
};

// Reads the file. A missing or zero-byte file is an empty store. A non-empty file that is not a
// settings document is moved aside under a time-stamped name (never deleted) and the store is empty;
// when it cannot be moved, the snapshot is not usable. A file of a newer version is never moved.
Snapshot readFile(const QString& path);

// A change to the keys: returns 0 or an error code, and sets `changed` when the file must be saved.
using Change = std::function<qint32(QJsonObject& keys, bool& changed)>;

struct Outcome {
    qint32 result = 0; // the change's result, or the error code of a file that could not be changed
    QString failure;   // why the file could not be changed; "" when the file was not the cause
    QString movedTo;   // where a damaged file was moved aside before the change; "" when none was
};

// Applies a change to a fresh snapshot under the file's lock and saves it atomically when it changed
// something. A file that cannot be locked or written, or that is of a newer version, is left as it
// is and the outcome says why.
Outcome modifyFile(const QString& path, const Change& change);

} // namespace qo::platform::settings::detail
