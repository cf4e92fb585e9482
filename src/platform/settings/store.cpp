/*
 * Keeps registry-like keys in one flat JSON object: each entry's name is a full path such as
 * "HKEY_CURRENT_USER\Software\App", and its object maps value names to a type and its data.
 * Lookups take a fresh snapshot through read(); changes go as lambdas to modify(), which runs them
 * on the keys while the file is locked. Both sides resolve names through findKey() and findName(),
 * so reading and writing agree on case. A lambda must set `changed`, or its edits are dropped.
 * Between calls a Store holds just its path and the last moved-aside name.
 */
#include "platform/settings/store.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/settings/store_file.h"
#include "platform/settings/whole_number.h"

#include <QJsonObject>
#include <QStringList>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace qo::platform::settings {

namespace {

const QString TypeKey = QStringLiteral("type");
const QString DataKey = QStringLiteral("data");
const QString TextType = QStringLiteral("REG_SZ");
const QString DwordType = QStringLiteral("REG_DWORD");

// The order must follow the handles in roots, because a handle's distance from ClassesRoot is the
// index here: 0x80000002 gives index 2, "HKEY_LOCAL_MACHINE".
constexpr std::array<const char*, 7> RootNames = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

// Runs from the signed minimum to the unsigned maximum, so a caller may give the same 32 bits
// either way: -1 and 4294967295 are both accepted and stored alike.
constexpr qint64 DwordMin = -2147483648LL;
constexpr qint64 DwordMax = 4294967295LL;

// The components of a key path below its root; nullopt when one is empty. One final "\" is allowed,
// and "" is the root itself.
std::optional<QStringList> splitPath(const QString& path) {
    // "Software\App\" gives two parts and "\" alone gives the root, while "\App" and "A\\B" are
    // refused for their empty component.
    QString trimmed = path;
    if (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return QStringList();
    QStringList parts = trimmed.split(QLatin1Char('\\'));
    for (const QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
    }
    return parts;
}

// The spelling under which `object` holds `name`, compared without regard to case.
std::optional<QString> findName(const QJsonObject& object, const QString& name) {
    // The exact spelling wins should the object hold two names that differ only in case; the scan
    // below then settles for the first match.
    if (object.contains(name))
        return name;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return std::nullopt;
}

// Where a key lives in the file.
struct KeyRef {
    QString entry;       // the stored full path
    // When false, `entry` is the standard root name, under which putValue() creates the entry with
    // the first value.
    bool stored = false; // false for a root that holds no values yet
};

// Finds an existing key; nullopt when the root or the key is missing.
std::optional<KeyRef> findKey(const QJsonObject& keys, quint32 root, const QString& path) {
    const QString rootName = Store::rootName(root);
    if (rootName.isEmpty())
        return std::nullopt;
    const std::optional<QStringList> parts = splitPath(path);
    if (!parts)
        return std::nullopt;
    // A root counts as existing even when the file has no entry for it, so values can be written
    // to it without createKey().
    if (parts->isEmpty()) {
        const std::optional<QString> entry = findName(keys, rootName);
        return entry ? KeyRef{*entry, true} : KeyRef{rootName, false};
    }
    // The whole path is compared in one go, as keys are not nested; parents play no part in
    // finding a key.
    const std::optional<QString> entry =
        findName(keys, rootName + QLatin1Char('\\') + parts->join(QLatin1Char('\\')));
    if (!entry)
        return std::nullopt;
    return KeyRef{*entry, true};
}

// Stores `value` under `name` in an existing key, keeping an earlier spelling of the name.
qint32 putValue(QJsonObject& keys, quint32 root, const QString& path, const QString& name,
                const QJsonObject& value, bool& changed) {
    const std::optional<KeyRef> key = findKey(keys, root, path);
    if (!key)
        return results::InvalidHandle;
    // QJsonObject hands out copies, so the edited object has to be inserted again below. For a
    // root without an entry, the undefined value turns into an empty object, and the insert adds
    // the root.
    QJsonObject values = keys.value(key->entry).toObject();
    values.insert(findName(values, name).value_or(name), value);
    keys.insert(key->entry, values);
    changed = true;
    return results::Success;
}

QJsonObject typedValue(const QString& type, const QJsonValue& data) {
    QJsonObject value;
    value.insert(TypeKey, type);
    value.insert(DataKey, data);
    return value;
}

// The value to store for writeValue(); nullopt when nothing is to be written.
std::optional<QJsonObject> convertForWrite(const QVariant& value, int type) {
    if (values::isNull(value))
        return std::nullopt;
    if (type == types::Text) {
        // QVariant would spell a Bool "true" or "false" in lower case; the stored text is
        // capitalised.
        if (value.typeId() == QMetaType::Bool)
            return typedValue(TextType, value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        return typedValue(TextType, value.toString());
    }
    if (type == types::Dword) {
        const std::optional<qint64> number = toWholeNumber(value);
        if (!number || *number < DwordMin || *number > DwordMax)
            return std::nullopt;
        // The cast to quint32 wraps negative numbers: -1 is stored as 4294967295, and dwordData()
        // turns it back into -1. A double holds any 32-bit number exactly.
        return typedValue(DwordType, double(quint32(*number)));
    }
    return std::nullopt;
}

// A stored REG_DWORD as the signed number it reads as; nullopt when the data is no 32-bit number.
std::optional<qint32> dwordData(const QJsonValue& data) {
    if (!data.isDouble())
        return std::nullopt;
    const double number = data.toDouble();
    if (number != std::floor(number) || number < double(DwordMin) || number > double(DwordMax))
        return std::nullopt;
    // Goes through qint64 because converting a negative double straight to an unsigned type is
    // undefined. 4294967295 comes out as -1, and a negative number found in the file keeps its
    // value.
    return qint32(quint32(qint64(number)));
}

} // namespace

Store::Store(QString filePath) : filePath_(std::move(filePath)) {}

QString Store::takeMovedAside() {
    return std::exchange(movedAside_, QString());
}

// Const for callers, yet it notes a moved file in the mutable movedAside_. A snapshot without a
// move leaves the earlier note in place until takeMovedAside() collects it.
detail::Snapshot Store::read() const {
    detail::Snapshot snapshot = detail::readFile(filePath_);
    if (!snapshot.movedTo.isEmpty())
        movedAside_ = snapshot.movedTo;
    return snapshot;
}

detail::Outcome Store::modify(const detail::Change& change) {
    detail::Outcome outcome = detail::modifyFile(filePath_, change);
    if (!outcome.movedTo.isEmpty())
        movedAside_ = outcome.movedTo;
    return outcome;
}

// 0 can stand for "no such root" because the handles start at 0x80000000.
quint32 Store::rootHandle(const QString& name) {
    for (std::size_t i = 0; i < RootNames.size(); ++i) {
        if (name == QLatin1String(RootNames[i]))
            return roots::ClassesRoot + quint32(i);
    }
    return 0;
}

QString Store::rootName(quint32 root) {
    // Guards the array index below: a handle outside the seven would read past RootNames.
    if (root < roots::ClassesRoot || root > roots::DynData)
        return {};
    return QLatin1String(RootNames[root - roots::ClassesRoot]);
}

bool Store::keyExists(quint32 root, const QString& path) const {
    const detail::Snapshot snapshot = read();
    return snapshot.usable && findKey(snapshot.keys, root, path).has_value();
}

// Root and path are checked before modify(), so a bad argument neither waits for the lock nor
// touches the file.
qint32 Store::createKey(const QString& path, quint32 root) {
    const QString rootName = Store::rootName(root);
    if (rootName.isEmpty())
        return results::InvalidHandle;
    const std::optional<QStringList> parts = splitPath(path);
    if (!parts)
        return results::BadPathname;
    return modify([&](QJsonObject& keys, bool& changed) {
               // Walk down from the root; each existing level lends its spelling to the
               // levels below it.
               QString spelled = findName(keys, rootName).value_or(rootName);
               // With "HKEY_CURRENT_USER\Software" stored, creating "software\App" adds
               // "HKEY_CURRENT_USER\Software\App". When all levels exist, or the path is the root
               // itself, `changed` stays false and nothing is saved.
               for (const QString& part : *parts) {
                   const QString wanted = spelled + QLatin1Char('\\') + part;
                   const std::optional<QString> existing = findName(keys, wanted);
                   if (!existing) {
                       keys.insert(wanted, QJsonObject());
                       changed = true;
                   }
                   spelled = existing.value_or(wanted);
               }
               return results::Success;
           })
        .result;
}

void Store::writeValue(quint32 root, const QString& path, const QString& name, const QVariant& value,
                       int type) {
    // Converted ahead of modify(), so a value that cannot be stored costs no lock and raises no
    // error.
    const std::optional<QJsonObject> stored = convertForWrite(value, type);
    if (!stored)
        return;
    const detail::Outcome outcome = modify(
        [&](QJsonObject& keys, bool& changed) { return putValue(keys, root, path, name, *stored, changed); });
    // `failure` is set only when the file was the cause. A missing key comes back as InvalidHandle
    // with an empty failure and so passes silently.
    if (!outcome.failure.isEmpty())
        throw Error(err::PathFileAccess, outcome.failure, QStringLiteral("Settings"));
}

QVariant Store::readValue(quint32 root, const QString& path, const QString& name) const {
    const detail::Snapshot snapshot = read();
    if (!snapshot.usable)
        return {};
    const std::optional<KeyRef> key = findKey(snapshot.keys, root, path);
    if (!key || !key->stored)
        return {};
    const QJsonObject values = snapshot.keys.value(key->entry).toObject();
    const std::optional<QString> stored = findName(values, name);
    if (!stored)
        return {};
    const QJsonObject value = values.value(*stored).toObject();
    const QString type = value.value(TypeKey).toString();
    const QJsonValue data = value.value(DataKey);
    // Type and data must both fit: a REG_SZ entry holding a number reads as Empty, as does a
    // REG_BINARY entry put there by writeRaw().
    if (type == TextType && data.isString())
        return data.toString();
    if (type == DwordType) {
        if (const std::optional<qint32> number = dwordData(data))
            return *number;
    }
    return {};
}

bool Store::writeRaw(quint32 root, const QString& path, const QString& name, const QString& type,
                     const QJsonValue& data) {
    // Type and data go in unchecked, unlike in writeValue(), and the various error codes all
    // shrink to false.
    return modify([&](QJsonObject& keys, bool& changed) {
               return putValue(keys, root, path, name, typedValue(type, data), changed);
           }).result == results::Success;
}

bool Store::deleteValue(quint32 root, const QString& path, const QString& name) {
    return modify([&](QJsonObject& keys, bool& changed) {
               const std::optional<KeyRef> key = findKey(keys, root, path);
               if (!key || !key->stored)
                   return results::InvalidHandle;
               QJsonObject values = keys.value(key->entry).toObject();
               const std::optional<QString> stored = findName(values, name);
               if (!stored)
                   return results::InvalidHandle;
               // The key's entry stays even when its last value goes, so keyExists() still finds
               // the key.
               values.remove(*stored);
               keys.insert(key->entry, values);
               changed = true;
               return results::Success;
           }).result == results::Success;
}

} // namespace qo::platform::settings
