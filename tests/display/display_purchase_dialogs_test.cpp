// The two redistribution dialogs on a real X display, with or without a window manager, each over a
// window standing in for its opener: the net-mass dialog modal over an editor, the additional-cost
// dialog modeless beside a register. Both are audited as the user sees them.
#include "display/display_support.h"
#include "documents/document_sources.h"
#include "documents/frm_calculeazavaluta.h"
#include "documents/frm_redistribuire.h"
#include "purchases/purchase_forms.h"

#include <QTimer>

using namespace qo;

namespace {

using platform::forms::registry;

// Supplies the document key that the net-mass dialog's opener has to offer, as texts with the day
// first.
class EditorOnDisplay : public platform::forms::Form, public documents::OpenDocumentKey {
public:
    QString documentNumberText() const override { return QStringLiteral("A-1"); }
    QString documentDateText() const override { return QStringLiteral("05.02.2024"); }
    QString receptionDateText() const override { return QStringLiteral("07.02.2024"); }
    QString partnerCodeText() const override { return QStringLiteral("S1"); }
};

// Names the same document as the editor above, A-1 of 5 February 2024 from S1, but with real dates
// and as the current row of a purchase register.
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

class DisplayPurchaseDialogs : public test::DisplayTest {
protected:
    void setUpWindows() override {
        purchases::registerPurchaseForms();
        // The two forms take the names under which the tests load their openers, so load() returns
        // them.
        registry().registerForm<EditorOnDisplay>(QStringLiteral("Frm_INTRARI"));
        registry().registerForm<RegisterOnDisplay>(QStringLiteral("Frm_Lista_Intrari"));
        // The databases must exist before the connections to them are opened.
        createDatabases();
        useDefaultSettings();
        openCommonDatabase();
        openCompanyDatabase();
    }
};

TEST_F(DisplayPurchaseDialogs, NetMassDialogOverItsEditor) {
    auto* editor = registry().load(QStringLiteral("Frm_INTRARI"));
    ASSERT_NE(editor, nullptr);
    registry().show(editor);
    bool audited = false;
    // Queued before the dialog opens because openNetMassDialog() does not return while the modal
    // dialog is up; the timer fires inside that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = registry().find(QLatin1String(documents::Frm_Redistribuire::Name));
        ASSERT_NE(dialog, nullptr);
        expectClean(dialog, {QSize(4680, 3465)});
        audited = true;
        // Closes the dialog, which ends the modal loop and lets the call below return.
        registry().unload(dialog);
    });
    documents::openNetMassDialog(*editor, true);
    // Fails if the timer never got as far as the audit, which would otherwise pass unnoticed.
    EXPECT_TRUE(audited);
    registry().unload(editor);
}

TEST_F(DisplayPurchaseDialogs, AdditionalCostDialogBesideItsRegister) {
    auto* list = registry().load(QStringLiteral("Frm_Lista_Intrari"));
    ASSERT_NE(list, nullptr);
    registry().show(list);
    // Modeless, so it returns with the dialog still open and the test can audit it directly.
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
