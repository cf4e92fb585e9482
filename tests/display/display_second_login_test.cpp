// The second start of a fresh installation on a real X display: the login remembers what the first one
// left (the operating-system account, so the companies are listed at once), and the account's tick
// answers the first click.
#include "core/shared_state.h"
#include "core/startup.h"
#include "display/display_support.h"
#include "login/menu_targets.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/fakes.h"
#include "platform/system/instance_lock.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;

namespace {

using platform::forms::registry;

class DisplaySecondLogin : public test::DisplayTest {
protected:
    void setUpWindows() override { login::registerMainWindowForms(); }

    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }
    // The program as a start leaves it: every window closed, the shared state gone.
    static void endProgram() {
        registry().discardAll();
        QApplication::processEvents();
        core::resetShared();
    }
};

TEST_F(DisplaySecondLogin, TheSecondStartRemembersTheAccountAndTheTickTakesOneClick) {
    shipImages(
        {{QStringLiteral("RO123"), QStringLiteral("Firma Afisaj SRL"), QStringLiteral("Firma_Afisaj")}});

    // First start: installation, then the first login with the account the installation leaves ticked.
    {
        platform::system::InstanceLock lock;
        ASSERT_EQ(core::Main(lock), core::StartupResult::Started);
        auto* configuration = shown("Frm_Configurare");
        ASSERT_NE(configuration, nullptr);
        click(configuration->findControl(QStringLiteral("CmdInstallData")));
        auto* login = shown("Frm_Selectie_Firma");
        ASSERT_NE(login, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        // A user's click reaches the window once it is active; the test's made-up click waits as long.
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        platform::forms::RunGuard::forgetInput(); // the test's made-up input times start afresh
        dialogs().clear();
        click(login->findControl(QStringLiteral("CmdOK")));
        ASSERT_NE(shown("Frm_Meniu_Principal"), nullptr)
            << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        endProgram();
    }

    // Second start: straight to the login, the account ticked and the company listed, nothing asked.
    platform::system::InstanceLock lock;
    ASSERT_EQ(core::Main(lock), core::StartupResult::Started);
    auto* login = shown("Frm_Selectie_Firma");
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(login));
    auto* account = login->control<QCheckBox>(QStringLiteral("WinNTSecurity"));
    auto* user = login->control<QLineEdit>(QStringLiteral("TxtUserName"));
    auto* companies = login->control<platform::grid::MultiColumnCombo>(QStringLiteral("Cmb_Firma"));
    EXPECT_TRUE(account->isChecked());
    EXPECT_FALSE(user->isEnabled());
    EXPECT_EQ(login->focusWidget(), companies);
    EXPECT_EQ(companies->text(), QStringLiteral("Firma Afisaj SRL"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    // One click clears the tick and one click sets it again, whatever the list asked in between.
    platform::forms::RunGuard::forgetInput();
    click(account);
    EXPECT_FALSE(account->isChecked());
    EXPECT_EQ(login->focusWidget(), user);
    click(companies);
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("EROARE | Parola  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | User Name  -  Obligatoriu de completat !")}));
    dialogs().clear();
    click(account);
    EXPECT_TRUE(account->isChecked());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    click(companies);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(companies->text(), QStringLiteral("Firma Afisaj SRL"));
    click(login->findControl(QStringLiteral("CmdOK")));
    EXPECT_NE(shown("Frm_Meniu_Principal"), nullptr);
    EXPECT_EQ(core::shared().Company_Name, QStringLiteral("Firma Afisaj SRL"));
}

} // namespace
