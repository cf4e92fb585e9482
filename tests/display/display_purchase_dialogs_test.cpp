// The two redistribution dialogs on a real X display, with or without a window manager, each over a
// window standing in for its opener: the net-mass dialog modal over an editor, the additional-cost
// dialog modeless beside a register. Both are audited as the user sees them.
#include "core/default_settings.h"
#include "core/settings_readers.h"
#include "documents/document_sources.h"
#include "documents/frm_calculeazavaluta.h"
#include "documents/frm_redistribuire.h"
#include "login/login_support.h"
#include "purchases/purchase_forms.h"
#include "support/window_audit.h"

#include <QTimer>

using namespace qo;

namespace {

using platform::forms::registry;

class EditorOnDisplay : public platform::forms::Form, public documents::OpenDocumentKey {
public:
    QString documentNumberText() const override { return QStringLiteral("A-1"); }
    QString documentDateText() const override { return QStringLiteral("05.02.2024"); }
    QString receptionDateText() const override { return QStringLiteral("07.02.2024"); }
    QString partnerCodeText() const override { return QStringLiteral("S1"); }
};

class RegisterOnDisplay : public platform::forms::Form, public documents::RegisterCurrentRow {
public:
    bool isPurchaseRegister() const override { return true; }
    std::optional<documents::RegisterRow> currentRegisterRow() const override {
        return documents::RegisterRow{
            {QStringLiteral("A-1"), QDate(2024, 2, 5), QDate(2024, 2, 7), QStringLiteral("S1")},
            false,
            QStringLiteral("DAP")};
    }
};

class DisplayPurchaseDialogs : public test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display";
        purchases::registerPurchaseForms();
        registry().registerForm<EditorOnDisplay>(QStringLiteral("Frm_INTRARI"));
        registry().registerForm<RegisterOnDisplay>(QStringLiteral("Frm_Lista_Intrari"));
        createDatabases();
        core::Write_Default_Settings();
        core::Read_Color_Settings();
        auto& s = core::shared();
        s.Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
    }
    static void expectClean(QWidget* window, const test::WindowDesign& design) {
        const QStringList faults = test::auditWindow(window, design);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(DisplayPurchaseDialogs, NetMassDialogOverItsEditor) {
    auto* editor = registry().load(QStringLiteral("Frm_INTRARI"));
    ASSERT_NE(editor, nullptr);
    registry().show(editor);
    bool audited = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = registry().find(QLatin1String(documents::Frm_Redistribuire::Name));
        ASSERT_NE(dialog, nullptr);
        expectClean(dialog, {QSize(4680, 3465)});
        audited = true;
        registry().unload(dialog);
    });
    documents::openNetMassDialog(*editor, true);
    EXPECT_TRUE(audited);
    registry().unload(editor);
}

TEST_F(DisplayPurchaseDialogs, AdditionalCostDialogBesideItsRegister) {
    auto* list = registry().load(QStringLiteral("Frm_Lista_Intrari"));
    ASSERT_NE(list, nullptr);
    registry().show(list);
    documents::openCostSpreadDialog(*list);
    auto* dialog = registry().find(QLatin1String(documents::Frm_CalculeazaValuta::Name));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    expectClean(dialog, {QSize(4815, 5190)});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(dialog);
    registry().unload(list);
}

} // namespace
