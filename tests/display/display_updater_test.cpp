// The updater's window on a real X display, with or without a window manager: audited as it opens and
// once an update has run and only the exit button is offered.
#include "display/display_support.h"
#include "updater/frm_update.h"

#include <QCheckBox>
#include <QDir>

using namespace qo;

namespace {

using platform::forms::registry;

class DisplayUpdater : public test::DisplayTest {
protected:
    void setUpWindows() override { updater::registerUpdaterForms(); }
};

TEST_F(DisplayUpdater, UpdaterWindowReadyAndDone) {
    auto* form = registry().load<updater::Frm_Update>(QLatin1String(updater::UpdaterWindowName));
    ASSERT_NE(form, nullptr);
    const QString package = programFolder() + QStringLiteral("/pachet");
    QDir().mkpath(package);
    form->setPackageFolder(package);
    registry().show(form);
    ASSERT_TRUE(test::waitExposed(form));
    expectClean(form, {QSize(10320, 4260)});

    form->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    click(form, "CmdUpdate");
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("LOCAL - Actualizare Terminata")});
    ASSERT_TRUE(form->findControl(QStringLiteral("CmdIesire"))->isVisible());
    expectClean(form, {QSize(10320, 4260)});
    click(form, "CmdIesire");
    EXPECT_EQ(registry().find(QLatin1String(updater::UpdaterWindowName)), nullptr);
}

} // namespace
