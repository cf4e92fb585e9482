// The updater's window: what it shows from the settings, the start in local-only mode, the exit.
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "support/fixture.h"
#include "updater/frm_update.h"
#include "updater/updater_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;
namespace catalog = core::settings_catalog;
using platform::forms::registry;

namespace {

// Opens the updater's window over settings each test prepares. A test calls setting() first, then
// open(), and only then text() and button(), which read through window_ and need a loaded window.
// Clicks run the update for real, and the recorder keeps the messages that it shows.
class UpdaterWindow : public test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        updater::registerUpdaterForms();
        package_ = programFolder() + QStringLiteral("/pachet");
        QDir().mkpath(package_);
    }
    void TearDown() override {
        // A test may have closed the window through its exit button. QPointer turns null once the
        // window is destroyed, so it is not unloaded twice. A window still open goes before the
        // base fixture is taken down.
        if (window_)
            registry().unload(window_);
        Fixture::TearDown();
    }

    // A value of the main program's settings, its key made first.
    static void setting(const catalog::Setting& s, const QString& value) {
        core::Registry_Create_Key(s.keyPath(), core::Registry_Root(QStringLiteral("HKEY_LOCAL_MACHINE")));
        core::writeSetting(s, value);
    }

    // The package folder is set between load and show, so the window has it before a user could
    // start the update.
    updater::Frm_Update* open() {
        window_ = registry().load<updater::Frm_Update>(QLatin1String(updater::UpdaterWindowName));
        window_->setPackageFolder(package_);
        registry().show(window_);
        return window_;
    }
    QString text(const char* box) const { return window_->control<QLineEdit>(QLatin1String(box))->text(); }
    QPushButton* button(const char* name) const { return window_->control<QPushButton>(QLatin1String(name)); }

    QString package_;
    QPointer<updater::Frm_Update> window_;
};

// Fixes the window's state on a machine with no settings: empty boxes, "sa" as the user, a masked
// password, and the update button shown without the exit button.
TEST_F(UpdaterWindow, WithoutSettingsTheBoxesAreEmptyAndTheLoginIsSa) {
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Actualizare Quorendo"));
    for (const char* box :
         {"TxtServerName", "TXTComunDataBaseName", "TxtEXEPath", "TXTRapoartePath", "TxtPassword"})
        EXPECT_EQ(text(box), QString()) << box;
    EXPECT_EQ(text("TxtUserName"), QStringLiteral("sa"));
    EXPECT_EQ(window_->control<QLineEdit>(QStringLiteral("TxtPassword"))->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(button("CmdUpdate")->isVisible());
    EXPECT_FALSE(button("CmdIesire")->isVisible());
    // The order in which the controls are declared, which is part of what is tested: inserting or
    // moving a control in the form changes this list.
    QStringList order;
    for (QWidget* w : window_->declaredControls())
        order << w->objectName();
    EXPECT_EQ(order, QStringList({"TxtServerName", "TXTComunDataBaseName", "TxtPassword", "TxtUserName",
                                  "CmdUpdate", "TxtEXEPath", "TXTRapoartePath", "Check1", "CmdIesire"}));
    EXPECT_EQ(window_->firstFocusable()->objectName(), QStringLiteral("TxtServerName"));
}

TEST_F(UpdaterWindow, TheBoxesShowTheMainProgramsSettings) {
    setting(catalog::ServerName, QStringLiteral("db.firma.ro"));
    setting(catalog::DataBaseName, QStringLiteral("Rizor_Udirorore"));
    setting(catalog::AppPath, QStringLiteral("/opt/quorendo"));
    setting(catalog::ReportDefinitionPath, QStringLiteral("/opt/quorendo/System/ReportDefinition/"));
    open();
    EXPECT_EQ(text("TxtServerName"), QStringLiteral("db.firma.ro"));
    EXPECT_EQ(text("TXTComunDataBaseName"), QStringLiteral("Rizor_Udirorore"));
    EXPECT_EQ(text("TxtEXEPath"), QStringLiteral("/opt/quorendo"));
    EXPECT_EQ(text("TXTRapoartePath"), QStringLiteral("/opt/quorendo/System/ReportDefinition/"));
}

// Settings that cannot be parsed act like settings that are not there: the window still opens, and
// the user name falls back to "sa".
TEST_F(UpdaterWindow, ADamagedSettingsFileGivesEmptyBoxes) {
    QFile f(settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    open();
    for (const char* box : {"TxtServerName", "TXTComunDataBaseName", "TxtEXEPath", "TXTRapoartePath"})
        EXPECT_EQ(text(box), QString()) << box;
    EXPECT_EQ(text("TxtUserName"), QStringLiteral("sa"));
}

// A folder gets one final slash, and one already there is not doubled. Backslashes become slashes,
// so C:\Quorendo gives C:/Quorendo/. An empty text stays empty, since a slash alone would mean the
// root folder; a blank stays as typed.
TEST_F(UpdaterWindow, FolderBoxesGetTheirFinalSeparatorAndAnEmptyOneStaysEmpty) {
    const struct {
        QString typed, used;
    } cases[] = {
        {QStringLiteral("/opt/q"), QStringLiteral("/opt/q/")},
        {QStringLiteral("/opt/q/"), QStringLiteral("/opt/q/")},
        {QStringLiteral("C:\\Quorendo"), QStringLiteral("C:/Quorendo/")},
        {QString(), QString()},
        {QStringLiteral(" "), QStringLiteral(" ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updater::folderBoxText(c.typed), c.used) << c.typed.toStdString();
}

// With Check1 ticked, the click skips the server part, so the single message is the local one. The
// window then swaps its update button for the exit button.
TEST_F(UpdaterWindow, LocalOnlyRunsNoServerPartThenOffersOnlyTheExit) {
    const QString install = programFolder() + QStringLiteral("/instalare");
    QDir().mkpath(install);
    setting(catalog::AppPath, install);
    // A server that would fail to connect: local-only never tries it.
    setting(catalog::ServerName, QStringLiteral("nu-exista.invalid"));
    open();
    window_->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    QTest::mouseClick(button("CmdUpdate"), Qt::LeftButton);
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Actualizare | LOCAL - Actualizare Terminata")});
    // The setting was stored without a final slash. The run writes the completed path back into
    // the box, while the empty report box stays empty.
    EXPECT_EQ(text("TxtEXEPath"), install + QLatin1Char('/'));
    EXPECT_EQ(text("TXTRapoartePath"), QString());
    EXPECT_FALSE(button("CmdUpdate")->isVisible());
    EXPECT_TRUE(button("CmdIesire")->isVisible());
    // The button that was clicked is now hidden, so the focus has to move to the one that is left.
    EXPECT_EQ(window_->focusWidget(), button("CmdIesire"));

    QTest::mouseClick(button("CmdIesire"), Qt::LeftButton);
    // The exit button unloads the window and does not merely hide it, so the registry no longer
    // finds it.
    EXPECT_EQ(registry().find(QLatin1String(updater::UpdaterWindowName)), nullptr);
    EXPECT_EQ(dialogs().lines().size(), 1); // no question on the way out
}

// The common database name in the settings is not one the updater accepts, so the server part ends
// at the connection. The local part does not depend on it and still runs to its message, after
// which the exit is offered as usual.
TEST_F(UpdaterWindow, AFailedConnectionIsReportedAndTheLocalUpdateStillRuns) {
    setting(catalog::DataBaseName, QStringLiteral("Alta_Baza"));
    open();
    QTest::mouseClick(button("CmdUpdate"), Qt::LeftButton);
    EXPECT_EQ(dialogs().lines(),
              QStringList({QStringLiteral("Eroare | EROARE LA CONECTARE\r\nSe va actualiza doar local"),
                           QStringLiteral("Actualizare | LOCAL - Actualizare Terminata")}));
    EXPECT_EQ(dialogs().records().first().icon, platform::dialogs::Icon::Critical);
    EXPECT_TRUE(button("CmdIesire")->isVisible());
}

} // namespace
