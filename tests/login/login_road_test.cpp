/*
 * Walks through the login windows as a user would, with clicks and key presses, from a server name
 * that does not answer to the open main window. Each step leaves its result in core::shared() or
 * on the server and the next window starts from it, so the steps cannot change places. After a
 * press that changes the window, the test asks the form registry which one is loaded now, and the
 * recorded dialogs tell which steps gave a message.
 */
#include "login_support.h"

#include "platform/grid/multi_column_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;

namespace {

class LoginRoad : public test::LoginTest {
protected:
    // Null when no window or more than one is loaded, so a check on the result also proves that
    // the previous window was unloaded.
    platform::forms::Form* current() const {
        const auto forms = platform::forms::registry().loaded();
        return forms.size() == 1 ? forms.front() : nullptr;
    }
    // The click may replace the window, so after such a press callers ask for current() again
    // instead of using f.
    static void press(platform::forms::Form* f, const char* button) {
        f->control<QPushButton>(QLatin1String(button))->click();
        QApplication::processEvents();
    }
    static QLineEdit* box(platform::forms::Form* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
};

// From a mistyped server name to the main window: configure the server, be sent through the guide to the
// installation, install, then log in with a role of the server.
TEST_F(LoginRoad, ConfigureInstallAndLogInWithARole) {
    shipImages({{QStringLiteral("RO1"), QStringLiteral("Alfa SA"), QStringLiteral("Alfa_Db")}});
    core::SharedState& s = core::shared();
    // No server answers at either address, so the configuration window opens with one error
    // message.
    s.Server_Name = onPostgres() ? QStringLiteral("127.0.0.1:1") : serverFolder() + QStringLiteral("/nu");
    s.Common_Database_Name = QStringLiteral("Rizor_Udirorore");
    s.Use_Windows_Authentication = true;

    auto* f = showForm("Frm_Configurare");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dialogs().records().size(), 1); // the engine is not there
    f->control<QComboBox>(QStringLiteral("TxtServerName"))->setEditText(serverName());
    press(f, "CmdConfigurare");
    // CmdConfigurare alone puts the typed name into the shared state, before CmdOk moves on.
    EXPECT_EQ(s.Server_Name, serverName());
    press(f, "CmdOk");

    // Nothing is installed yet: the list cannot be read, the guide follows, then the configuration again.
    ASSERT_NE(current(), nullptr);
    ASSERT_EQ(current()->objectName(), QStringLiteral("Frm_Instructiuni_MSSQL"));
    // The count is cumulative: one message from opening the configuration window and one from the
    // list that could not be read.
    EXPECT_EQ(dialogs().records().size(), 2);
    press(current(), "CmdContinuare");
    ASSERT_EQ(current()->objectName(), QStringLiteral("Frm_Configurare"));
    dialogs().clear();
    press(current(), "CmdInstallData");
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Copiere Terminata"));

    // The administrator gives a role its rights (the logins window's work).
    const QString role = uniqueLogin(QStringLiteral("ana"));
    // The quote and the semicolon would break a statement or connection string that took the
    // password in unescaped.
    const QString password = QStringLiteral("Parola'1;");
    server::Server srv = server();
    srv.createLogin(role, password);
    // The role needs both databases: the common one to list the companies and Alfa_Db to open the
    // chosen one.
    for (const char* db : {"Rizor_Udirorore", "Alfa_Db"}) {
        srv.grantAccess(QLatin1String(db), role);
        srv.addRoleMember(QLatin1String(db), QStringLiteral("db_owner"), role);
    }

    auto* login = current();
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->objectName(), QStringLiteral("Frm_Selectie_Firma"));
    dialogs().clear();
    // Switches from the operating-system account to a typed login, which hands the focus to the
    // user name.
    login->control<QCheckBox>(QStringLiteral("WinNTSecurity"))->click();
    EXPECT_EQ(QApplication::focusWidget(), box(login, "TxtUserName"));
    box(login, "TxtUserName")->setText(role);
    QTest::keyClick(box(login, "TxtUserName"), Qt::Key_Return);
    box(login, "TxtPassword")->setText(password);
    // Return moves the focus on into the company list, and entering the list is what logs in and
    // fills it.
    QTest::keyClick(box(login, "TxtPassword"), Qt::Key_Return);
    auto* combo = login->control<platform::grid::MultiColumnCombo>(QStringLiteral("Cmb_Firma"));
    ASSERT_TRUE(combo->list());
    // Firme also holds the template's row, which is not offered as a company.
    EXPECT_EQ(combo->list()->recordCount(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("Alfa SA"));
    // The key goes to whichever widget has the focus, as the combo may pass its focus to an inner
    // one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    press(login, "CmdOK");

    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->objectName(), QStringLiteral("Frm_Meniu_Principal"));
    EXPECT_EQ(s.Login_User_Name, role);
    EXPECT_EQ(s.Company_Database_Name, QStringLiteral("Alfa_Db"));
    ASSERT_TRUE(s.Company_Connection && s.Company_Connection->isOpen());
    // The query runs on the company connection but names the common database's table, so it proves
    // that one connection reaches both.
    EXPECT_EQ(s.Company_Connection
                  ->query(QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"),
                          {QStringLiteral("RO1")})
                  ->value(0)
                  .toString(),
              QStringLiteral("Alfa SA"));
}

} // namespace
