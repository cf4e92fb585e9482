/*
 * Checks how the default settings get into the settings store and from there into the shared
 * state. The fixture takes the store from the installed services and clears shared() before and
 * after a test, so what a test finds there comes from a Read_ routine or from its own assignment.
 * The usual path is to seed with Write_Default_Settings, change single values in the store, run a
 * Read_ routine and compare shared(). The last two tests install other services, one with a store
 * that cannot be written and one with no store.
 */
#include "core/default_settings.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/settings_readers.h"
#include "core/shared_state.h"
#include "platform/core/services.h"
#include "platform/settings/store.h"
#include "platform/system/fakes.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace sc = qo::core::settings_catalog;
namespace st = qo::platform::settings;
using qo::core::shared;

namespace {

constexpr quint32 Hklm = st::roots::LocalMachine;

class SettingsDefaults : public qo::test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        store_ = qo::platform::services().settings;
        // A failed assertion in SetUp keeps the test body from running, which matters because the
        // tests use store_ without a check.
        ASSERT_TRUE(store_);
        qo::core::resetShared();
    }
    void TearDown() override {
        qo::core::resetShared();
        Fixture::TearDown();
    }

    // The services in force with another settings store (nullptr: none).
    static qo::platform::Services withStore(std::shared_ptr<st::Store> store) {
        // This is a copy, so the installed services stay as they are until the result is handed to
        // ScopedServices.
        qo::platform::Services services = qo::platform::services();
        services.settings = std::move(store);
        return services;
    }

    // Goes straight to the store and past the core routines, so the stored type stays visible. A
    // missing value comes back as an invalid QVariant.
    QVariant read(const sc::Setting& s) const { return store_->readValue(Hklm, s.keyPath(), s.valueName()); }
    // Takes the registry type by name, so a test can store a type other than the one the default
    // has. A failed ASSERT_TRUE here ends this helper but not the test that called it.
    void writeRaw(const sc::Setting& s, const char* type, const QJsonValue& data) {
        ASSERT_TRUE(store_->writeRaw(Hklm, s.keyPath(), s.valueName(), QLatin1String(type), data));
    }
    bool keyExists(QStringView key) const { return store_->keyExists(Hklm, key.toString()); }

    // A test that installs another store must assign it here too, or read() and keyExists() would
    // look at a different store from the routines under test.
    std::shared_ptr<st::Store> store_;
};

TEST_F(SettingsDefaults, FirstStartSeedsTheGroupsWithTypedDefaults) {
    const QString documents = system().documents;
    ASSERT_FALSE(documents.isEmpty());
    // The folder must be absent now, or its existence after the seeding would prove nothing.
    ASSERT_FALSE(QDir(documents).exists());
    qo::core::Write_Default_Settings();

    // The expected values carry their type as well: colours are stored as 32-bit numbers, decimals
    // and paths as text.
    const struct {
        const sc::Setting& setting;
        QVariant expected;
    } cases[] = {
        {sc::AppPath, QDir::toNativeSeparators(programFolder())},
        {sc::EvenRowStyle_BackColor, qint32(0x00E0E0E0)},
        {sc::OddRowStyle_BackColor, qint32(0x00C0FFFF)},
        {sc::HighlightRowStyle_BackColor, qint32(0x00FF0000)},
        {sc::HighlightRowStyle_ForeColor, qint32(0x00FFFFFF)},
        {sc::Meniu_Color, qint32(0x00C0FFFF)},
        {sc::UseFormat, QStringLiteral("1")},
        {sc::ZecRotCalcule, QStringLiteral("4")},
        {sc::ZecRotLEI, QStringLiteral("0")},
        {sc::ZecRotValuta, QStringLiteral("2")},
        {sc::NrZecTaxare, QStringLiteral("0")},
        {sc::ReportDefinitionPath, QString(programFolder() + QStringLiteral("/System/ReportDefinition"))},
        {sc::Nume_1, QStringLiteral("XXXXX")},
        {sc::Nume_2, QStringLiteral("XXXXX")},
        {sc::Functie_1, QStringLiteral("XXXXX")},
        {sc::Functie_2, QStringLiteral("XXXXX")},
        {sc::DirectorSalvare, QString(documents + QStringLiteral("/INTRASTAT/declaratii/"))},
        {sc::NumeFirma, QStringLiteral("Quorendo")},
        {sc::Telefon, QString()},
    };
    for (const auto& c : cases) {
        const QVariant value = read(c.setting);
        // The type needs a check of its own, because QVariant treats equal numbers of different
        // numeric types as equal.
        EXPECT_EQ(value.typeId(), c.expected.typeId()) << c.setting.valueName().toStdString();
        EXPECT_EQ(value, c.expected) << c.setting.valueName().toStdString();
    }
    // The seeding leaves out the server group and the invoice series. The missing series reads as
    // an empty text further down.
    EXPECT_FALSE(keyExists(sc::keys::Mssql));
    EXPECT_FALSE(read(sc::SerieFactura).isValid());
    // The save folder it set exists, so the first declaration file gets both its copies.
    EXPECT_TRUE(QDir(documents + QStringLiteral("/INTRASTAT/declaratii")).exists());

    // The same defaults on their way into memory: the text "2" for the currency decimals, for
    // example, arrives as the number 2.
    qo::core::Read_Color_Settings();
    qo::core::Read_Decimal_Settings();
    qo::core::Read_Misc_Settings();
    EXPECT_EQ(shared().Even_Row_Back_Color, 0x00E0E0E0);
    EXPECT_EQ(shared().Odd_Row_Back_Color, 0x00C0FFFF);
    EXPECT_EQ(shared().Highlight_Row_Back_Color, 0x00FF0000);
    EXPECT_EQ(shared().Highlight_Row_Fore_Color, 0x00FFFFFF);
    EXPECT_EQ(shared().Menu_Color, 0x00C0FFFF);
    EXPECT_EQ(shared().Decimals_Currency, 2);
    EXPECT_EQ(shared().Default_Invoice_Series, QString());
    EXPECT_EQ(shared().Declaration_Save_Folder, documents + QStringLiteral("/INTRASTAT/declaratii/"));
}

TEST_F(SettingsDefaults, ExistingGroupIsNeitherCompletedNorReset) {
    qo::core::Write_Default_Settings();
    // Loads the seeded colour first, so the 0 expected at the end must have been written by the
    // second reading and cannot be a leftover of the reset.
    qo::core::Read_Color_Settings();
    ASSERT_EQ(shared().Menu_Color, 0x00C0FFFF);
    // Makes a hole in a group that exists. The seeding decides by the group and not by the single
    // value, so the hole must remain.
    ASSERT_TRUE(store_->deleteValue(Hklm, sc::Meniu_Color.keyPath(), sc::Meniu_Color.valueName()));
    qo::core::writeSetting(sc::ZecRotValuta, QStringLiteral("3"));
    qo::core::writeSetting(sc::DirectorSalvare, QStringLiteral("/srv/declaratii/"));

    // Removes what the first seeding made, so a folder found after the second call could only come
    // from that call.
    QDir(system().documents).removeRecursively();

    qo::core::Write_Default_Settings();
    EXPECT_FALSE(read(sc::Meniu_Color).isValid());
    // Only the start that sets the folder makes it: later starts leave the folders as they are.
    EXPECT_FALSE(QDir(system().documents).exists());
    EXPECT_EQ(read(sc::ZecRotValuta), QVariant(QStringLiteral("3")));
    EXPECT_EQ(read(sc::DirectorSalvare), QVariant(QStringLiteral("/srv/declaratii/")));

    qo::core::Read_Color_Settings();
    EXPECT_EQ(shared().Menu_Color, 0); // a black menu bar
    EXPECT_EQ(shared().Even_Row_Back_Color, 0x00E0E0E0);
}

TEST_F(SettingsDefaults, AppPathFollowsTheProgramFolderButReportDefinitionPathDoesNot) {
    qo::core::Write_Default_Settings();
    // Kept before the home folder moves, since the report path is expected to go on naming the
    // first folder.
    const QString firstFolder = programFolder();

    QTemporaryDir moved;
    ASSERT_TRUE(moved.isValid());
    qputenv("QUORENDO_HOME", moved.path().toUtf8());
    // This second call rewrites AppPath with the new folder, but ReportDefinitionPath lies in a
    // group that already exists and is left alone.
    qo::core::Write_Default_Settings();

    EXPECT_EQ(read(sc::AppPath), QVariant(QDir::toNativeSeparators(moved.path())));
    EXPECT_EQ(read(sc::ReportDefinitionPath),
              QVariant(QString(firstFolder + QStringLiteral("/System/ReportDefinition"))));
}

TEST_F(SettingsDefaults, ProductKeyAloneDoesNotKeepTheGroupsFromBeingSeeded) {
    // A workstation where only the product key exists (the login has stored a user name).
    ASSERT_EQ(qo::core::Registry_Create_Key(sc::keys::Product.toString(), Hklm), 0);
    qo::core::writeSetting(sc::UserName, QStringLiteral("ana"));
    // The stale path must be replaced while the user name beside it survives: within the product
    // key the seeding overwrites AppPath even when it has a value.
    qo::core::writeSetting(sc::AppPath, QStringLiteral("/old"));

    qo::core::Write_Default_Settings();
    EXPECT_EQ(read(sc::UserName), QVariant(QStringLiteral("ana")));
    EXPECT_EQ(read(sc::AppPath), QVariant(QDir::toNativeSeparators(programFolder())));
    for (QStringView key : {sc::keys::Colors, sc::keys::Decimals, sc::keys::Misc, sc::keys::Vendor})
        EXPECT_TRUE(keyExists(key)) << key.toString().toStdString();
}

TEST_F(SettingsDefaults, CurrencyDecimalsConvertToAByteOrStayAsTheyWere) {
    // Halves round to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. The result must then
    // fit 0 to 255: "255.5" rounds to 256 and is refused, while "-0.4" rounds to 0 and is taken.
    const struct {
        const char* stored; // nullptr: the value is missing
        int expected;
    } cases[] = {
        {"2", 2},   {"2.5", 2}, {"3.5", 4}, {" 4 ", 4}, {"255", 255}, {"255.5", 7},
        {"300", 7}, {"-1", 7},  {"abc", 7}, {"", 7},    {"-0.4", 0},  {nullptr, 0},
    };
    qo::core::Write_Default_Settings();
    for (const auto& c : cases) {
        // The 7 marks a field left untouched, as no stored text in the table converts to it. A
        // missing value differs from an unusable one: it sets 0.
        shared().Decimals_Currency = 7;
        if (c.stored)
            qo::core::writeSetting(sc::ZecRotValuta, QString::fromLatin1(c.stored));
        else
            store_->deleteValue(Hklm, sc::ZecRotValuta.keyPath(), sc::ZecRotValuta.valueName());
        qo::core::Read_Decimal_Settings();
        EXPECT_EQ(shared().Decimals_Currency, c.expected) << (c.stored ? c.stored : "missing");
    }
}

TEST_F(SettingsDefaults, ColoursStoredInOtherFormsConvertOrStayAsTheyWere) {
    // As a DWORD, 4294967295 has all 32 bits set and reads as -1 in a signed number. The same
    // digits as text are converted by value, do not fit and leave the marker 42.
    const struct {
        const char* type;
        QJsonValue data;
        qint32 expected;
    } cases[] = {
        {"REG_DWORD", 4294967295.0, -1},
        {"REG_SZ", QStringLiteral("255"), 255},
        {"REG_SZ", QStringLiteral("abc"), 42},
        {"REG_SZ", QStringLiteral("4294967295"), 42}, // beyond a signed 32-bit number
        {"REG_EXPAND_SZ", QStringLiteral("255"), 0},  // reads as missing
    };
    qo::core::Write_Default_Settings();
    for (const auto& c : cases) {
        shared().Odd_Row_Back_Color = 42;
        writeRaw(sc::OddRowStyle_BackColor, c.type, c.data);
        qo::core::Read_Color_Settings();
        EXPECT_EQ(shared().Odd_Row_Back_Color, c.expected) << c.type;
        // A colour that cannot be converted must not disturb its neighbour.
        EXPECT_EQ(shared().Even_Row_Back_Color, 0x00E0E0E0) << c.type;
    }
}

TEST_F(SettingsDefaults, MiscTextsAreTakenAsStored) {
    qo::core::Write_Default_Settings();
    qo::core::writeSetting(sc::SerieFactura, QStringLiteral("QX-1-9999-6"));
    // A number stored where a text is expected is turned into its digits, so 12 becomes "12".
    writeRaw(sc::DirectorSalvare, "REG_DWORD", 12);
    shared().Declaration_Save_Folder = QStringLiteral("before");
    qo::core::Read_Misc_Settings();
    EXPECT_EQ(shared().Default_Invoice_Series, QStringLiteral("QX-1-9999-6"));
    EXPECT_EQ(shared().Declaration_Save_Folder, QStringLiteral("12"));
}

TEST_F(SettingsDefaults, StoreThatCannotBeCreatedSkipsTheSeedingSilently) {
    // The settings file would lie below a regular file: no folder can be made there.
    QFile blocker(programFolder() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the fixture's store as well, so keyExists() below asks the store that the routines
    // use.
    store_ = std::make_shared<st::Store>(blocker.fileName() + QStringLiteral("/registry.json"));
    qo::platform::ScopedServices scoped(withStore(store_));

    qo::core::Write_Default_Settings();
    EXPECT_FALSE(keyExists(sc::keys::Product));
    // Without a store file the reading acts as for missing values: the 5 must give way to 0 and
    // not stay.
    shared().Menu_Color = 5;
    qo::core::Read_Color_Settings();
    qo::core::Read_Misc_Settings();
    EXPECT_EQ(shared().Menu_Color, 0);
    EXPECT_EQ(shared().Declaration_Save_Folder, QString());
}

TEST_F(SettingsDefaults, RoutinesUseTheWorkstationFileWhenNoStoreIsInstalled) {
    qo::platform::ScopedServices none(withStore(nullptr));
    const quint32 root = qo::core::Registry_Root(QStringLiteral("HKEY_LOCAL_MACHINE"));
    ASSERT_EQ(qo::core::Registry_Create_Key(QStringLiteral("Software\\X"), root), 0);
    // Key and value names match without regard to case: the key is created as Software\X, written
    // as software\x and looked up as SOFTWARE\X. The last argument, 4, is REG_DWORD in the Windows
    // API, so the 7 reads back as a qint32.
    qo::core::Registry_Write_Value(root, QStringLiteral("software\\x"), QStringLiteral("v"), 7, 4);
    EXPECT_TRUE(qo::core::Registry_Key_Exists(root, QStringLiteral("SOFTWARE\\X")));
    EXPECT_EQ(qo::core::Registry_Read_Value(root, QStringLiteral("Software\\X"), QStringLiteral("V")),
              QVariant(qint32(7)));
    // A second store opened on the settings file sees the value, so the write has already reached
    // the disk.
    EXPECT_EQ(st::Store(settingsFile()).readValue(Hklm, QStringLiteral("Software\\X"), QStringLiteral("v")),
              QVariant(qint32(7)));
    // Unlike key names, the root's name must be spelled in capitals: the lower-case one does not
    // lead to the stored value.
    EXPECT_FALSE(qo::core::Registry_Read_Value(qo::core::Registry_Root(QStringLiteral("hkey_local_machine")),
                                               QStringLiteral("Software\\X"), QStringLiteral("v"))
                     .isValid());
}

} // namespace
