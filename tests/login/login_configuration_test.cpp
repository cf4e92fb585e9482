/*
 * Drives the window Frm_Configurare through its buttons and checks what each click leaves behind:
 * the recorded dialogs, the stored settings, core::shared(), the databases on the server and the
 * forms still loaded. A test prepares the server, the images and the shared state first and shows
 * the window afterwards, because the buttons offered depend on what is found at that moment. A
 * first start is played by leaving the shared state alone; knownServer() fills it in for a
 * configured workstation. TypedServer reuses the same helpers for a PostgreSQL server reached with
 * a typed login and password.
 */
#include "login_support.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "platform/settings/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;
namespace catalog = qo::core::settings_catalog;

namespace {

// Written as dialogs().lines() gives it, title and text joined by " | ". The tests compare it as a
// prefix where the engine's own reason follows after a line break.
const QString EngineMessage = QStringLiteral("Quorendo | Trebuie instalat MSSQL (Microsoft Desktop "
                                             "Engine)\r\nKIT-ul de instalare se gaseste pe CD, pentru "
                                             "instalare rulati \"Instalare_MSDE.vbs\"");

class ServerConfiguration : public test::LoginTest {
protected:
    // Shared state that a test wants the window to start from, such as that of knownServer(), has
    // to be set before this call.
    platform::forms::Form* showConfiguration() { return showForm("Frm_Configurare"); }

    // The action buttons shown, in a fixed order.
    static QStringList buttons(platform::forms::Form* f) {
        // The names are tried in this order whatever the layout, so the expected lists can be
        // compared item by item. isVisibleTo(f) asks about the button relative to the form, so the
        // answer does not depend on the form itself being on screen.
        QStringList shown;
        for (const char* name : {"CmdOk", "CmdConfigurare", "Command1", "CmdInstallData"})
            if (f->findControl(QLatin1String(name))->isVisibleTo(f))
                shown << QLatin1String(name);
        return shown;
    }
    static QComboBox* serverBox(platform::forms::Form* f) {
        return f->control<QComboBox>(QStringLiteral("TxtServerName"));
    }
    static QLineEdit* box(platform::forms::Form* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }

    // Fills in the shared state and leaves the settings store untouched, so a value that mssql()
    // reads later was put there by the window and not by this setup.
    void knownServer(bool osAccount) {
        core::SharedState& s = core::shared();
        s.Server_Name = serverName();
        s.Common_Database_Name = QStringLiteral("Rizor_Udirorore");
        s.Use_Windows_Authentication = osAccount;
    }
    // Reads the stored setting and not core::shared(), so a test can tell a value that was saved
    // from one that is merely in use. The authentication flag comes back as text, "0" or "1".
    QString mssql(const char* name) const {
        return core::Registry_Read_Value(core::Registry_Root(QStringLiteral("HKEY_LOCAL_MACHINE")),
                                         catalog::keys::Mssql.toString(), QLatin1String(name))
            .toString();
    }
};

TEST_F(ServerConfiguration, FirstStartWithoutEngineOffersConfigurareWhichNeedsBothNames) {
    ASSERT_TRUE(QDir(serverFolder()).removeRecursively()); // no engine behind "(local)"
    auto* f = showConfiguration();
    ASSERT_NE(f, nullptr);
    // The engine message, then on a line of its own the reason the engine gave.
    ASSERT_EQ(dialogs().lines().size(), 1);
    EXPECT_TRUE(dialogs().lines()[0].startsWith(EngineMessage + QStringLiteral("\r\n")));
    // The 2 stands for the line break, one carriage return and one line feed. The text must be
    // longer than message and break together, so an empty reason fails.
    EXPECT_GT(dialogs().lines()[0].size(), EngineMessage.size() + 2);
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::Critical);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Login  -  Configurare Server MS SQL (MSDE)"));
    EXPECT_EQ(buttons(f), (QStringList{QStringLiteral("CmdConfigurare"), QStringLiteral("Command1")}));
    EXPECT_EQ(serverBox(f)->currentText(), QStringLiteral("(local)"));
    EXPECT_TRUE(serverBox(f)->isEnabled());
    EXPECT_TRUE(box(f, "TxtPassword")->text().isEmpty());

    // Enter moves on like Tab.
    serverBox(f)->setFocus();
    // The key goes to the widget that holds the focus at this point, so the step also relies on
    // setFocus() having taken effect.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(f, "TxtDataBaseName"));

    // The recorder keeps adding lines, so it is emptied before each click whose messages are
    // compared as a whole.
    dialogs().clear();
    serverBox(f)->setEditText(QString());
    box(f, "TxtDataBaseName")->clear();
    f->control<QPushButton>(QStringLiteral("CmdConfigurare"))->click();
    // One click reports both empty boxes; the check does not stop at the first. The missing key
    // below shows that nothing was stored, not even in part.
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("EROARE | Server Name  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | DataBase Name  -  Obligatoriu de completat !")}));
    EXPECT_FALSE(core::Registry_Key_Exists(core::Registry_Root(QStringLiteral("HKEY_LOCAL_MACHINE")),
                                           catalog::keys::Mssql.toString()));

    // Any text is stored as it stands, the list's second item too; the server as typed is tested first,
    // and one that cannot be reached is said so.
    dialogs().clear();
    serverBox(f)->setCurrentIndex(1);
    box(f, "TxtDataBaseName")->setText(QStringLiteral("Alta_Baza"));
    f->control<QPushButton>(QStringLiteral("CmdConfigurare"))->click();
    ASSERT_EQ(dialogs().lines().size(), 1);
    EXPECT_TRUE(dialogs().lines()[0].startsWith(EngineMessage));
    // The failed connection test warns but does not stop the save: the names reach the store and
    // the shared state although the server did not answer.
    EXPECT_EQ(mssql("ServerName"), QStringLiteral("Cautare in retea"));
    EXPECT_EQ(mssql("DataBaseName"), QStringLiteral("Alta_Baza"));
    EXPECT_EQ(mssql("WinNTSecurity"), QStringLiteral("0"));
    EXPECT_EQ(core::shared().Server_Name, QStringLiteral("Cautare in retea"));
    EXPECT_EQ(core::shared().Common_Database_Name, QStringLiteral("Alta_Baza"));
    // Saving ends the configuring state: the title loses its suffix, CmdOk takes the place of
    // CmdConfigurare and the server box is locked. The user name box shows because WinNTSecurity
    // was stored as 0.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(buttons(f), (QStringList{QStringLiteral("CmdOk"), QStringLiteral("Command1")}));
    EXPECT_FALSE(serverBox(f)->isEnabled());
    EXPECT_TRUE(box(f, "TxtUserName")->isVisibleTo(f));
}

TEST_F(ServerConfiguration, SettingsThatCannotBeWrittenEndTheProgram) {
    platform::Services broken = platform::services();
    // The copy differs from the current services in its store alone, whose path runs through
    // settingsFile() as if that were a folder. Once a plain file exists there, no folder can be
    // made under that name and the write must fail.
    broken.settings =
        std::make_shared<platform::settings::Store>(settingsFile() + QStringLiteral("/nu/poate.json"));
    QFile blocker(settingsFile());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would have to be
    blocker.close();
    platform::ScopedServices scope(broken);
    // The server is reachable and has its databases, so no engine message can come first and the
    // failed write is the one thing reported.
    createDatabases();
    knownServer(true);
    auto* f = showConfiguration();
    ASSERT_NE(f, nullptr);
    f->control<QPushButton>(QStringLiteral("Command1"))->click();
    f->control<QPushButton>(QStringLiteral("CmdConfigurare"))->click();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("EROARE MAJORA | ERROR")});
    // The failure is not merely shown: the program is ended, and exactly once.
    EXPECT_EQ(programEnds_, 1);
}

TEST_F(ServerConfiguration, KnownReachableServerOffersOkAndConfigurareWithTheSettingsAuthentication) {
    createDatabases();
    knownServer(true);
    auto* f = showConfiguration();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Login"));
    // Unlike the state right after a first configuration, CmdConfigurare is offered beside CmdOk
    // here.
    EXPECT_EQ(buttons(f), (QStringList{QStringLiteral("CmdOk"), QStringLiteral("CmdConfigurare"),
                                       QStringLiteral("Command1")}));
    EXPECT_FALSE(serverBox(f)->isEnabled());
    // Loading keeps the operating-system account the settings ask for.
    EXPECT_TRUE(f->control<QCheckBox>(QStringLiteral("WinNTSecurity"))->isChecked());
    EXPECT_TRUE(core::shared().Use_Windows_Authentication);
    EXPECT_FALSE(box(f, "TxtUserName")->isVisibleTo(f));

    // Command1 switches the window to editing: CmdOk goes away and the server box opens.
    f->control<QPushButton>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(buttons(f), (QStringList{QStringLiteral("CmdConfigurare"), QStringLiteral("Command1")}));
    EXPECT_TRUE(serverBox(f)->isEnabled());

    // click() toggles the box as a user would, here from checked to unchecked. The shared flag
    // follows at once, before anything is saved.
    f->control<QCheckBox>(QStringLiteral("WinNTSecurity"))->click();
    EXPECT_FALSE(core::shared().Use_Windows_Authentication);
    EXPECT_TRUE(box(f, "TxtUserName")->isVisibleTo(f));
}

TEST_F(ServerConfiguration, InstallationAttachesTheCompaniesItFindsAndOpensTheLoginWithTheOsAccount) {
    // The false on Beta keeps its data file from being shipped while the company stays listed,
    // which gives the installation one missing file between two good ones.
    shipImages({{QStringLiteral("RO1"), QStringLiteral("Alfa SA"), QStringLiteral("Alfa_Db")},
                {QStringLiteral("RO2"), QStringLiteral("Beta SRL"), QStringLiteral("Beta_Db"), false},
                {QStringLiteral("RO3"), QStringLiteral("Gamma SA"), QStringLiteral("Gamma_Db")}});
    knownServer(onPostgres()); // on PostgreSQL the socket's own account is the one that may create schemas
    auto* f = showConfiguration();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    // The server answers but holds no common database yet, so installing is the single action
    // offered.
    EXPECT_EQ(buttons(f), QStringList{QStringLiteral("CmdInstallData")});

    f->control<QPushButton>(QStringLiteral("CmdInstallData"))->click();
    // Lets events still queued after the click run before the results and the loaded forms are
    // looked at.
    QApplication::processEvents();
    const QString folder = programFolder() + QStringLiteral("/Database/");
    // The missing file of Beta_Db is reported in its turn, as record 4 counted from 0, and does
    // not stop the run: Gamma_Db is still installed and the closing message still comes.
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("Quorendo | In continuare se vor instala bazele de date"),
                           QStringLiteral("Quorendo | Date generale au fost instalate"),
                           QStringLiteral("Quorendo | S-A INSTALAT :QO_Etalon"),
                           QStringLiteral("Quorendo | S-A INSTALAT :Alfa_Db"),
                           QStringLiteral("Quorendo | NU GASESC FISIERUL\r\n") + folder +
                               QStringLiteral("Beta_Db_Data.mdf\r\nCopiati fisierul in ") + folder,
                           QStringLiteral("Quorendo | S-A INSTALAT :Gamma_Db"),
                           QStringLiteral("Quorendo | Copiere Terminata")}));
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::Information);
    EXPECT_EQ(dialogs().records()[4].icon, platform::dialogs::Icon::Critical);

    server::Server s = server();
    for (const char* db : {"Rizor_Udirorore", "QO_Etalon", "Alfa_Db", "Gamma_Db"})
        EXPECT_TRUE(s.databaseExists(QLatin1String(db))) << db;
    EXPECT_FALSE(s.databaseExists(QStringLiteral("Beta_Db")));
    auto paths = open(QStringLiteral("Rizor_Udirorore"))
                     .query(QStringLiteral("SELECT DISTINCT XML_PATH FROM Reports"));
    // A single distinct value means that no report kept another path: the folder of this program
    // was written into every row.
    ASSERT_EQ(paths->recordCount(), 1);
    EXPECT_EQ(paths->value(0).toString(), programFolder() + QStringLiteral("/System/ReportDefinition/"));

    // Off PostgreSQL the flag started as false, so true here shows that the installation itself
    // changed over to the operating-system account.
    EXPECT_TRUE(core::shared().Use_Windows_Authentication);
    ASSERT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Selectie_Firma")});
    auto* login = platform::forms::registry().find(QStringLiteral("Frm_Selectie_Firma"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->control<QCheckBox>(QStringLiteral("WinNTSecurity"))->isChecked());
    // The next start of the workstation presets the same account.
    EXPECT_EQ(mssql("WinNTSecurity"), QStringLiteral("1"));
}

TEST_F(ServerConfiguration, InstallationWithoutCompaniesStopsAfterTheCommonDatabase) {
    if (onPostgres())
        GTEST_SKIP()
            << "a PostgreSQL common database is built from the scripts, which always list the template";
    // With no companies to attach, the run ends after the general data, without the closing
    // message and without opening the login.
    shipImages({}, false);
    knownServer(true);
    auto* f = showConfiguration();
    ASSERT_NE(f, nullptr);
    f->control<QPushButton>(QStringLiteral("CmdInstallData"))->click();
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("Quorendo | In continuare se vor instala bazele de date"),
                           QStringLiteral("Quorendo | Date generale au fost instalate")}));
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Configurare")});
    auto paths = open(QStringLiteral("Rizor_Udirorore"))
                     .query(QStringLiteral("SELECT DISTINCT XML_PATH FROM Reports"));
    ASSERT_EQ(paths->recordCount(), 1);
    // The placeholder is still in place, so the step that writes the real program folder into
    // Reports belongs to the part that was not reached.
    EXPECT_EQ(paths->value(0).toString(), QStringLiteral("$App.Path$/System/ReportDefinition/"));
}

TEST_F(ServerConfiguration, InstallationDoesNothingOnceTheCommonDatabaseOpens) {
    shipImages({});
    knownServer(true);
    auto* f = showConfiguration();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(buttons(f), QStringList{QStringLiteral("CmdInstallData")});
    // The database appears after the window has already offered CmdInstallData. The click
    // therefore has to look at the server again and not trust what was found on loading; not even
    // the opening announcement is shown.
    server().createDatabase(QStringLiteral("Rizor_Udirorore"));
    f->control<QPushButton>(QStringLiteral("CmdInstallData"))->click();
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Configurare")});
}

} // namespace

namespace {

// A PostgreSQL server typed into a first start's window: its administrator login, the database's owner
// with the right to make roles, as the README asks the administrator to set up.
class TypedServer : public ServerConfiguration {
protected:
    // GTEST_SKIP returns from SetUp, so on another engine no role is created and the test body
    // does not run.
    void SetUp() override {
        ServerConfiguration::SetUp();
        if (!onPostgres())
            GTEST_SKIP() << "a typed server with a password is a PostgreSQL server";
        // Roles belong to the whole PostgreSQL server and not to one database, so a fixed name
        // could collide with one left by another run.
        owner_ = uniqueLogin(QStringLiteral("admin"));
        platform::db::Connection a;
        a.open(platform::db::ConnectionDescriptor::osAccount(serverName(), QString()));
        // PostgreSQL takes no bound parameters in such statements, so the name is joined into the
        // text.
        a.execute(QStringLiteral("CREATE ROLE ") + owner_ +
                  QStringLiteral(" LOGIN CREATEROLE PASSWORD 'Parola-1'"));
        // The database is the last part of the server name after a slash: "host/base" gives
        // "base". Owning it lets the new login create schemas there, which the installation needs.
        a.execute(QStringLiteral("ALTER DATABASE ") + serverName().section(QLatin1Char('/'), -1) +
                  QStringLiteral(" OWNER TO ") + owner_);
    }
    // The first start's window ("(local)", nothing installed), then the server and login typed in.
    platform::forms::Form* typeServer(const QString& password) {
        auto* f = showConfiguration();
        // An EXPECT, because the fatal ASSERT forms cannot be used in a function that returns a
        // value.
        EXPECT_EQ(buttons(f), QStringList{QStringLiteral("CmdInstallData")});
        serverBox(f)->setEditText(tcpServerName());
        auto* os = f->control<QCheckBox>(QStringLiteral("WinNTSecurity"));
        // A click toggles, so it is made only when the box is checked. Clicking an unchecked one
        // would turn the operating-system account on, and the typed login would not be used.
        if (os->isChecked())
            os->click();
        box(f, "TxtUserName")->setText(owner_);
        box(f, "TxtPassword")->setText(password);
        // Drops what loading the window may have reported, so that a test sees only the messages
        // of the installation.
        dialogs().clear();
        return f;
    }
    QString owner_;
};

TEST_F(TypedServer, InstallationGoesToTheTypedServerNeverToTheEmbeddedFolder) {
    shipImages({{QStringLiteral("RO1"), QStringLiteral("Alfa SA"), QStringLiteral("Alfa_Db")}});
    auto* f = typeServer(QStringLiteral("Parola-1"));
    f->control<QPushButton>(QStringLiteral("CmdInstallData"))->click();
    QApplication::processEvents();
    // Over TCP the operating-system account the login then tries is refused: it asks for the user.
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("Copiere Terminata")))
        << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    server::Server typed = server();
    for (const char* db : {"Rizor_Udirorore", "Alfa_Db"})
        EXPECT_TRUE(typed.databaseExists(QLatin1String(db))) << db;
    // A file here would mean that the installation had fallen back to the folder behind "(local)"
    // and ignored the typed name.
    EXPECT_FALSE(QFile::exists(serverFolder() + QStringLiteral("/Rizor_Udirorore.db")));
    // The login that follows works with the server installed on.
    EXPECT_EQ(core::shared().Server_Name, tcpServerName());
    EXPECT_EQ(mssql("ServerName"), tcpServerName());
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Selectie_Firma")});
}

TEST_F(TypedServer, AWrongPasswordShowsTheEngineMessageAndTheServersReason) {
    shipImages({});
    auto* f = typeServer(QStringLiteral("gresita"));
    f->control<QPushButton>(QStringLiteral("CmdInstallData"))->click();
    // A single line means that the run stopped at the connection, before it announced any
    // installing. The assertion also guards the index below.
    ASSERT_EQ(dialogs().lines().size(), 1);
    const QString text = dialogs().lines()[0];
    EXPECT_TRUE(text.startsWith(EngineMessage + QStringLiteral("\r\n"))) << text.toStdString();
    // These words are PostgreSQL's own, so the check needs a server that reports its messages in
    // English.
    EXPECT_TRUE(text.contains(QStringLiteral("password authentication failed"))) << text.toStdString();
    EXPECT_FALSE(QFile::exists(serverFolder() + QStringLiteral("/Rizor_Udirorore.db")));
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Configurare")});
}

} // namespace
