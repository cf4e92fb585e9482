/*
 * Exercises a settings store that keeps registry-like keys and typed values in one JSON file,
 * checking both what the store answers and what ends up on disk. The fixture supplies the file's
 * path; a test opens a store on it, usually creates a key first because writes into a missing key
 * are dropped, and then reads back through the store or parses the file directly. Damaged content
 * is planted as raw bytes before the store's first access, since that access is what moves the
 * file aside. A small scope guard makes the file unwritable for part of one test and restores it
 * on exit. Failures surface in three ways: result codes from creating keys, an Empty read, or a
 * thrown error numbered 75.
 */
#include "platform/core/values.h"
#include "platform/settings/store.h"
#include "support/error_of.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace st = qo::platform::settings;

using qo::test::errorOf;

namespace {

// Root handles are unsigned 32-bit numbers with the top bit set (0x80000002 for this one), so they
// would not fit a signed int.
constexpr quint32 Hklm = st::roots::LocalMachine;
const QString Key = QStringLiteral("Software\\TARVENT\\Quorendo\\Setari\\Culori");

// The fixture's helpers go around the store: they parse, plant or list files themselves, so a
// fault in the store's own reading cannot hide a fault in its writing.
class SettingsStore : public qo::test::Fixture {
protected:
    // Each call opens a separate store on the same path, which lets a test hold two at once and
    // check that they share state through the file alone.
    st::Store store() const { return st::Store(settingsFile()); }

    // Returns the "keys" object as it stands on disk, checking on the way that the file is marked
    // version 1. It uses EXPECT because ASSERT cannot return from a function with a result; a file
    // that fails to open therefore gives an empty object and further failures in the caller.
    QJsonObject fileKeys() const {
        QFile file(settingsFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(doc.value(QStringLiteral("version")).toInt(), 1);
        return doc.value(QStringLiteral("keys")).toObject();
    }

    // Replaces the whole content, so it must run before the store first touches the file if the
    // store is to meet these bytes. A failed ASSERT leaves only this helper, not the calling test.
    void writeFile(const QByteArray& bytes) const {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives bare file names, not paths; callers put the folder in front before opening or removing
    // one.
    QStringList movedAside() const {
        return QDir(QFileInfo(settingsFile()).absolutePath())
            .entryList({QStringLiteral("registry.json.corrupt-*")}, QDir::Files);
    }
};

// Handle 0 is the answer for a name that is not matched, and matching is exact: lower case, a
// trailing blank and the short form all give 0.
TEST_F(SettingsStore, RootHandlesAreTheSevenNamesSpelledExactly) {
    const struct {
        const char* name;
        quint32 handle;
    } cases[] = {
        {"HKEY_CLASSES_ROOT", 0x80000000u},
        {"HKEY_CURRENT_USER", 0x80000001u},
        {"HKEY_LOCAL_MACHINE", 0x80000002u},
        {"HKEY_USERS", 0x80000003u},
        {"HKEY_PERFORMANCE_DATA", 0x80000004u},
        {"HKEY_CURRENT_CONFIG", 0x80000005u},
        {"HKEY_DYN_DATA", 0x80000006u},
        {"hkey_local_machine", 0},
        {"HKEY_LOCAL_MACHINE ", 0},
        {"HKLM", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(st::Store::rootHandle(QString::fromLatin1(c.name)), c.handle) << c.name;
        // The way back is checked only for real handles, because 0 stands for several wrong names
        // and has no name of its own.
        if (c.handle != 0) {
            EXPECT_EQ(st::Store::rootName(c.handle), QString::fromLatin1(c.name));
        }
    }
    EXPECT_EQ(st::Store::rootName(0), QString());
    EXPECT_EQ(st::Store::rootName(0x80000007u), QString());
}

// Covers the conversion on writing and the type on reading. A Dword is accepted over the unsigned
// 32-bit range but read as signed: 4294967295 has all 32 bits set and comes back as -1, while
// 4294967296 needs a 33rd bit and is not written. Empty and Null differ as text: Empty is stored
// as "", Null stores nothing.
TEST_F(SettingsStore, ValuesRoundTripWithTheirTypes) {
    const struct {
        const char* what;
        QVariant written;
        int type;
        QVariant expected; // invalid: reads Empty
    } cases[] = {
        {"empty text", QString(""), st::types::Text, QString("")},
        {"text", QString("x"), st::types::Text, QString("x")},
        {"number as text", 12, st::types::Text, QString("12")},
        {"Empty as text", QVariant(), st::types::Text, QString("")},
        {"flag as text", true, st::types::Text, QString("True")},
        {"Null writes nothing", qo::platform::values::null(), st::types::Text, QVariant()},
        {"zero", 0, st::types::Dword, qint32(0)},
        {"largest unsigned reads -1", qint64(4294967295LL), st::types::Dword, qint32(-1)},
        {"negative", -5, st::types::Dword, qint32(-5)},
        {"largest signed", 2147483647, st::types::Dword, qint32(2147483647)},
        {"half rounds to even", 2.5, st::types::Dword, qint32(2)},
        {"digits", QString("14737632"), st::types::Dword, qint32(14737632)},
        {"beyond 32 bits writes nothing", qint64(4294967296LL), st::types::Dword, QVariant()},
        {"text that is no number writes nothing", QString("abc"), st::types::Dword, QVariant()},
        {"other type writes nothing", QString("x"), st::types::ExpandText, QVariant()},
        {"type 0 writes nothing", QString("x"), 0, QVariant()},
    };
    st::Store s = store();
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    for (const auto& c : cases) {
        // The description doubles as the value's name, so a case that must write nothing cannot
        // pick up a value left by an earlier one.
        const QString name = QString::fromLatin1(c.what);
        s.writeValue(Hklm, Key, name, c.written, c.type);
        const QVariant read = s.readValue(Hklm, Key, name);
        EXPECT_EQ(read.isValid(), c.expected.isValid()) << c.what;
        if (c.expected.isValid()) {
            // The type is compared on its own because QVariant equality converts between number
            // types: a qint64 5 equals a qint32 5.
            EXPECT_EQ(read.typeId(), c.expected.typeId()) << c.what;
            EXPECT_EQ(read, c.expected) << c.what;
        }
    }
}

// Pins the file format, which other stores on the same file depend on: full path as the key, then
// value name, then type and data.
TEST_F(SettingsStore, FileHoldsEveryKeyByFullPathWithTypedValues) {
    st::Store s = store();
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    s.writeValue(Hklm, Key, QStringLiteral("EvenRowStyle_BackColor"), 14737632, st::types::Dword);
    s.writeValue(Hklm, Key, QStringLiteral("Big"), qint64(4294967295LL), st::types::Dword);
    s.writeValue(Hklm, Key, QString(), QStringLiteral("default"), st::types::Text);

    const QJsonObject keys = fileKeys();
    // Creating a deep key also records its parents, each as an empty object. A parent that was
    // absent would read as undefined, which is not equal to an empty object.
    for (const char* parent : {"HKEY_LOCAL_MACHINE\\Software", "HKEY_LOCAL_MACHINE\\Software\\TARVENT",
                               "HKEY_LOCAL_MACHINE\\Software\\TARVENT\\Quorendo\\Setari"})
        EXPECT_EQ(keys.value(QLatin1String(parent)), QJsonObject()) << parent;
    const QJsonObject values = keys.value(QStringLiteral("HKEY_LOCAL_MACHINE\\") + Key).toObject();
    EXPECT_EQ(values.value(QStringLiteral("EvenRowStyle_BackColor")).toObject(),
              (QJsonObject{{"type", "REG_DWORD"}, {"data", 14737632}}));
    // On disk the number stays unsigned; turning it into -1 happens on reading. It is compared as
    // a double because it exceeds the range of int.
    EXPECT_EQ(values.value(QStringLiteral("Big")).toObject().value(QStringLiteral("data")).toDouble(),
              4294967295.0);
    EXPECT_EQ(values.value(QString()).toObject(), (QJsonObject{{"type", "REG_SZ"}, {"data", "default"}}));
}

// Raw writes put in type and data pairs that the typed write would not produce: a Dword held as
// text, a fraction, a number one past 32 bits, a text value holding a number. Reading must check
// the data against its type and give Empty on a mismatch.
TEST_F(SettingsStore, OtherTypesAndMalformedDataReadAsEmpty) {
    st::Store s = store();
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    const struct {
        const char* type;
        QJsonValue data;
    } cases[] = {
        {"REG_EXPAND_SZ", QStringLiteral("%HOME%")},
        {"REG_BINARY", QStringLiteral("AAEC")},
        {"REG_DWORD", QStringLiteral("12")},
        {"REG_DWORD", 1.5},
        {"REG_DWORD", 4294967296.0},
        {"REG_SZ", 12},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(s.writeRaw(Hklm, Key, QStringLiteral("v"), QString::fromLatin1(c.type), c.data));
        EXPECT_FALSE(s.readValue(Hklm, Key, QStringLiteral("v")).isValid()) << c.type;
    }
}

// The typed write returns nothing and drops the value silently, whereas the raw write reports
// false. Neither may create the key or the file.
TEST_F(SettingsStore, WriteIntoMissingKeyIsLostAndCreatesNothing) {
    st::Store s = store();
    s.writeValue(Hklm, Key, QStringLiteral("v"), QStringLiteral("x"), st::types::Text);
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    EXPECT_FALSE(s.keyExists(Hklm, Key));
    EXPECT_FALSE(s.writeRaw(Hklm, Key, QStringLiteral("v"), QStringLiteral("REG_SZ"), QStringLiteral("x")));

    // The same again with the file present and only the top parent there. The count of 1
    // afterwards shows that the missing levels were not filled in and that the root has no entry
    // of its own.
    ASSERT_EQ(s.createKey(QStringLiteral("Software"), Hklm), 0);
    s.writeValue(Hklm, Key, QStringLiteral("v"), QStringLiteral("x"), st::types::Text);
    EXPECT_FALSE(s.keyExists(Hklm, Key));
    EXPECT_EQ(fileKeys().size(), 1);
}

TEST_F(SettingsStore, ReadsNeverCreateKeysOrTheFile) {
    st::Store s = store();
    EXPECT_FALSE(s.keyExists(Hklm, Key));
    EXPECT_FALSE(s.readValue(Hklm, Key, QStringLiteral("v")).isValid());
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
}

TEST_F(SettingsStore, RootZeroOrUnknownBehavesAsMissingKey) {
    st::Store s = store();
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    s.writeValue(Hklm, Key, QStringLiteral("v"), QStringLiteral("x"), st::types::Text);
    // The misspelled name yields 0, so this is how a wrong root name reaches the other calls. The
    // two remaining handles lie just below the first root and just above the last.
    const quint32 lower = st::Store::rootHandle(QStringLiteral("hkey_local_machine"));
    for (quint32 root : {lower, 0x7FFFFFFFu, 0x80000007u}) {
        EXPECT_FALSE(s.keyExists(root, Key)) << root;
        EXPECT_FALSE(s.readValue(root, Key, QStringLiteral("v")).isValid()) << root;
        EXPECT_NE(s.createKey(QStringLiteral("Other"), root), 0) << root;
        s.writeValue(root, Key, QStringLiteral("v"), QStringLiteral("y"), st::types::Text);
    }
    // The writes through bad roots used the same path and name, so an unchanged "x" shows that
    // none of them fell through to this root.
    EXPECT_EQ(s.readValue(Hklm, Key, QStringLiteral("v")), QVariant(QStringLiteral("x")));
    EXPECT_FALSE(s.keyExists(st::roots::CurrentUser, Key));
}

TEST_F(SettingsStore, PathsAndNamesIgnoreCaseAndKeepTheFirstSpelling) {
    st::Store s = store();
    ASSERT_EQ(s.createKey(QStringLiteral("Software\\TARVENT"), Hklm), 0);
    // The first two levels match existing keys in another case, so only the last one is added. A
    // single trailing backslash is accepted.
    ASSERT_EQ(s.createKey(QStringLiteral("SOFTWARE\\tarvent\\Quorendo\\"), Hklm), 0);
    EXPECT_TRUE(s.keyExists(Hklm, QStringLiteral("software\\TARVENT\\QUORENDO")));

    s.writeValue(Hklm, QStringLiteral("SOFTWARE\\TARVENT\\QUORENDO"), QStringLiteral("AppPath"),
                 QStringLiteral("a"), st::types::Text);
    s.writeValue(Hklm, QStringLiteral("Software\\Tarvent\\Quorendo"), QStringLiteral("APPPATH"),
                 QStringLiteral("b"), st::types::Text);
    EXPECT_EQ(s.readValue(Hklm, QStringLiteral("software\\tarvent\\quorendo"), QStringLiteral("apppath")),
              QVariant(QStringLiteral("b")));

    // Three differently spelled paths and two spellings of the value name still leave three keys
    // and one value, each under the spelling that created it.
    const QJsonObject keys = fileKeys();
    EXPECT_EQ(keys.keys(),
              (QStringList{"HKEY_LOCAL_MACHINE\\Software", "HKEY_LOCAL_MACHINE\\Software\\TARVENT",
                           "HKEY_LOCAL_MACHINE\\Software\\TARVENT\\Quorendo"}));
    EXPECT_EQ(keys.value(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\TARVENT\\Quorendo")).toObject().keys(),
              QStringList{"AppPath"});
}

// A null QString and "" name the same default value, while a single blank is an ordinary name.
// Deleting reports whether there was something to delete, so the second attempt gives false.
TEST_F(SettingsStore, DefaultValueIsNamedByEmptyText) {
    st::Store s = store();
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    s.writeValue(Hklm, Key, QString(), QStringLiteral("d"), st::types::Text);
    EXPECT_EQ(s.readValue(Hklm, Key, QStringLiteral("")), QVariant(QStringLiteral("d")));
    EXPECT_FALSE(s.readValue(Hklm, Key, QStringLiteral(" ")).isValid());
    EXPECT_TRUE(s.deleteValue(Hklm, Key, QString()));
    EXPECT_FALSE(s.readValue(Hklm, Key, QString()).isValid());
    EXPECT_FALSE(s.deleteValue(Hklm, Key, QString()));
}

TEST_F(SettingsStore, KeyPathsWithEmptyComponentsAreRefused) {
    st::Store s = store();
    // In order: a leading backslash, a doubled one in the middle, and two at the end. Only one
    // trailing backslash is tolerated, so the last path still has an empty component.
    for (const char* path : {"\\Software", "Software\\\\TARVENT", "Software\\\\"}) {
        EXPECT_EQ(s.createKey(QLatin1String(path), Hklm), st::results::BadPathname) << path;
        EXPECT_FALSE(s.keyExists(Hklm, QLatin1String(path))) << path;
    }
    EXPECT_TRUE(s.keyExists(Hklm, QString())); // the root itself
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
}

TEST_F(SettingsStore, TwoStoresOnOneFileSeeEachOthersWrites) {
    st::Store a = store();
    st::Store b = store();
    ASSERT_EQ(a.createKey(Key, Hklm), 0);
    EXPECT_TRUE(b.keyExists(Hklm, Key));
    b.writeValue(Hklm, Key, QStringLiteral("v"), 1, st::types::Dword);
    EXPECT_EQ(a.readValue(Hklm, Key, QStringLiteral("v")), QVariant(qint32(1)));
    a.writeValue(Hklm, Key, QStringLiteral("v"), 2, st::types::Dword);
    // The second store adds "w" after the first changed "v" to 2. If it wrote back the content it
    // saw earlier, "v" would return to 1.
    b.writeValue(Hklm, Key, QStringLiteral("w"), 3, st::types::Dword);
    EXPECT_EQ(b.readValue(Hklm, Key, QStringLiteral("v")), QVariant(qint32(2)));
    EXPECT_EQ(a.readValue(Hklm, Key, QStringLiteral("w")), QVariant(qint32(3)));
}

// Makes a file unwritable for the process, also for the superuser (immutable flag); undone on exit.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path) {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Permission bits do not stop the superuser, so the immutable flag is tried only when the
        // file is still writable after they are removed.
        if (QFileInfo(path_).isWritable()) {
            fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
            int flags = 0;
            if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                // The flags are saved before the new bit is added, so that the destructor puts
                // back exactly what was there. If either ioctl fails, immutable_ stays false and
                // the flags are left alone.
                savedFlags_ = flags;
                flags |= FS_IMMUTABLE_FL;
                immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
            }
        }
    }
    ~ReadOnlyFile() {
        // The flag has to go first: while a file is immutable, its permissions cannot be changed,
        // and the fixture could not delete it.
        if (immutable_)
            ::ioctl(fd_, FS_IOC_SETFLAGS, &savedFlags_);
        if (fd_ >= 0)
            ::close(fd_);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Tells whether either method worked; a test must ask before relying on the guard, since some
    // file systems do not support the flag.
    bool effective() const { return !QFileInfo(path_).isWritable(); }

private:
    QString path_;
    int fd_ = -1;
    int savedFlags_ = 0;
    bool immutable_ = false;
};

TEST_F(SettingsStore, UnwritableFileBehavesAsIfEveryKeyWereMissing) {
    st::Store s = store();
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    s.writeValue(Hklm, Key, QStringLiteral("v"), QStringLiteral("x"), st::types::Text);
    {
        // The inner scope ends the guard before the final checks, which need the file writable
        // again.
        ReadOnlyFile readOnly(settingsFile());
        if (!readOnly.effective())
            GTEST_SKIP() << "the file system lets this process write any file";
        EXPECT_FALSE(s.keyExists(Hklm, Key));
        // Even the root counts as missing here, although it exists when there is no file at all.
        EXPECT_FALSE(s.keyExists(Hklm, QString()));
        EXPECT_FALSE(s.readValue(Hklm, Key, QStringLiteral("v")).isValid());
        EXPECT_EQ(s.createKey(QStringLiteral("Software\\Other"), Hklm), st::results::AccessDenied);
        // The value cannot be kept: the caller hears it.
        EXPECT_EQ(errorOf([&] {
                      s.writeValue(Hklm, Key, QStringLiteral("v"), QStringLiteral("y"), st::types::Text);
                  }),
                  75);
    }
    // The same store object recovers once the file is writable, and the refused write has left the
    // old value in place.
    EXPECT_EQ(s.readValue(Hklm, Key, QStringLiteral("v")), QVariant(QStringLiteral("x")));
    EXPECT_FALSE(s.keyExists(Hklm, QStringLiteral("Software\\Other")));
}

TEST_F(SettingsStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Beside broken JSON, well-formed JSON of the wrong shape counts as damage: an array at the
    // top, "keys" that is not an object, version 0, or a version given as text.
    const QByteArray cases[] = {"{\"version\": 1, \"keys\": {",
                                "not json",
                                "[1, 2]",
                                "{\"keys\": 5}",
                                "{\"version\": 0, \"keys\": {}}",
                                "{\"version\": \"2\", \"keys\": {}}"};
    for (const QByteArray& bytes : cases) {
        // Leftovers of the previous case are removed so that the count of one below belongs to
        // this case.
        for (const QString& old : movedAside())
            QFile::remove(QFileInfo(settingsFile()).absolutePath() + QLatin1Char('/') + old);
        writeFile(bytes);
        st::Store s = store();
        // This read triggers the move: afterwards the original path is empty and the file set
        // aside holds the same bytes.
        EXPECT_FALSE(s.keyExists(Hklm, QStringLiteral("Software"))) << bytes.constData();
        EXPECT_FALSE(QFileInfo::exists(settingsFile())) << bytes.constData();
        const QStringList aside = movedAside();
        ASSERT_EQ(aside.size(), 1) << bytes.constData();
        QFile kept(QFileInfo(settingsFile()).absolutePath() + QLatin1Char('/') + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);

        EXPECT_EQ(s.createKey(Key, Hklm), 0) << bytes.constData();
        EXPECT_TRUE(s.keyExists(Hklm, Key));
        // Still one: creating the key started a new file instead of treating something as damaged
        // again.
        EXPECT_EQ(movedAside().size(), 1);
    }
}

// The store says once where it kept a damaged file, so that the start-up can tell the user.
TEST_F(SettingsStore, TheFileMovedAsideIsToldOnce) {
    // 1e309 is beyond the largest double, about 1.8e308, so the whole file counts as damaged
    // although its structure is in order.
    writeFile("{\"version\": 1, \"keys\": {\"HKEY_LOCAL_MACHINE\\\\Software\": "
              "{\"Big\": {\"type\": \"REG_DWORD\", \"data\": 1e309}}}}");
    st::Store s = store();
    // Opening a store does not read the file, so there is nothing to tell until the first access.
    EXPECT_TRUE(s.takeMovedAside().isEmpty()) << "nothing read yet";
    EXPECT_FALSE(s.keyExists(Hklm, QStringLiteral("Software")));
    ASSERT_EQ(movedAside().size(), 1);
    EXPECT_EQ(s.takeMovedAside(),
              QFileInfo(settingsFile()).absolutePath() + QLatin1Char('/') + movedAside().first());
    EXPECT_TRUE(s.takeMovedAside().isEmpty());
    EXPECT_EQ(s.createKey(Key, Hklm), 0);
    EXPECT_TRUE(s.takeMovedAside().isEmpty());

    // A change is the first touch of a damaged file just as well.
    writeFile("not json");
    EXPECT_EQ(s.createKey(Key, Hklm), 0);
    EXPECT_TRUE(s.takeMovedAside().contains(QStringLiteral("registry.json.corrupt-")));
}

// A newer version is not damage: the file stays in place byte for byte, is read as far as its
// layout allows, and refuses changes. The first case keeps the version 1 layout, the second does
// not.
TEST_F(SettingsStore, FileOfANewerVersionIsReadButNeverRewritten) {
    const QString top = QStringLiteral("Software");
    const QByteArray cases[] = {
        "{\"version\": 2, \"keys\": {\"HKEY_LOCAL_MACHINE\\\\Software\": {\"v\": {\"type\": \"REG_SZ\", "
        "\"data\": \"x\"}}}, \"more\": {\"new\": true}}",
        "{\"version\": 3, \"keys\": [\"not as version 1 has them\"]}",
    };
    for (const QByteArray& bytes : cases) {
        writeFile(bytes);
        st::Store s = store();
        const bool known = bytes.contains("Software");
        EXPECT_EQ(s.readValue(Hklm, top, QStringLiteral("v")).toString(),
                  known ? QStringLiteral("x") : QString());
        // Creating a key that already exists needs no write and succeeds. With the unfamiliar
        // layout the key cannot be found, so it would have to be written and is denied.
        EXPECT_EQ(s.createKey(top, Hklm), known ? st::results::Success : st::results::AccessDenied);
        EXPECT_EQ(s.createKey(QStringLiteral("Software\\Other"), Hklm), st::results::AccessDenied);
        // Where the key is readable, the write must throw. Where it is not, a silent return passes
        // too, as with a write into a missing key.
        try {
            s.writeValue(Hklm, top, QStringLiteral("v"), QStringLiteral("y"), st::types::Text);
            EXPECT_FALSE(known) << "a value written into a newer file";
        } catch (const qo::Error& e) {
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().contains(QStringLiteral("newer version"))) << e.what();
        }
        EXPECT_FALSE(
            s.writeRaw(Hklm, top, QStringLiteral("w"), QStringLiteral("REG_SZ"), QStringLiteral("y")));
        EXPECT_FALSE(s.deleteValue(Hklm, top, QStringLiteral("v")));

        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_TRUE(movedAside().isEmpty());
    }
}

// Zero bytes are not valid JSON either, but this is treated like a missing file rather than a
// damaged one, so nothing is set aside.
TEST_F(SettingsStore, ZeroByteFileIsAnEmptyStoreAndStaysInPlace) {
    writeFile(QByteArray());
    st::Store s = store();
    EXPECT_FALSE(s.keyExists(Hklm, QStringLiteral("Software")));
    EXPECT_TRUE(movedAside().isEmpty());
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    EXPECT_TRUE(s.keyExists(Hklm, Key));
    EXPECT_TRUE(movedAside().isEmpty());
}

TEST_F(SettingsStore, MissingFolderOfTheFileIsCreatedOnFirstWrite) {
    // Uses a path of its own, two folders below the program folder, instead of the fixture's
    // settings file.
    st::Store s(programFolder() + QStringLiteral("/config/Quorendo/registry.json"));
    ASSERT_EQ(s.createKey(Key, Hklm), 0);
    EXPECT_TRUE(s.keyExists(Hklm, Key));
}

} // namespace
