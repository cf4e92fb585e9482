// The logins window: the administrator's connect, the checks of the new login's boxes, and logins made
// with full or read-only rights that the engine itself holds to them.
#include "login/login_support.h"

#include "login/administration_forms.h"
#include "login/frm_users.h"
#include "platform/db/procedures.h"
#include "platform/grid_support.h"
#include "server/login_procedures.h"
#include "support/error_of.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace qo::test {
namespace {

using platform::forms::registry;

const QString AdminPassword = QStringLiteral("Adm1n'Secret");
const QString NewPassword = QStringLiteral("Noua'Parola7");

class UsersWindow : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        login::registerAdministrationForms();
        server::registerLoginProcedures();
        core::shared().Server_Name = serverName();
    }

    // The common database listing the template and one company, each database on the server.
    void createCompanyServer() {
        createDatabases();
        server().createDatabase(QStringLiteral("QO_Etalon"));
        addCompany(QStringLiteral("RO100"), QStringLiteral("Firma Test SRL"), QLatin1String(Company));
    }

    login::Frm_Users* openWindow() {
        auto* form = qobject_cast<login::Frm_Users*>(showForm(login::Frm_Users::Name));
        if (form)
            form->administration().setHashIterations(1000);
        return form;
    }

    static void click(login::Frm_Users* form, const char* button) {
        form->control<QPushButton>(QLatin1String(button))->click();
        QApplication::processEvents();
    }
    static void type(login::Frm_Users* form, const char* box, const QString& text) {
        form->control<QLineEdit>(QLatin1String(box))->setText(text);
    }
    static bool lowerPartShown(login::Frm_Users* form) {
        return !form->findControl(QStringLiteral("CmdOk"))->isHidden();
    }

    // Connects with the operating-system account and asks for a login.
    void createThroughWindow(const QString& login, bool fullRights) {
        login::Frm_Users* form = openWindow();
        ASSERT_NE(form, nullptr);
        form->control<QCheckBox>(QStringLiteral("UseWinNT"))->setChecked(true);
        click(form, "CmdOK_sa");
        ASSERT_TRUE(lowerPartShown(form)) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        type(form, "Txt_User", login);
        type(form, "Txt_Pass", NewPassword);
        type(form, "Txt_RePass", NewPassword);
        form->control<QCheckBox>(QStringLiteral("Modificare"))->setChecked(fullRights);
        click(form, "CmdOk");
    }

    platform::db::Connection openAs(const QString& login, const QString& database,
                                    const QString& password = NewPassword) const {
        platform::db::Connection c;
        c.open(platform::db::ConnectionDescriptor::login(serverName(), database, login, password));
        return c;
    }

    // No password typed into the window is in any message or in the settings file.
    void expectNoPasswordShown() {
        QFile settings(settingsFile());
        const QByteArray stored = settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
        for (const QString& secret : {AdminPassword, NewPassword}) {
            EXPECT_FALSE(stored.contains(secret.toUtf8()));
            for (const QString& text : dialogs().texts())
                EXPECT_FALSE(text.contains(secret)) << text.toStdString();
        }
    }
};

TEST_F(UsersWindow, TheAdministratorConnectsBeforeTheNewLoginsBoxesShow) {
    createCompanyServer();
    login::Frm_Users* form = openWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Creare utilizatori"));
    EXPECT_EQ(form->control<QLineEdit>(QStringLiteral("Txt_SA"))->text(), QStringLiteral("sa"));
    EXPECT_TRUE(form->control<QCheckBox>(QStringLiteral("Modificare"))->isChecked());
    EXPECT_FALSE(lowerPartShown(form));

    // Both administrator boxes are tested, the password first; nothing is opened.
    type(form, "Txt_SA", QString());
    click(form, "CmdOK_sa");
    EXPECT_EQ(dialogs().lines(), QStringList({"EROARE | Parola sa  -  Obligatoriu de completat !",
                                              "EROARE | Nume sa  -  Obligatoriu de completat !"}));
    EXPECT_FALSE(lowerPartShown(form));

    // The operating-system account greys the two boxes out and skips their test.
    dialogs().clear();
    auto* useWinNt = form->control<QCheckBox>(QStringLiteral("UseWinNT"));
    useWinNt->setChecked(true);
    for (const char* box : {"Txt_SA", "Txt_Sa_Pass"})
        EXPECT_FALSE(form->findControl(QLatin1String(box))->isEnabled()) << box;
    click(form, "CmdOK_sa");
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lowerPartShown(form));
    EXPECT_EQ(form->administration().companyDatabases(),
              QStringList({QStringLiteral("QO_Etalon"), QLatin1String(Company)}));

    // The new login's three boxes, all tested, then the confirmation compared letter for letter.
    click(form, "CmdOk");
    EXPECT_EQ(dialogs().lines(), QStringList({"EROARE | Confirmare Parola  -  Obligatoriu de completat !",
                                              "EROARE | Parola  -  Obligatoriu de completat !",
                                              "EROARE | Nume utilizator  -  Obligatoriu de completat !"}));
    dialogs().clear();
    type(form, "Txt_User", uniqueLogin(QStringLiteral("ana")));
    type(form, "Txt_Pass", NewPassword);
    type(form, "Txt_RePass", NewPassword.toLower());
    click(form, "CmdOk");
    EXPECT_EQ(dialogs().lines(), QStringList({"Mesaj | Parola si confirmarea parolei nu sunt identice"}));
    EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
    EXPECT_EQ(registry().find(QLatin1String(login::Frm_Users::Name)), form);
    EXPECT_EQ(errorOf([&] {
                  server().createLogin(form->control<QLineEdit>(QStringLiteral("Txt_User"))->text(),
                                       QStringLiteral("x"));
              }),
              0)
        << "no login was made";
}

TEST_F(UsersWindow, ARefusedAdministratorIsReportedAndTheLowerPartStaysHidden) {
    createCompanyServer();
    // An administrator login the server knows (on SQLite logins count once one exists).
    const QString admin = uniqueLogin(QStringLiteral("admin"));
    {
        server::Server s = server();
        s.createLogin(admin, AdminPassword);
        for (const QString& db : {QString::fromLatin1(platform::db::MasterDatabase),
                                  QString::fromLatin1(platform::db::CommonDatabase)})
            s.addRoleMember(db, QStringLiteral("db_owner"), admin);
    }
    login::Frm_Users* form = openWindow();
    ASSERT_NE(form, nullptr);
    type(form, "Txt_SA", admin);
    type(form, "Txt_Sa_Pass", AdminPassword + QStringLiteral("x"));
    click(form, "CmdOK_sa");
    ASSERT_EQ(dialogs().records().size(), 1);
    const platform::dialogs::DialogRecord& shown = dialogs().records()[0];
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Eroare la conectare database 'Master'\r\n")))
        << shown.text.toStdString();
    EXPECT_GT(shown.text.size(), QStringLiteral("Eroare la conectare database 'Master'\r\n").size());
    EXPECT_EQ(shown.title, QStringLiteral("EROARE"));
    EXPECT_EQ(shown.icon, platform::dialogs::Icon::Critical);
    EXPECT_FALSE(lowerPartShown(form));

    // The right password connects.
    dialogs().clear();
    type(form, "Txt_Sa_Pass", AdminPassword);
    click(form, "CmdOK_sa");
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lowerPartShown(form));
    expectNoPasswordShown();
}

// A login made here logs in, lists the companies and reads; the rights it was given decide whether the
// engine lets it write.
TEST_F(UsersWindow, TheEngineHoldsALoginToTheRightsItWasGiven) {
    createCompanyServer();
    open(QLatin1String(Company))
        .execute(QStringLiteral("INSERT INTO SeriiFacturi (Seria, Numar_Inceput) VALUES ('A', 1), ('B', 1)"));
    for (const bool fullRights : {false, true}) {
        SCOPED_TRACE(fullRights ? "full rights" : "read-only");
        dialogs().clear();
        platform::db::ProcedureSpy spy(platform::db::ProcedureRegistry::program());
        const QString login = uniqueLogin(QStringLiteral("ion"));
        createThroughWindow(login, fullRights);
        EXPECT_EQ(dialogs().lines(), QStringList({"Mesaj | Utilizatorul a fost creat"}));
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Information);
        EXPECT_EQ(registry().find(QLatin1String(login::Frm_Users::Name)), nullptr);
        // The read-only procedures run in the common database, the template and the company.
        for (const char* procedure : {"Grant_Creare_Role_DoarCitire", "Grant_ReadOnly_DoarCitire_SP",
                                      "Grant_ReadOnly_DoarCitire_Table"})
            EXPECT_EQ(spy.callsOf(QLatin1String(procedure)).size(), fullRights ? 0 : 3) << procedure;

        // It logs in and lists the companies.
        platform::db::Connection common = openAs(login, QLatin1String(platform::db::CommonDatabase));
        auto companies = login::readCompanyList(common);
        ASSERT_EQ(companies->recordCount(), 1);
        EXPECT_EQ(companies->value(QStringLiteral("DataBaseName")).toString(), QLatin1String(Company));

        platform::db::Connection company = openAs(login, QLatin1String(Company));
        EXPECT_EQ(company.query(QStringLiteral("SELECT Seria FROM SeriiFacturi"))->recordCount(), 2);
        EXPECT_EQ(company.isReadOnly(), !fullRights && !onPostgres());
        EXPECT_EQ(errorOf([&] {
                      company.execute(
                          QStringLiteral("UPDATE SeriiFacturi SET Numar_Inceput = 2 WHERE Seria = 'A'"));
                  }),
                  fullRights ? 0 : qint32(err::EngineError));

        if (onPostgres() && !fullRights) {
            // The grant refuses the row a grid writes.
            GridHost host;
            host.grid->setRecordset(company.query(
                QStringLiteral("SELECT Seria, Numar_Inceput FROM SeriiFacturi ORDER BY Seria")));
            host.show();
            host.at(0, 1);
            host.type(QStringLiteral("9"));
            host.key(Qt::Key_Down);
            EXPECT_TRUE(host.log.contains(QStringLiteral("Error 6099"))) << joined(host.log);
        }
    }
    expectNoPasswordShown();
}

TEST_F(UsersWindow, MakingTheSameLoginTwiceReportsTheServersRefusal) {
    createCompanyServer();
    const QString login = uniqueLogin(QStringLiteral("dan"));
    createThroughWindow(login, true);
    ASSERT_EQ(dialogs().lines(), QStringList({"Mesaj | Utilizatorul a fost creat"}));

    dialogs().clear();
    createThroughWindow(login, false);
    ASSERT_EQ(dialogs().records().size(), 1);
    const platform::dialogs::DialogRecord& shown = dialogs().records()[0];
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Eroare la creare user\r\n")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(login)) << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("EROARE"));
    EXPECT_EQ(shown.icon, platform::dialogs::Icon::Critical);
    EXPECT_EQ(registry().find(QLatin1String(login::Frm_Users::Name)), nullptr);
    // The first creation's full rights stand.
    EXPECT_FALSE(openAs(login, QLatin1String(Company)).isReadOnly());
    expectNoPasswordShown();
}

// A login and its rights are made together or not at all: a company database that cannot be opened
// stops the creation and leaves no login, so the same login is made once the database is back.
TEST_F(UsersWindow, ALoginWhoseRightsCannotAllBeGivenIsNotMade) {
    createCompanyServer();
    addCompany(QStringLiteral("RO200"), QStringLiteral("Firma Lipsa SRL"), QStringLiteral("Firma_Lipsa"));
    const QString login = uniqueLogin(QStringLiteral("eva"));
    createThroughWindow(login, true);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(dialogs().texts().value(0).startsWith(QStringLiteral("Eroare la creare user\r\n")))
        << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(registry().find(QLatin1String(login::Frm_Users::Name)), nullptr);

    dialogs().clear();
    open(QLatin1String(platform::db::CommonDatabase))
        .execute(QStringLiteral("DELETE FROM Firme WHERE Cod_Fiscal = 'RO200'"));
    createThroughWindow(login, true);
    EXPECT_EQ(dialogs().lines(), QStringList({"Mesaj | Utilizatorul a fost creat"}));
    EXPECT_FALSE(openAs(login, QLatin1String(Company)).isReadOnly());
}

// The embedded server lets any name in while it has no login: the first login, made by an administrator
// who typed a name that does not exist, gets its rights all the same; afterwards that name is refused, and
// the message names the account that administers the server.
TEST_F(UsersWindow, TheEmbeddedServersFirstLoginMadeUnderATypedNameKeepsItsRights) {
    if (onPostgres())
        GTEST_SKIP() << "a PostgreSQL server refuses a name it does not know from the start";
    createCompanyServer();
    const QString login = uniqueLogin(QStringLiteral("ion"));
    login::Frm_Users* form = openWindow();
    ASSERT_NE(form, nullptr);
    type(form, "Txt_Sa_Pass", AdminPassword); // Txt_SA keeps "sa", which the server does not know
    click(form, "CmdOK_sa");
    ASSERT_TRUE(lowerPartShown(form)) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    type(form, "Txt_User", login);
    type(form, "Txt_Pass", NewPassword);
    type(form, "Txt_RePass", NewPassword);
    click(form, "CmdOk");
    EXPECT_EQ(dialogs().lines(), QStringList({"Mesaj | Utilizatorul a fost creat"}));
    for (const char* database : {platform::db::CommonDatabase, Company, "QO_Etalon"})
        EXPECT_FALSE(openAs(login, QLatin1String(database)).isReadOnly()) << database;

    // Now that a login exists, "sa" is refused, and the message says who administers the server.
    dialogs().clear();
    form = openWindow();
    ASSERT_NE(form, nullptr);
    type(form, "Txt_Sa_Pass", AdminPassword);
    click(form, "CmdOK_sa");
    EXPECT_FALSE(lowerPartShown(form));
    ASSERT_EQ(dialogs().records().size(), 1);
    const QString text = dialogs().texts().value(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Eroare la conectare database 'Master'\r\n")))
        << text.toStdString();
    const QString owner = QFileInfo(serverFolder()).owner();
    ASSERT_FALSE(owner.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nAdministratorul serverului local este contul sistemului "
                                             "de operare")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1Char('"') + owner + QLatin1Char('"'))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Use Windows NT Security"))) << text.toStdString();
    expectNoPasswordShown();
}

} // namespace
} // namespace qo::test
