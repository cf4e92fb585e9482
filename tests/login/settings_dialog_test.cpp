/*
 * Drives the settings dialog through its real controls and compares the outcome in four places:
 * the settings file, the shared state, the report paths in the database and the messages shown.
 * The fixture first writes a known set of settings, creates the folders and databases, and reads
 * the settings into the shared state. A test then opens the dialog, changes controls by name and
 * presses a button. OK validates everything before it writes, so a refused entry has to leave file
 * and database as they were. The last test covers, without a window, the functions that split
 * control names and recognise numbers.
 */
#include "login_support.h"

#include "core/default_settings.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/settings_readers.h"
#include "login/administration_forms.h"
#include "login/frm_setari.h"
#include "login/server_setup.h"
#include "login/settings_logic.h"
#include "login/shipped_files.h"
#include "platform/core/paths.h"
#include "platform/forms/action_button.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/fakes.h"
#include "platform/ui/colors.h"
#include "platform/ui/menus.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>

using namespace qo;

namespace {

namespace sc = core::settings_catalog;
using platform::forms::registry;

// The shared starting point of the dialog tests: valid settings, existing folders and an open pair
// of databases. An unchanged dialog passes every validation on OK, so a message in a test comes
// from what that test changed.
class SettingsDialog : public test::LoginTest {
protected:
    // The order counts. Defaults are written first and then partly overwritten, the readers run
    // after all settings are in place, and the connections are opened after the databases have
    // been created.
    void SetUp() override {
        LoginTest::SetUp();
        login::registerAdministrationForms();
        core::Write_Default_Settings();
        const quint32 root = core::Registry_Root(sc::RootName.toString());
        // The key for the server values is created before the three writes below it; 0 is the
        // success code.
        ASSERT_EQ(core::Registry_Create_Key(sc::keys::Mssql.toString(), root), 0);
        core::writeSetting(sc::ServerName, QStringLiteral("(local)"));
        core::writeSetting(sc::DataBaseName, QStringLiteral("Rizor_Udirorore"));
        core::writeSetting(sc::WinNTSecurity, QStringLiteral("1"));
        // Both folders end with a separator, the form in which the dialog stores them. The
        // comparisons in the tests depend on that.
        reportFolder_ = programFolder() + QStringLiteral("/Rapoarte/");
        saveFolder_ = programFolder() + QStringLiteral("/Salvari/");
        ASSERT_TRUE(QDir().mkpath(reportFolder_));
        ASSERT_TRUE(QDir().mkpath(saveFolder_));
        // The dialog accepts a report folder if it contains this file, so without it every OK
        // would be refused.
        QFile definitions(reportFolder_ + QStringLiteral("QO_Reports.xml"));
        ASSERT_TRUE(definitions.open(QIODevice::WriteOnly));
        definitions.write("<reports/>");
        definitions.close();
        core::writeSetting(sc::ReportDefinitionPath, reportFolder_);
        core::writeSetting(sc::DirectorSalvare, saveFolder_);
        core::writeSetting(sc::SerieFactura, QStringLiteral("FX-1-999-6"));
        // These bring the shared state in line with the settings just written, as the tests
        // compare the two after OK.
        core::Read_Color_Settings();
        core::Read_Decimal_Settings();
        core::Read_Misc_Settings();

        createDatabases();
        core::SharedState& s = core::shared();
        s.Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        // Three series, of which VECHE is marked as not valid and must not be offered. FX is
        // inserted before EXP, so that a list in insertion order differs from a sorted one. The
        // display text joins the first four values: 'FX', 1, 999, 6 becomes FX-1-999-6.
        s.Company_Connection->execute(QStringLiteral(
            "INSERT INTO SeriiFacturi (Seria, Numar_Inceput, Numar_Sfarsit, Lungime, SerieValida) "
            "VALUES ('FX', 1, 999, 6, 1), ('VECHE', 5, 50, 4, 0), ('EXP', 1, 10, 3, 1)"));
    }

    // Returns null when the form cannot be loaded or has another type. Events are processed after
    // showing, so that work queued by the opening is done before a test reads the controls.
    login::Frm_Setari* openDialog() {
        auto* f = qobject_cast<login::Frm_Setari*>(registry().load(QLatin1String(login::settings::FormName)));
        if (f) {
            registry().show(f);
            QApplication::processEvents();
        }
        return f;
    }
    // Pressing OK or Cancel can unload the form, so after a press that closes it the pointer
    // passed in must not be used again. Tests look the form up in the registry instead.
    static void press(platform::forms::Form* f, const QString& button) {
        f->control<QPushButton>(button)->click();
        QApplication::processEvents();
    }
    static QLineEdit* box(platform::forms::Form* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
    // Returns the raw bytes of the whole file, so a comparison before and after notices any write
    // and not just a change of the settings a test thinks of. A file that cannot be opened gives
    // an empty array.
    QByteArray storedSettings() const {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Queries through a connection of its own, so it sees what was stored in the database.
    // DISTINCT folds equal paths: a list with one entry means that all reports share that path.
    QStringList reportPaths() const {
        QStringList out;
        auto rows = open(QLatin1String(platform::db::CommonDatabase))
                        .query(QStringLiteral("SELECT DISTINCT XML_PATH FROM Reports"));
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            out << rows->value(0).toString();
        return out;
    }
    // The messages shown, "title | text" (the colour dialog left out).
    QStringList messages() const {
        QStringList out;
        for (const auto& r : dialogs().records())
            if (r.kind == platform::dialogs::DialogKind::Message)
                out << r.line();
        return out;
    }

    QString reportFolder_;
    QString saveFolder_;
};

// A control's name is the setting's group, an underscore and the setting's name. The test reads
// one control after another to show that this naming carries the server values, decimals, colours,
// folders and series.
TEST_F(SettingsDialog, EveryGroupIsReadIntoTheControlNamedForIt) {
    auto* f = openDialog();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(box(f, "MSSQL_ServerName")->text(), QStringLiteral("(local)"));
    EXPECT_EQ(box(f, "MSSQL_DataBaseName")->text(), QStringLiteral("Rizor_Udirorore"));
    EXPECT_TRUE(f->control<QCheckBox>(QStringLiteral("MSSQL_WinNTSecurity"))->isChecked());
    EXPECT_EQ(box(f, "Zecimale_ZecRotCalcule")->text(), QStringLiteral("4"));
    EXPECT_EQ(box(f, "Zecimale_ZecRotValuta")->text(), QStringLiteral("2"));
    EXPECT_EQ(box(f, "Zecimale_ZecRotLEI")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(f, "Zecimale_NrZecTaxare")->text(), QStringLiteral("0"));
    // The numbers are OLE colours with red in the lowest byte, so 0xFF0000 is blue and 0xC0FFFF a
    // pale yellow.
    const std::pair<const char*, quint32> colours[] = {{"Culori_Meniu_Color", 0xC0FFFF},
                                                       {"Culori_EvenRowStyle_BackColor", 0xE0E0E0},
                                                       {"Culori_OddRowStyle_BackColor", 0xC0FFFF},
                                                       {"Culori_HighlightRowStyle_BackColor", 0xFF0000},
                                                       {"Culori_HighlightRowStyle_ForeColor", 0xFFFFFF}};
    for (const auto& [name, colour] : colours) {
        auto* label = f->control<QLabel>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        // The label carries the colour twice: as the number that will be stored and as the painted
        // background. Both are tested, since either could be changed without the other.
        EXPECT_EQ(login::Frm_Setari::colourOf(label), colour) << name;
        EXPECT_EQ(label->palette().color(QPalette::Window), platform::ui::oleToQColor(colour)) << name;
    }
    EXPECT_EQ(box(f, "Diverse_ReportDefinitionPath")->text(), reportFolder_);
    EXPECT_EQ(box(f, "Diverse_DirectorSalvare")->text(), saveFolder_);
    auto* series = f->control<platform::grid::MultiColumnCombo>(QStringLiteral("Diverse_SerieFactura"));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->text(), QStringLiteral("FX-1-999-6"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// Follows a series from the table into the list, then from the list into the settings and the
// shared state.
TEST_F(SettingsDialog, SeriesListHoldsTheValidSeriesAndTheChosenOneIsStored) {
    auto* f = openDialog();
    ASSERT_NE(f, nullptr);
    auto* series = f->control<platform::grid::MultiColumnCombo>(QStringLiteral("Diverse_SerieFactura"));
    ASSERT_TRUE(series->list());
    QStringList listed;
    for (int row = 0; row < series->list()->recordCount(); ++row)
        listed << series->list()->rowAt(row).value(0).toString();
    // VECHE is left out as not valid, and EXP comes before FX although it was inserted later.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("EXP-1-10-3"), QStringLiteral("FX-1-999-6")}));
    // Row 1 is FX-1-999-6, the stored series, so opening the dialog also selects the matching row
    // and does not just show the text.
    EXPECT_EQ(series->currentRow(), 1);

    series->setCurrentIndex(0);
    EXPECT_EQ(series->text(), QStringLiteral("EXP-1-10-3"));
    press(f, QStringLiteral("CmdOK"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(core::readSetting(sc::SerieFactura).toString(), QStringLiteral("EXP-1-10-3"));
    EXPECT_EQ(core::shared().Default_Invoice_Series, QStringLiteral("EXP-1-10-3"));
    EXPECT_EQ(registry().find(QLatin1String(login::settings::FormName)), nullptr);
}

// Each refusal names one control and stops before anything is written; the dialog stays with the entries.
TEST_F(SettingsDialog, RefusalsComeInTheirOrderAndWriteNothing) {
    // The names in entries are control names, and message is the complete line expected, title
    // included. Where two entries are wrong at once, the message tells which test comes first.
    struct Case {
        const char* what;
        QList<std::pair<const char*, const char*>> entries;
        QString message;
    };
    // The entry is "/alta" without a separator, while the message shows the path with one: the
    // separator is added before the file is looked for.
    const QString file = QStringLiteral("/alta/QO_Reports.xml");
    // The cases fix the order of the tests: required boxes first, with the save folder ahead of
    // the database name, then the decimals, then the definitions file. In the fourth case the
    // entries are listed in the opposite order to the one tested, so the answer cannot come from
    // the order of typing.
    const Case cases[] = {
        {"save folder comes before the database name",
         {{"MSSQL_DataBaseName", ""}, {"Diverse_DirectorSalvare", ""}},
         QStringLiteral("EROARE | Diverse_DirectorSalvare  -  Obligatoriu de completat !")},
        {"a single blank is blank",
         {{"MSSQL_DataBaseName", " "}},
         QStringLiteral("EROARE | MSSQL_DataBaseName  -  Obligatoriu de completat !")},
        {"a blank beats a letter in the decimals",
         {{"Zecimale_ZecRotLEI", "x"}, {"MSSQL_ServerName", ""}},
         QStringLiteral("EROARE | MSSQL_ServerName  -  Obligatoriu de completat !")},
        {"letters in two decimals boxes name the first tested",
         {{"Zecimale_NrZecTaxare", "doi"}, {"Zecimale_ZecRotLEI", "abc"}},
         QStringLiteral("EROARE | Zecimale_ZecRotLEI - NU ESTE NUMAR")},
        {"a folder without the definitions",
         {{"Diverse_ReportDefinitionPath", "/alta"}},
         QStringLiteral("EROARE | Nu exista fisierul: ") + file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        auto* f = openDialog();
        ASSERT_NE(f, nullptr);
        for (const auto& [name, text] : c.entries)
            box(f, name)->setText(QLatin1String(text));
        // Taken after the boxes are filled and before OK, so the comparison covers exactly what
        // the button does.
        const QByteArray before = storedSettings();
        const QStringList pathsBefore = reportPaths();
        press(f, QStringLiteral("CmdOK"));
        EXPECT_EQ(messages(), QStringList{c.message});
        // value(0) gives a default record if nothing was shown, so the test fails here instead of
        // reading past the end of the list.
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
        EXPECT_EQ(storedSettings(), before);
        EXPECT_EQ(reportPaths(), pathsBefore);
        ASSERT_EQ(registry().find(QLatin1String(login::settings::FormName)), f);
        // The entries stay, the report folder with the separator it was given.
        for (const auto& [name, text] : c.entries)
            EXPECT_EQ(box(f, name)->text(),
                      QLatin1String(name) == QLatin1String("Diverse_ReportDefinitionPath")
                          ? QStringLiteral("/alta/")
                          : QString(QLatin1String(text)));
        // Removes the dialog with its wrong entries, so that the next case opens one filled from
        // the stored settings.
        registry().unload(f);
    }
}

// Types the existing report folder with backslashes and without the last separator, and expects
// the stored value to be in the normal form again. Changing the folder also has to rewrite the
// path of each report in the database.
TEST_F(SettingsDialog, ReportFolderGetsItsSeparatorAndEveryReportFollows) {
    auto* f = openDialog();
    ASSERT_NE(f, nullptr);
    QString typed = reportFolder_;
    typed.chop(1);
    typed.replace(QLatin1Char('/'), QLatin1Char('\\')); // typed the old way
    box(f, "Diverse_ReportDefinitionPath")->setText(typed);
    box(f, "Zecimale_ZecRotValuta")->setText(QStringLiteral("3,5")); // a fraction is a number
    box(f, "MSSQL_ServerName")->setText(QStringLiteral("server2:5433/intrastat"));
    // Makes sure the reports do not already have the wanted path, as the expectation after OK
    // would then prove nothing.
    ASSERT_NE(reportPaths(), QStringList{reportFolder_});

    press(f, QStringLiteral("CmdOK"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(registry().find(QLatin1String(login::settings::FormName)), nullptr);
    EXPECT_EQ(core::readSetting(sc::ReportDefinitionPath).toString(), reportFolder_);
    EXPECT_EQ(reportPaths(), QStringList{reportFolder_});
    // The text is stored as typed, with its comma. It is tested as a number but not converted or
    // rounded.
    EXPECT_EQ(core::readSetting(sc::ZecRotValuta).toString(), QStringLiteral("3,5"));
    // The server values are stored for the next start; this run keeps its own.
    EXPECT_EQ(core::readSetting(sc::ServerName).toString(), QStringLiteral("server2:5433/intrastat"));
    EXPECT_EQ(core::shared().Server_Name, QString());
    EXPECT_EQ(core::shared().Declaration_Save_Folder, saveFolder_);
}

// A fresh installation: the first start seeds the program folder from the built share folder, and the
// default definition folder then passes the dialog's check.
TEST_F(SettingsDialog, FreshInstallationsDefinitionFolderPassesTheCheck) {
    ASSERT_GT(login::seedProgramFolder(QStringLiteral(QO_SHARE_PATH)), 0);
    const QString folder = login::reportDefinitionFolder();
    // Replaces the folder that the fixture prepared, so that the seeded files alone decide whether
    // the dialog accepts it.
    core::writeSetting(sc::ReportDefinitionPath, folder);
    auto* f = openDialog();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(box(f, "Diverse_ReportDefinitionPath")->text(), folder);
    press(f, QStringLiteral("CmdOK"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(registry().find(QLatin1String(login::settings::FormName)), nullptr);
    EXPECT_EQ(reportPaths(), QStringList{folder});
}

// Unlike a wrong report folder, a save folder that does not exist does not stop OK. The user sees
// an error and then a notice, the fallback is stored in place of the entry, and the dialog closes.
TEST_F(SettingsDialog, MissingSaveFolderFallsBackToTheProgramFolder) {
    auto* f = openDialog();
    ASSERT_NE(f, nullptr);
    const QString missing = programFolder() + QStringLiteral("/nu/exista");
    // Typed without a final separator. The error message below shows the path with one, so it is
    // added before the folder is tested.
    box(f, "Diverse_DirectorSalvare")->setText(missing);
    press(f, QStringLiteral("CmdOK"));
    const QString fallback = programFolder() + QStringLiteral("/System/IntrastatSave/");
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("EROARE | Nu exista directorul: ") + missing + QLatin1Char('/'),
                           QStringLiteral("Quorendo | Directorul de salvare a fost set la :") + fallback}));
    ASSERT_EQ(dialogs().records().size(), 2);
    EXPECT_EQ(dialogs().records()[1].icon, platform::dialogs::Icon::None);
    // The notice was shown without a title of its own, so the "Quorendo" in the expected line is
    // the default title.
    EXPECT_FALSE(dialogs().records()[1].givenTitle.has_value());
    EXPECT_EQ(core::readSetting(sc::DirectorSalvare).toString(), fallback);
    EXPECT_EQ(core::shared().Declaration_Save_Folder, fallback);
    EXPECT_EQ(registry().find(QLatin1String(login::settings::FormName)), nullptr);
}

// Goes through three outcomes on one main window: a colour picked and then discarded with the
// dialog, a colour dialog that is cancelled, and a colour confirmed with OK. Until OK the choice
// lives in the label alone.
TEST_F(SettingsDialog, ColourIsStoredAndPaintedOnlyOnOk) {
    auto* main = showForm(login::MainWindowForm);
    ASSERT_NE(main, nullptr);
    // Made a child of the main window, so that the dialog has a menu bar to repaint there.
    auto* bar = new QMenuBar(main);
    bar->addMenu(QStringLiteral("Fisiere"));
    core::SharedState& s = core::shared();
    const QString paleYellow = platform::ui::menuStyleSheet(0xC0FFFF, true);
    bar->setStyleSheet(paleYellow);
    constexpr quint32 green = 0x00FF00;

    // Picking a colour and then "Renunta": nothing changes.
    auto* f = openDialog();
    // The reply is set before the click, because the colour dialog opens and is answered within
    // it.
    dialogs().replyColor(green);
    press(f, QStringLiteral("CmdSelCuloare1"));
    EXPECT_EQ(login::Frm_Setari::colourOf(f->control<QLabel>(QStringLiteral("Culori_Meniu_Color"))), green);
    const QByteArray before = storedSettings();
    press(f, QStringLiteral("CmdCancel"));
    EXPECT_EQ(registry().find(QLatin1String(login::settings::FormName)), nullptr);
    EXPECT_EQ(storedSettings(), before);
    EXPECT_EQ(s.Menu_Color, 0xC0FFFF);
    EXPECT_EQ(bar->styleSheet(), paleYellow);

    // A cancelled colour dialog leaves the label; a confirmed one, then OK, stores and paints.
    f = openDialog();
    // An absent value stands for the cancelled colour dialog, while a number would be a confirmed
    // choice.
    dialogs().replyColor(std::nullopt);
    press(f, QStringLiteral("CmdSelCuloare4"));
    EXPECT_EQ(
        login::Frm_Setari::colourOf(f->control<QLabel>(QStringLiteral("Culori_HighlightRowStyle_BackColor"))),
        0xFF0000u);
    dialogs().replyColor(green);
    press(f, QStringLiteral("CmdSelCuloare1"));
    press(f, QStringLiteral("CmdOK"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QVariant stored = core::readSetting(sc::Meniu_Color);
    EXPECT_EQ(stored.metaType().id(), QMetaType::Int); // a number, not a text
    EXPECT_EQ(stored.toInt(), int(green));
    EXPECT_EQ(s.Menu_Color, qint32(green));
    EXPECT_EQ(bar->styleSheet(), platform::ui::menuStyleSheet(green, true));
    // Comes from the cancelled choice further up: OK writes all colours, and this one must go out
    // with its old value.
    EXPECT_EQ(s.Highlight_Row_Back_Color, 0xFF0000);
}

// The fixture stores "1", so a cleared box shows that the platform overrules the stored setting on
// opening. OK then stores what the box shows, first "0" and, after a tick, "1": the platform
// decides how the box opens, not what may be saved.
TEST_F(SettingsDialog, OutsideTheNtFamilyTheSecurityBoxOpensClearedAndATickIsStored) {
    system().os = platform::system::OsVersion{1, 4, 10, {}};
    auto* f = openDialog();
    ASSERT_NE(f, nullptr);
    auto* security = f->control<QCheckBox>(QStringLiteral("MSSQL_WinNTSecurity"));
    EXPECT_FALSE(security->isChecked());
    press(f, QStringLiteral("CmdOK"));
    EXPECT_EQ(core::readSetting(sc::WinNTSecurity).toString(), QStringLiteral("0"));

    f = openDialog();
    f->control<QCheckBox>(QStringLiteral("MSSQL_WinNTSecurity"))->setChecked(true);
    press(f, QStringLiteral("CmdOK"));
    EXPECT_EQ(core::readSetting(sc::WinNTSecurity).toString(), QStringLiteral("1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// Tests the name splitting and the number test on their own. A name is cut at its first
// underscore, so Culori_EvenRowStyle_BackColor gives the group Culori and the value
// EvenRowStyle_BackColor with its own underscore intact. Blanks around both parts are dropped.
TEST(SettingsLogic, ControlNamesGiveTheirSetting) {
    const struct {
        const char* name;
        const char* group;
        const char* value;
    } cases[] = {
        {"Culori_EvenRowStyle_BackColor", "Culori", "EvenRowStyle_BackColor"},
        {"MSSQL_ServerName", "MSSQL", "ServerName"},
        {" Diverse _ SerieFactura ", "Diverse", "SerieFactura"},
    };
    for (const auto& c : cases) {
        const auto b = login::settings::bindingOf(QLatin1String(c.name));
        ASSERT_TRUE(b.has_value()) << c.name;
        EXPECT_EQ(b->group, QLatin1String(c.group));
        EXPECT_EQ(b->value, QLatin1String(c.value));
    }
    EXPECT_EQ(login::settings::bindingOf(QStringLiteral("Culori_Meniu_Color"))->keyPath(),
              QStringLiteral("Software\\TARVENT\\Quorendo\\Setari\\Culori"));
    // Without an underscore there is no group, hence no setting. That is how buttons are told
    // apart from controls that hold a value.
    EXPECT_FALSE(login::settings::bindingOf(QStringLiteral("CmdSelCuloare1")).has_value());

    // Both comma and point count as decimal sign, and blanks around the number, a leading minus
    // and an exponent are accepted. The whole text must be a number: "2x" fails although it starts
    // with one, and so does a doubled minus.
    for (const char* number : {"4", " 2 ", "-1", "2,5", "2.5", "1e2"})
        EXPECT_TRUE(login::settings::isNumber(QLatin1String(number))) << number;
    for (const char* text : {"", "x", "2x", "x2", "--1"})
        EXPECT_FALSE(login::settings::isNumber(QLatin1String(text))) << text;
}

} // namespace
