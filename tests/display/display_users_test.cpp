// The logins window on a real X display, with or without a window manager: audited as the user sees it
// once the administrator has connected and every box is shown.
#include "display/display_support.h"
#include "login/administration_forms.h"
#include "login/frm_users.h"
#include "server/login_procedures.h"

#include <QCheckBox>
#include <QPushButton>

using namespace qo;

namespace {

using platform::forms::registry;

class DisplayUsers : public test::DisplayTest {
protected:
    void setUpWindows() override {
        login::registerAdministrationForms();
        server::registerLoginProcedures();
    }
};

TEST_F(DisplayUsers, LoginsWindowWithEveryBoxShown) {
    createDatabases();
    core::shared().Server_Name = serverName();
    auto* form = showForm(login::Frm_Users::Name);
    ASSERT_NE(form, nullptr);
    form->control<QCheckBox>(QStringLiteral("UseWinNT"))->setChecked(true);
    auto* connect = form->control<QPushButton>(QStringLiteral("CmdOK_sa"));
    ASSERT_NE(connect, nullptr);
    QTest::mouseClick(connect, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(form->findControl(QStringLiteral("CmdOk"))->isVisible());

    expectClean(form, {QSize(4815, 3945)});
    registry().unload(form);
}

} // namespace
