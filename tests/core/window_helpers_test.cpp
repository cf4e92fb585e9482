// Closing the other windows, selecting a field's text, and the check-box buttons.
#include "core/window_helpers.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/ui/colors.h"
#include "support/fixture.h"
#include "support/window_wait.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace qo::core;
using namespace qo::platform::forms;

namespace {

// Gives the tests a registry in which every window name they load is backed by a stub form, so
// closing and modal behaviour can be watched without real windows. The stubs write their handlers
// to stubLog(), which the tests read as lines such as "Frm_Intrari:Unload".
class WindowHelpers : public qo::test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The log is shared by all the tests, so lines left by an earlier one must go before any
        // expectation reads it.
        stubLog().clear();
        for (const char* name :
             {"Frm_Meniu_Principal", "Frm_Lista_Intrari", "Frm_Intrari", "Frm_Nomenclator", "Frm_Modal"})
            registerStubForm(QString::fromLatin1(name));
    }
    void TearDown() override {
        // Windows a test leaves loaded are dropped here, before the base fixture ends, so they
        // can't be counted in the next test's loadedNames().
        qo::test::discardWindows();
        Fixture::TearDown();
    }

    // Names come in the order the registry lists its windows. The tests compare whole lists, so a
    // window out of order fails just as a missing one does.
    QStringList loadedNames() const {
        QStringList names;
        for (Form* f : registry().loaded())
            names << f->objectName();
        return names;
    }
};

QColor fore(const QAbstractButton& b) {
    return b.palette().color(QPalette::ButtonText);
}
QColor back(const QAbstractButton& b) {
    return b.palette().color(QPalette::Button);
}
// The two colours of a check button: light cyan behind black text at rest, exchanged while the
// pointer is over it.
const QColor LightCyan(192, 255, 255);
const QColor Black(0, 0, 0);

} // namespace

TEST_F(WindowHelpers, CloseFormsExceptKeepsOnlyTheNamedWindows) {
    struct Case {
        const char* first;
        const char* second;
        // Written in the registered spelling, in load order, even where the argument differs in
        // case: "frm_lista_intrari" must keep "Frm_Lista_Intrari".
        QStringList kept;
    };
    // "d", "x" and "y" match no window. They stand for an unused argument, and the last case shows
    // that with no match at all every window closes.
    const Case cases[] = {
        {"Frm_Meniu_Principal", "d", {QStringLiteral("Frm_Meniu_Principal")}},
        {"FRM_MENIU_PRINCIPAL", "d", {QStringLiteral("Frm_Meniu_Principal")}},
        {"Frm_Meniu_Principal",
         "frm_lista_intrari",
         {QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("Frm_Lista_Intrari")}},
        {"x", "y", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + std::string(" ") + c.second);
        for (const char* name :
             {"Frm_Meniu_Principal", "Frm_Lista_Intrari", "Frm_Intrari", "Frm_Nomenclator"})
            registry().load(QString::fromLatin1(name));
        // Loading may log lines of its own. Clearing here means that the Unload lines checked
        // below come from the closing call.
        stubLog().clear();
        EXPECT_TRUE(Close_Forms_Except(QString::fromLatin1(c.first), QString::fromLatin1(c.second)));
        EXPECT_EQ(loadedNames(), c.kept);
        // Each window closed ran its handlers before the call returned.
        EXPECT_TRUE(stubLog().contains(QStringLiteral("Frm_Intrari:Unload")));
        EXPECT_TRUE(stubLog().contains(QStringLiteral("Frm_Nomenclator:Unload")));
        // The windows kept by this case are dropped, so the next one starts from an empty
        // registry.
        registry().discardAll();
    }
}

TEST_F(WindowHelpers, CloseFormsExceptLeavesARefusingWindowOpenAndGoesOn) {
    registry().load(QStringLiteral("Frm_Meniu_Principal"));
    // The refusing window is loaded between the other two, so a loop that stopped at the first
    // refusal would leave Frm_Nomenclator open and fail the list below.
    auto* refusing = qobject_cast<StubForm*>(registry().load(QStringLiteral("Frm_Intrari")));
    refusing->setRefuseUnload(true);
    registry().load(QStringLiteral("Frm_Nomenclator"));
    // The caller learns that a window is left.
    EXPECT_FALSE(Close_Forms_Except(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d")));
    EXPECT_EQ(loadedNames(),
              (QStringList{QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("Frm_Intrari")}));
    // A refusing window that is kept anyway is no obstacle.
    EXPECT_TRUE(Close_Forms_Except(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("FRM_INTRARI")));
}

TEST_F(WindowHelpers, SelectAllTextSelectsTheWholeValue) {
    QLineEdit line(QStringLiteral("12,50"));
    QLineEdit empty;
    QComboBox combo;
    // Without this the combo box has no line edit: the text set below would be lost and lineEdit()
    // would return null.
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("RO123"));
    QPlainTextEdit plain(QStringLiteral("rand 1\nrand 2"));
    QSpinBox spin;
    spin.setValue(42);
    QLabel label(QStringLiteral("eticheta"));

    Select_All_Text(&line);
    Select_All_Text(&empty);
    Select_All_Text(&combo);
    Select_All_Text(&plain);
    Select_All_Text(&spin);
    Select_All_Text(&label); // no text selection: ignored
    Select_All_Text(nullptr);

    EXPECT_EQ(line.selectedText(), QStringLiteral("12,50"));
    EXPECT_FALSE(empty.hasSelectedText());
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("RO123"));
    // A Qt text cursor gives the break between two paragraphs as U+2029, not "\n", so the expected
    // text differs from the one put in.
    EXPECT_EQ(plain.textCursor().selectedText(), QStringLiteral("rand 1\u2029rand 2"));
    // The spin box keeps its editor protected, so the test reaches it as a child object.
    EXPECT_EQ(spin.findChild<QLineEdit*>()->selectedText(), QStringLiteral("42"));
}

TEST_F(WindowHelpers, ButtonHoverFollowsThePointer) {
    QPushButton button;
    Make_Check_Button(&button, [] {});
    // The size fixes the edges used by the steps: x runs from 0 to 80 and y from 0 to 30.
    button.resize(80, 30);
    struct Step {
        float x, y;
        bool inside;
    };
    // The far edges count as inside; just beyond them, or below 0, is outside.
    const Step steps[] = {{10, 10, true},     {80, 30, true}, {80.5f, 10, false}, {40, 30, true},
                          {40, 30.5f, false}, {0, 0, true},   {-0.5f, 5, false},  {5, -1, false}};
    // All steps act on the same button, so each starts from the state the last one left. The first
    // two are both inside and the last two both outside: a repeated call must not exchange the
    // colours again.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        // The colours passed are those of the button at rest. Inside, they are exchanged: at (80,
        // 30) the back is black and the text light cyan, and at (80.5, 10) they are back in place.
        Button_Hover(&button, s.x, s.y, CheckButtonBack, CheckButtonFore);
        EXPECT_EQ(Button_Holds_Hover(&button), s.inside);
        EXPECT_EQ(fore(button), s.inside ? LightCyan : Black);
        EXPECT_EQ(back(button), s.inside ? Black : LightCyan);
    }
}

// The two buttons touch, the first covering x 0 to 79 and the second starting at 80, so the
// pointer passes from one to the other with no gap. Button_Hover isn't called here: the swaps must
// come from what Make_Check_Button connected.
TEST_F(WindowHelpers, PointerMovingStraightOntoAnotherButton) {
    QWidget window;
    // The window owns both buttons and deletes them when it goes out of scope.
    auto* first = new QPushButton(QStringLiteral("Cauta"), &window);
    auto* second = new QPushButton(QStringLiteral("Iesire"), &window);
    Make_Check_Button(first, [] {});
    Make_Check_Button(second, [] {});
    first->setGeometry(0, 0, 80, 30);
    second->setGeometry(80, 0, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(first, QPoint(40, 15));
    EXPECT_TRUE(Button_Holds_Hover(first));
    EXPECT_EQ(back(*first), Black);
    // The first button still sees the move that leaves it (the leave), then the second one swaps.
    QTest::mouseMove(second, QPoint(10, 15));
    EXPECT_FALSE(Button_Holds_Hover(first));
    EXPECT_EQ(back(*first), LightCyan);
    EXPECT_TRUE(Button_Holds_Hover(second));
    EXPECT_EQ(fore(*second), LightCyan);
}

TEST_F(WindowHelpers, ClickRunsAModalActionOnceAndTheButtonComesBackReleased) {
    QPushButton button(QStringLiteral("Cauta"));
    int runs = 0;
    // Starts as true, so the false expected later proves that the action ran and found the button
    // released.
    bool checkedDuringAction = true;
    Make_Check_Button(&button, [&] {
        ++runs;
        checkedDuringAction = button.isChecked();
        Form* modal = registry().load(QStringLiteral("Frm_Modal"));
        // Must be queued before showModal, which holds the action until the form closes. The timer
        // fires inside the modal loop and unloads the form; queued afterwards, it would come too
        // late to end the wait.
        QTimer::singleShot(0, [] { registry().unload(QStringLiteral("Frm_Modal")); });
        registry().showModal(modal);
    });
    Button_Hover(&button, 5, 5, CheckButtonBack, CheckButtonFore); // the pointer is over it
    stubLog().clear();

    button.click(); // a user click: the state goes to pressed and the click is raised
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(checkedDuringAction);
    EXPECT_TRUE(stubLog().contains(QStringLiteral("Frm_Modal:Unload")));
    EXPECT_FALSE(button.isChecked());
    // No pointer move was sent since the hover above, so it is the click itself that drops the
    // hover and puts the resting colours back.
    EXPECT_FALSE(Button_Holds_Hover(&button));
    EXPECT_EQ(fore(button), Black);
    EXPECT_EQ(back(button), LightCyan);

    // A handler reached by code (a keyboard shortcut) finds the button released and acts at once.
    Q_EMIT button.clicked(false);
    // Emitting the signal skips the press and release of click(), yet the action must still run:
    // the count goes from 1 to 2.
    EXPECT_EQ(runs, 2);
}

TEST_F(WindowHelpers, ButtonResetOnAReleasedButtonChangesNothing) {
    QPushButton button;
    Make_Check_Button(&button, [] {});
    Button_Hover(&button, 1, 1, CheckButtonBack, CheckButtonFore);
    // False means there was no pressed state to release. In that case the hover and its exchanged
    // colours must stay, unlike after a real click.
    EXPECT_FALSE(Button_Reset(&button));
    EXPECT_TRUE(Button_Holds_Hover(&button));
    EXPECT_EQ(back(button), Black);
}

TEST_F(WindowHelpers, TheRoutinesWorkOnTheToolkitsActionButton) {
    ActionButton button(QStringLiteral("Cautare"));
    button.resize(80, 30);
    Button_Hover(&button, 5, 5, CheckButtonBack, CheckButtonFore);
    // The button's own highlighted() must agree with the hover set from outside, although
    // Make_Check_Button was not called for it.
    EXPECT_TRUE(button.highlighted());
    EXPECT_EQ(back(button), Black);
    // One past the width of 80, so the pointer counts as having left.
    Button_Hover(&button, 81, 5, CheckButtonBack, CheckButtonFore);
    EXPECT_FALSE(Button_Holds_Hover(&button));
    EXPECT_EQ(fore(button), Black);

    // An action button never stays pressed: a handler that resets first always goes on to act.
    int runs = 0;
    // Button_Reset returns false on a released button, which adds 1. Had it returned true, a
    // handler that gives up after a reset would do nothing and the count would stay 0.
    button.setAction([&] { runs += Button_Reset(&button) ? 0 : 1; });
    button.click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button.isDown());
}
