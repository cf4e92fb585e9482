/*
 * Runs Main, the program's start, and checks the result it returns, the window it loads, the
 * messages it shows, the settings file it leaves and the shared state it fills. The tests prepare
 * the settings first, through the Registry_ routines or by writing the file themselves, and then
 * call start(), which lends Main an instance lock for that one call. A refused start, because of
 * the lock or an unreadable system version, must leave neither a settings file nor a window. The
 * later tests also call the small helpers for version text, decimal separator and null-terminated
 * text directly.
 */
#include "core/registry_operations.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/system/fakes.h"
#include "platform/system/instance_lock.h"
#include "platform/system/system_facts.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qo::core;
namespace forms = qo::platform::forms;
namespace dialogs = qo::platform::dialogs;

namespace {
const QString Hklm = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString Mssql = QStringLiteral("Software\\TARVENT\\Quorendo\\Setari\\MSSQL");
// Looked up at each call, so no registry routine runs during static initialisation, before the
// fixture has set anything up.
quint32 hklm() {
    return Registry_Root(Hklm);
}
} // namespace

class Startup : public qo::test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        resetShared();
        // Both windows that a start can open must be registered by name before Main runs.
        forms::registerStubForm(QString::fromLatin1(ServerConfigurationForm));
        forms::registerStubForm(QString::fromLatin1(LoginForm));
        lockPath_ = programFolder() + QStringLiteral("/instance.lock");
    }
    void TearDown() override {
        // Windows loaded by a start stay in the registry after it returns, so they are unloaded
        // here, or the next test's loadedWindow() would list them too.
        for (forms::Form* f : forms::registry().loaded())
            forms::registry().unload(f);
        Fixture::TearDown();
    }

    StartupResult start() {
        // The lock lives as long as this call, so a test can start the program twice in a row
        // without the second start being refused.
        qo::platform::system::InstanceLock lock(lockPath_);
        return Main(lock);
    }

    // The one loaded first window's name.
    QString loadedWindow() const {
        // Joins the names of all loaded windows. With two windows the text would hold a comma and
        // with none it would be empty, so comparing it with one name also checks that exactly one
        // is loaded.
        QStringList names;
        for (forms::Form* f : forms::registry().loaded())
            names << f->objectName();
        return names.join(QLatin1Char(','));
    }

    // An invalid QVariant means that the value is left out, which differs from storing an empty
    // text. The key is created in either case. The type 1 is REG_SZ in the Windows API.
    void setServer(const QVariant& serverName, const QVariant& winNt = {}) {
        ASSERT_EQ(Registry_Create_Key(Mssql, hklm()), 0);
        if (serverName.isValid())
            Registry_Write_Value(hklm(), Mssql, QStringLiteral("ServerName"), serverName, 1);
        if (winNt.isValid())
            Registry_Write_Value(hklm(), Mssql, QStringLiteral("WinNTSecurity"), winNt, 1);
    }

    // Reads the file from disk and not through the store, so the tests see what was really saved
    // and in which form. If the file cannot be opened the test fails but goes on with an empty
    // object.
    QJsonObject storedKeys() const {
        QFile f(settingsFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("keys")).toObject();
    }

    QString lockPath_;
};

TEST_F(Startup, FirstStartSeedsDefaultsAndOpensServerConfiguration) {
    ASSERT_EQ(start(), StartupResult::Started);
    EXPECT_EQ(loadedWindow(), QStringLiteral("Frm_Configurare"));
    EXPECT_TRUE(dialogs().records().isEmpty());

    const QJsonObject keys = storedKeys();
    const QString product = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\TARVENT\\Quorendo");
    // Gives the object with "type" and "data" of one value. For a missing key or value the chain
    // yields an empty object, so a check fails with a plain mismatch.
    auto value = [&](const QString& key, const QString& name) {
        return keys.value(product + key).toObject().value(name).toObject();
    };
    EXPECT_EQ(value(QString(), QStringLiteral("AppPath")).value(QStringLiteral("data")).toString(),
              QDir::toNativeSeparators(programFolder()));
    const auto even = value(QStringLiteral("\\Setari\\Culori"), QStringLiteral("EvenRowStyle_BackColor"));
    EXPECT_EQ(even.value(QStringLiteral("type")).toString(), QStringLiteral("REG_DWORD"));
    EXPECT_EQ(even.value(QStringLiteral("data")).toInteger(), 0xE0E0E0);
    const auto dec = value(QStringLiteral("\\Setari\\Zecimale"), QStringLiteral("ZecRotValuta"));
    EXPECT_EQ(dec.value(QStringLiteral("type")).toString(), QStringLiteral("REG_SZ"));
    EXPECT_EQ(dec.value(QStringLiteral("data")).toString(), QStringLiteral("2"));
    const auto rep = value(QStringLiteral("\\Setari\\Diverse"), QStringLiteral("ReportDefinitionPath"));
    EXPECT_EQ(rep.value(QStringLiteral("type")).toString(), QStringLiteral("REG_SZ"));
    EXPECT_TRUE(
        rep.value(QStringLiteral("data")).toString().endsWith(QStringLiteral("System/ReportDefinition")));
    // With no server group there is no server name, which is why the configuration window opened.
    EXPECT_FALSE(keys.contains(product + QStringLiteral("\\Setari\\MSSQL")));

    const SharedState& s = shared();
    EXPECT_EQ(s.Server_Name, QString());
    EXPECT_FALSE(s.Use_Windows_Authentication);
    // This name is filled although the settings hold no database name.
    EXPECT_EQ(s.Common_Database_Name, QStringLiteral("Rizor_Udirorore"));
    EXPECT_EQ(s.Default_Invoice_Series, QString());
    EXPECT_EQ(s.Even_Row_Back_Color, 0xE0E0E0);
    EXPECT_EQ(s.Menu_Color, 0xC0FFFF);
    EXPECT_EQ(s.Decimals_Currency, 2);
    EXPECT_EQ(s.Computer_Name, QStringLiteral("STATIE1"));
    EXPECT_EQ(s.Vendor_Name, QStringLiteral("Quorendo"));
    EXPECT_EQ(s.Vendor_Phone, QString());
}

TEST_F(Startup, VendorRecordIsReadAsStoredAndNeverReset) {
    const QString vendor = QStringLiteral("Software\\TARVENT\\QO");
    // Creating the key with the phone alone is enough for the group to count as existing.
    ASSERT_EQ(Registry_Create_Key(vendor, hklm()), 0);
    Registry_Write_Value(hklm(), vendor, QStringLiteral("Telefon"), QStringLiteral("0722 000 000"), 1);
    ASSERT_EQ(start(), StartupResult::Started);
    // An existing record is not completed: the name stays missing and reads as "".
    EXPECT_EQ(shared().Vendor_Name, QString());
    EXPECT_EQ(shared().Vendor_Phone, QStringLiteral("0722 000 000"));
    EXPECT_FALSE(Registry_Read_Value(hklm(), vendor, QStringLiteral("NumeFirma")).isValid());
}

TEST_F(Startup, SecondInstanceIsRefusedBeforeTheSettingsAreTouched) {
    // Held until the end of the test on the same path that start() uses, so Main finds the lock
    // taken.
    qo::platform::system::InstanceLock running(lockPath_);
    ASSERT_TRUE(running.tryLock());
    EXPECT_EQ(start(), StartupResult::AlreadyRunning);
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& r = dialogs().records().front();
    EXPECT_EQ(r.text, QStringLiteral("Aplicatia ruleaza deja !"));
    EXPECT_FALSE(r.givenTitle.has_value());
    EXPECT_EQ(r.icon, dialogs::Icon::Critical);
    // The seeding would have created this file, so its absence shows that the lock is tested
    // first.
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(forms::registry().loaded().isEmpty());
}

TEST_F(Startup, SettingsOfANewerVersionAreReadAndTheStartGoesOn) {
    // The file has version 2 and lacks the colour and decimal groups, so a normal start would want
    // to add to it.
    const QByteArray bytes = "{\"version\": 2, \"keys\": {"
                             "\"HKEY_LOCAL_MACHINE\\\\Software\\\\TARVENT\\\\Quorendo\": {},"
                             "\"HKEY_LOCAL_MACHINE\\\\Software\\\\TARVENT\\\\Quorendo\\\\Setari\\\\MSSQL\": "
                             "{\"ServerName\": {\"type\": \"REG_SZ\", \"data\": \"(local)\"}}}}";
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_EQ(start(), StartupResult::Started); // AppPath cannot be rewritten: seeding skips it
    // The server name could only come from the file, so this window shows that the newer version
    // was still read.
    EXPECT_EQ(loadedWindow(), QStringLiteral("Frm_Selectie_Firma"));
    EXPECT_EQ(shared().Server_Name, QStringLiteral("(local)"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: neither the missing groups nor AppPath may have been written.
    EXPECT_EQ(file.readAll(), bytes);
}

// A damaged settings file is kept aside and the defaults are written again; the user is told once
// where the file was kept.
TEST_F(Startup, DamagedSettingsAreKeptAsideAndTheUserIsToldOnce) {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1e309 is beyond the largest double, about 1.8e308, so this number cannot be held and the
    // file counts as damaged.
    file.write("{\"version\": 1, \"keys\": {\"HKEY_LOCAL_MACHINE\\\\Software\": "
               "{\"Big\": {\"type\": \"REG_DWORD\", \"data\": 1e309}}}}");
    file.close();
    ASSERT_EQ(start(), StartupResult::Started);
    // The end of the kept file's name varies, so it is found by pattern. Exactly one copy is
    // expected.
    const QStringList kept = QDir(QFileInfo(settingsFile()).absolutePath())
                                 .entryList({QStringLiteral("registry.json.corrupt-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& told = dialogs().records().front();
    EXPECT_TRUE(told.text.contains(
        QDir::toNativeSeparators(QFileInfo(settingsFile()).absolutePath() + QLatin1Char('/') + kept.first())))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("implicite"))) << told.text.toStdString();
    EXPECT_EQ(told.icon, dialogs::Icon::Exclamation);
    // The defaults are back in a new file under the usual name.
    EXPECT_EQ(storedKeys()
                  .value(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\TARVENT\\Quorendo\\Setari\\Culori"))
                  .toObject()
                  .value(QStringLiteral("EvenRowStyle_BackColor"))
                  .toObject()
                  .value(QStringLiteral("data"))
                  .toInteger(),
              0xE0E0E0);

    // The first start's window is unloaded so the second start begins with none. That start finds
    // the good file written by the first, so the number of messages must stay at one.
    for (forms::Form* f : forms::registry().loaded())
        forms::registry().unload(f);
    ASSERT_EQ(start(), StartupResult::Started);
    EXPECT_EQ(dialogs().records().size(), 1) << "told once";
}

TEST_F(Startup, FirstWindowFollowsTheServerName) {
    // A missing name, an empty text and a single blank count as no server. Two blanks already
    // count as a name and lead to the company selection.
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), "Frm_Configurare"},
        {QStringLiteral(""), "Frm_Configurare"},
        {QStringLiteral(" "), "Frm_Configurare"},
        {QStringLiteral("  "), "Frm_Selectie_Firma"},
        {QStringLiteral("(local)"), "Frm_Selectie_Firma"},
    };
    for (const auto& [server, window] : cases) {
        SCOPED_TRACE(window);
        // Gives each case a fresh fixture. The calls stay paired, because the framework ran SetUp
        // before the loop and runs TearDown after it.
        TearDown();
        SetUp();
        setServer(server);
        ASSERT_EQ(start(), StartupResult::Started);
        EXPECT_EQ(loadedWindow(), QString::fromLatin1(window));
    }
}

TEST_F(Startup, ServerSettingsIntoMemory) {
    // The stored text is taken as a number and anything but zero means true: "2" gives true, while
    // "abc" and a missing value give false.
    const std::pair<QVariant, bool> cases[] = {
        {QStringLiteral("1"), true}, {QStringLiteral("0"), false},   {QVariant(), false},
        {QStringLiteral("2"), true}, {QStringLiteral("abc"), false},
    };
    for (const auto& [winNt, expected] : cases) {
        SCOPED_TRACE(winNt.toString().toStdString());
        TearDown();
        SetUp();
        setServer(QStringLiteral("srv"), winNt);
        // A stored database name must have no effect: the common name expected below is the same
        // as on a first start.
        Registry_Write_Value(hklm(), Mssql, QStringLiteral("DataBaseName"), QStringLiteral("Alta"), 1);
        ASSERT_EQ(start(), StartupResult::Started);
        EXPECT_EQ(shared().Use_Windows_Authentication, expected);
        EXPECT_EQ(shared().Server_Name, QStringLiteral("srv"));
        EXPECT_EQ(shared().Common_Database_Name, QStringLiteral("Rizor_Udirorore"));
    }
}

TEST_F(Startup, UnreadableVersionEndsBeforeAnythingIsWritten) {
    system().os = std::nullopt;
    EXPECT_EQ(start(), StartupResult::UnusableVersion);
    // Each line is the title and the text of one message. The first message was given no title and
    // shows the program's name.
    EXPECT_EQ(dialogs().lines(), (QStringList{QStringLiteral("Quorendo | Error Getting Version Information"),
                                              QStringLiteral("EROARE | ERROR")}));
    EXPECT_EQ(dialogs().records().at(0).icon, dialogs::Icon::None);
    EXPECT_FALSE(dialogs().records().at(0).givenTitle.has_value());
    EXPECT_EQ(dialogs().records().at(1).icon, dialogs::Icon::Critical);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(forms::registry().loaded().isEmpty());
}

TEST_F(Startup, VersionTexts) {
    struct Case {
        int id, major, minor;
        const char* text;
    };
    // The first number is the Windows platform id: 2 for the NT family, 1 for Windows 95 and its
    // successors. A version without a name of its own leaves the front empty, as in " version:
    // 6.2". For id 1 and major 4 the minor number picks the name: 0, 10 and 90 have one each, and
    // 95 falls to "Windows 9X".
    const Case cases[] = {
        {2, 5, 0, "Windows 2000 version: 5.0"}, {2, 5, 1, "Windows XP version: 5.1"},
        {2, 6, 1, "Windows XP version: 6.1"},   {2, 6, 2, " version: 6.2"},
        {2, 4, 0, "Windows NT version: 4.0"},   {1, 4, 0, "Windows 95 version: 4.0"},
        {1, 4, 10, "Windows 98 version: 4.10"}, {1, 4, 90, "Windows Millennium version: 4.90"},
        {1, 4, 95, "Windows 9X version: 4.95"}, {3, 1, 0, " version: 1.0"},
    };
    for (const Case& c : cases) {
        system().os = qo::platform::system::OsVersion{c.id, c.major, c.minor, QString()};
        EXPECT_EQ(Get_Windows_Version(), c.id);
        EXPECT_EQ(shared().Windows_Version_Text, QString::fromLatin1(c.text));
    }
    // Platform id 0 is a valid answer and must not be taken for a failure.
    system().os = qo::platform::system::OsVersion{0, 3, 1, QString()};
    EXPECT_EQ(Get_Windows_Version(), 0);
    EXPECT_EQ(shared().Windows_Version_Text, QStringLiteral("Windows 32s version: 3.1"));

    // The running system names itself honestly and counts as the NT family.
    const auto real = qo::platform::system::RealSystemFacts().osVersion();
    ASSERT_TRUE(real.has_value());
    system().os = real;
    EXPECT_EQ(Get_Windows_Version(), 2);
    EXPECT_TRUE(shared().Windows_Version_Text.contains(QStringLiteral(" version: ")));
    EXPECT_FALSE(shared().Windows_Version_Text.startsWith(QStringLiteral("Windows XP")));
}

TEST_F(Startup, WorkstationFacts) {
    // An application path stored with quotes keeps them; found tests the unquoted path.
    const QString reader = programFolder() + QStringLiteral("/acro reader");
    QFile f(reader);
    // The file has to exist on disk for the reader to count as found.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString appPath =
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
    ASSERT_EQ(Registry_Create_Key(appPath, hklm()), 0);
    Registry_Write_Value(hklm(), appPath, QString(),
                         QString(QStringLiteral(" \"") + reader + QStringLiteral("\" ")), 1);
    auto& opener = static_cast<qo::platform::system::RecordingOpener&>(*qo::platform::services().opener);
    // A path that does not exist: it is still kept in Browser_Path, but the found flag must be
    // false.
    opener.opener = QStringLiteral("/nonexistent/xdg-open");
    system().decimal = QStringLiteral(",");
    // An unknown computer name must not stop the start; it shows as "?" below.
    system().computer = std::nullopt;

    ASSERT_EQ(start(), StartupResult::Started);
    const SharedState& s = shared();
    EXPECT_EQ(s.Pdf_Reader_Path, QStringLiteral(" \"") + reader + QStringLiteral("\" "));
    EXPECT_TRUE(s.Pdf_Reader_Found);
    EXPECT_EQ(s.Browser_Path, QStringLiteral("/nonexistent/xdg-open"));
    EXPECT_FALSE(s.Browser_Found);
    EXPECT_TRUE(s.Decimal_Comma_Locale);
    EXPECT_EQ(s.Computer_Name, QStringLiteral("?"));

    // Anything but a point counts as a comma, an empty separator included.
    for (const auto& [sep, comma] : {std::pair{".", false}, {",", true}, {"", true}}) {
        system().decimal = QString::fromLatin1(sep);
        EXPECT_EQ(Get_Decimal_Separator() != QLatin1String("."), comma) << sep;
    }
    // Without a null character the result is empty and not the whole text. With one, the text
    // before it is returned.
    EXPECT_EQ(Cut_At_Null(QStringLiteral("ab")), QString());
    EXPECT_EQ(Cut_At_Null(QString(QStringLiteral("ab")) + QChar(0) + QStringLiteral("cd")),
              QStringLiteral("ab"));
}
