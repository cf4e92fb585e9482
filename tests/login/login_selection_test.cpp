/*
 * Checks the company selection window: how the work area turns into extra space, how the company
 * list is filled, and what confirming a choice does. The window tests prepare core::shared() and
 * the Firme table, load the window through the form registry and then drive it mainly by focus and
 * keys, because entering the company list is what logs in. With the operating-system account that
 * happens as the window opens, so the data has to be in place before it is loaded. The results are
 * read from the recorded dialogs, the names of the loaded windows and the shared state.
 */
#include "login_support.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/fakes.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;
using qo::login::screenMetrics;

namespace {

TEST(LoginScreenMetrics, OnlyTheHeightDecidesTheExtraSpace) {
    struct Case {
        int height, width;
        int extraHeight, extraWidth;
    };
    // Up to a height of 9200 both extras are 0, even with a width of 16000. Above it they are the
    // differences from 9000 and 12000: 9201 gives 201, and a width of 11520 gives -480, which is
    // not raised to 0.
    const Case cases[] = {
        {9200, 16000, 0, 0},
        {9201, 16000, 201, 4000},
        {9600, 11520, 600, -480},
        {40000, 50000, 32767 - 9000, 32767 - 12000}, // the work area is capped at 32767 twips
    };
    for (const Case& c : cases) {
        // QRect takes the width before the height, the reverse of the order in Case.
        const auto m = screenMetrics(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(m.extraHeight, c.extraHeight) << c.height;
        EXPECT_EQ(m.extraWidth, c.extraWidth) << c.height;
    }
}

class LoginSelection : public test::LoginTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the shared state and would wipe the names
        // written below.
        LoginTest::SetUp();
        createDatabases();
        core::SharedState& s = core::shared();
        s.Server_Name = serverName();
        s.Common_Database_Name = QStringLiteral("Rizor_Udirorore");
    }

    platform::forms::Form* showLogin() { return showForm("Frm_Selectie_Firma"); }
    QLineEdit* box(platform::forms::Form* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
    platform::grid::MultiColumnCombo* companies(platform::forms::Form* f) {
        return f->control<platform::grid::MultiColumnCombo>(QStringLiteral("Cmb_Firma"));
    }
    // Takes the first column of each row in list order. An empty result means no rows, no list yet
    // or no combo, without telling them apart.
    QStringList listed(platform::forms::Form* f) {
        QStringList names;
        auto* combo = companies(f);
        if (combo && combo->list())
            for (qsizetype i = 0; i < combo->list()->recordCount(); ++i)
                names << combo->list()->rowAt(i).value(0).toString();
        return names;
    }

    // A login with every right on the two databases.
    QString makeLogin(const QString& password) {
        const QString login = uniqueLogin(QStringLiteral("ana"));
        server::Server s = server();
        s.createLogin(login, password);
        for (const char* db : {"Rizor_Udirorore", Company}) {
            s.grantAccess(QLatin1String(db), login);
            s.addRoleMember(QLatin1String(db), QStringLiteral("db_owner"), login);
        }
        return login;
    }

    // Typing the password and pressing Enter moves into the company list, which logs in.
    void enterPassword(platform::forms::Form* f, const QString& password) {
        box(f, "TxtPassword")->setText(password);
        // The box must hold the focus before Return is pressed, or there would be no move from it
        // into the list. The events are then processed again so that whatever the window queued
        // has run before the caller checks.
        box(f, "TxtPassword")->setFocus();
        QApplication::processEvents();
        QTest::keyClick(box(f, "TxtPassword"), Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(LoginSelection, WrongPasswordIsReportedOnceAndTheCorrectedOneListsCompaniesByName) {
    // Zeta goes in first, so a list in insertion order would fail the check on names below.
    addCompany(QStringLiteral("RO2"), QStringLiteral("Zeta SRL"), QLatin1String(Company));
    addCompany(QStringLiteral("RO1"), QStringLiteral("Alfa SA"), QLatin1String(Company));
    // A quote and a semicolon, so the password also tests the escaping on its way to the server.
    const QString password = QStringLiteral("p'a;ss");
    const QString login = makeLogin(password);

    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), box(f, "TxtUserName"));
    box(f, "TxtUserName")->setText(login);
    enterPassword(f, QStringLiteral("gresita"));
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("MESAJ | Utilizator sau parola este gresita")});
    EXPECT_TRUE(listed(f).isEmpty());
    // After a refused login the connection may be absent or closed; both are accepted, an open one
    // is not.
    ASSERT_TRUE(core::shared().Common_Connection == nullptr || !core::shared().Common_Connection->isOpen());
    // The message box closing hands the focus back to the list without logging in again: nothing the
    // window queued may bring a second message within this bounded wait.
    EXPECT_TRUE(test::staysFalseFor(50, [this] { return dialogs().records().size() > 1; }));
    EXPECT_EQ(dialogs().records().size(), 1);

    enterPassword(f, password);
    // Still the one message from the wrong password: the corrected login adds none.
    EXPECT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("Alfa SA"), QStringLiteral("Zeta SRL")}));
    EXPECT_EQ(core::shared().Login_User_Name, login);
    // The first company listed becomes the current one without a choice by the user.
    EXPECT_EQ(core::shared().Company_Name, QStringLiteral("Alfa SA"));
    // The descriptor stays in the shared state after the login, so its printable form must not
    // give the password away.
    EXPECT_FALSE(core::shared().Common_Connection_Descriptor.describe().contains(password));
}

TEST_F(LoginSelection, BlankLoginShowsBothMessagesAndOpensNothing) {
    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    enterPassword(f, QString());
    // Both empty boxes are reported in one attempt, the password first, and the focus ends on the
    // user name, where the user has to start again.
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("EROARE | Parola  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | User Name  -  Obligatoriu de completat !")}));
    EXPECT_EQ(QApplication::focusWidget(), box(f, "TxtUserName"));
    // The boxes are checked before connecting, so there is no connection object at all, not just a
    // closed one.
    EXPECT_EQ(core::shared().Common_Connection, nullptr);
}

TEST_F(LoginSelection, OperatingSystemAccountListsAtOnceAndConfirmingOpensTheMainWindow) {
    // Optional columns left Null or empty take the record's defaults.
    addCompany(QStringLiteral("RO7"), QStringLiteral("Zeta SRL"), QLatin1String(Company));
    // These two columns are emptied, while other optional ones were left out by addCompany, so
    // both kinds of missing value are covered.
    open(QLatin1String(platform::db::CommonDatabase))
        .execute(
            QStringLiteral("UPDATE Firme SET Oras_Firma = '', Email_Firma = '' WHERE Cod_Fiscal = 'RO7'"));
    core::SharedState& s = core::shared();
    s.Use_Windows_Authentication = true;
    // Zero means the key was created. The test stops otherwise, because the user name written next
    // is expected back from the settings.
    ASSERT_EQ(core::Registry_Create_Key(core::settings_catalog::keys::Product.toString(),
                                        core::Registry_Root(QStringLiteral("HKEY_LOCAL_MACHINE"))),
              0);
    core::writeSetting(core::settings_catalog::UserName, QStringLiteral("ion"));

    // The main window is open already (the login came from its menu): it is not loaded again.
    auto& forms = platform::forms::registry();
    forms.show(forms.load(QLatin1String(login::MainWindowForm)));
    // Cleared after the window is loaded, so a Load entry found later could come only from the
    // login.
    platform::forms::stubLog().clear();

    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(box(f, "TxtUserName")->isEnabled());
    EXPECT_EQ(box(f, "TxtUserName")->text(), QStringLiteral("ion"));
    // The combo may hand its focus to a proxy, and then the proxy is the widget that reports it.
    EXPECT_EQ(QApplication::focusWidget(),
              companies(f)->focusProxy() ? companies(f)->focusProxy() : companies(f));
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("Zeta SRL")});
    // The stored name "ion" fills the box, but the session runs under the account's own name,
    // "utilizator", which the main window shows as well.
    EXPECT_EQ(s.Login_User_Name, QStringLiteral("utilizator"));

    companies(f)->setText(QStringLiteral("Zeta SRL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // leaves the list for OK
    // Leaving the list copies the database and fiscal code of the chosen row into these boxes.
    EXPECT_EQ(box(f, "TxtDBName")->text(), QLatin1String(Company));
    EXPECT_EQ(box(f, "TxtCF")->text(), QStringLiteral("RO7"));
    f->control<QPushButton>(QStringLiteral("CmdOK"))->click();
    QApplication::processEvents();

    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    // One name in the list also proves that the selection window was unloaded.
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Meniu_Principal")});
    EXPECT_FALSE(platform::forms::stubLog().contains(QStringLiteral("Frm_Meniu_Principal:Load")));
    auto* main =
        platform::forms::registry().find<test::MainWindowDouble>(QStringLiteral("Frm_Meniu_Principal"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->caption("Label1"), QStringLiteral("Server Name: ") + serverName());
    EXPECT_EQ(main->caption("Label2"), QStringLiteral("Firma selectata: Zeta SRL"));
    EXPECT_EQ(main->caption("Label3"), QStringLiteral("User Name: utilizator"));
    ASSERT_TRUE(s.Company_Connection && s.Company_Connection->isOpen());
    EXPECT_EQ(s.Company_Database_Name, QLatin1String(Company));
    EXPECT_EQ(s.Company_Fiscal_Code, QStringLiteral("RO7"));
    // From here to the statistical value come the defaults that stand in for the empty columns of
    // RO7.
    EXPECT_EQ(s.Company_Town, QStringLiteral("x"));
    EXPECT_EQ(s.Company_County, QStringLiteral("x"));
    EXPECT_EQ(s.Company_Intrastat_Person, QStringLiteral("X X"));
    EXPECT_EQ(s.Company_Person_Function, QStringLiteral("Director"));
    EXPECT_EQ(s.Company_Email, QLatin1String(login::PlaceholderEmail));
    EXPECT_EQ(s.Company_Declares_Statistical_Value, 0);
    // Confirming must not overwrite the stored name with the account's.
    EXPECT_EQ(core::readSetting(core::settings_catalog::UserName).toString(), QStringLiteral("ion"));
}

TEST_F(LoginSelection, OutsideTheNtFamilyTheAccountBoxIsHiddenAndCleared) {
    // Set before the window is loaded, since the account box is already hidden when it first
    // appears.
    system().os->platformId = 1;
    // Turned on although the box will be hidden: the window has to clear it and ask for a typed
    // login, otherwise it would connect while opening.
    core::shared().Use_Windows_Authentication = true;
    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    auto* account = f->control<QCheckBox>(QStringLiteral("WinNTSecurity"));
    EXPECT_FALSE(account->isVisibleTo(f));
    EXPECT_FALSE(account->isChecked());
    EXPECT_TRUE(box(f, "TxtUserName")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box(f, "TxtUserName"));
    EXPECT_EQ(core::shared().Common_Connection, nullptr);
}

TEST_F(LoginSelection, OnlyTheTemplateRowListsNothingAndConfirmingStops) {
    core::shared().Use_Windows_Authentication = true;
    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    // No company was added, and the template's row in Firme is not listed.
    EXPECT_TRUE(listed(f).isEmpty());
    f->control<QPushButton>(QStringLiteral("CmdOK"))->click();
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Nume firma  -  Obligatoriu de completat !")});
    // The window stays open after the message, so the user can still choose.
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Selectie_Firma")});
}

TEST_F(LoginSelection, FailuresLeadToTheGuideWhenListingAndToTheConfigurationWhenConfirming) {
    // A company whose database is not on the server: listing works, confirming fails.
    addCompany(QStringLiteral("RO9"), QStringLiteral("Fara Baza"), QStringLiteral("Lipsa_Baza"));
    core::shared().Use_Windows_Authentication = true;
    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    companies(f)->setText(QStringLiteral("Fara Baza"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    f->control<QPushButton>(QStringLiteral("CmdOK"))->click();
    QApplication::processEvents();
    ASSERT_EQ(dialogs().records().size(), 1);
    // The message starts with the error number on a line of its own, followed by the text.
    EXPECT_TRUE(
        dialogs().records()[0].text.startsWith(QString::number(err::Unreachable) + QStringLiteral("\r\n")));
    EXPECT_FALSE(dialogs().records()[0].givenTitle.has_value());
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Configurare")});
    // The database name is stored before the connection is tried, so it keeps the missing
    // database's name after the failure.
    EXPECT_EQ(core::shared().Company_Database_Name, QStringLiteral("Lipsa_Baza"));

    // The list itself cannot be read: the installation guide follows.
    platform::forms::registry().discardAll();
    dialogs().clear();
    core::shared().Server_Name =
        onPostgres() ? QStringLiteral("127.0.0.1:1") : serverFolder() + QStringLiteral("/nu");
    // On PostgreSQL the failure is reached through a typed login, so the boxes are filled in
    // below; elsewhere the window already lists, and fails, while opening.
    core::shared().Use_Windows_Authentication = onPostgres() ? false : true;
    auto* again = showLogin();
    ASSERT_NE(again, nullptr);
    if (onPostgres()) {
        box(again, "TxtUserName")->setText(QStringLiteral("ana"));
        enterPassword(again, QStringLiteral("x"));
    }
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(
        dialogs().records()[0].text.startsWith(QString::number(err::Unreachable) + QStringLiteral("\r\n")));
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Instructiuni_MSSQL")});
}

TEST_F(LoginSelection, AUserNameTheSettingsCannotKeepIsReportedAndTheLoginGoesOn) {
    // A newer version of the program wrote the settings: they are read, never rewritten.
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The product key is present but holds no user name. Each backslash is escaped twice, once for
    // C++ and once for JSON, so the four typed here are one in the key.
    file.write("{\"version\": 2, \"keys\": {\"HKEY_LOCAL_MACHINE\\\\Software\\\\TARVENT\\\\Quorendo\": {}}}");
    // Closing writes out the buffered bytes before the window reads the settings.
    file.close();
    addCompany(QStringLiteral("RO7"), QStringLiteral("Zeta SRL"), QLatin1String(Company));
    core::shared().Use_Windows_Authentication = true;
    auto* f = showLogin();
    ASSERT_NE(f, nullptr);
    companies(f)->setText(QStringLiteral("Zeta SRL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    f->control<QPushButton>(QStringLiteral("CmdOK"))->click();
    QApplication::processEvents();

    // Failing to keep the user name costs one message and nothing else: the main window opens and
    // the company is set as usual.
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(dialogs().records()[0].text.startsWith(QStringLiteral("75\r\n")));
    EXPECT_TRUE(dialogs().records()[0].text.contains(QStringLiteral("newer version")));
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Meniu_Principal")});
    EXPECT_EQ(core::shared().Company_Fiscal_Code, QStringLiteral("RO7"));
    // The name was not stored, so reading it back gives an invalid value.
    EXPECT_FALSE(core::readSetting(core::settings_catalog::UserName).isValid());
}

} // namespace
