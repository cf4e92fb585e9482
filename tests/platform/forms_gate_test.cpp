// Validation gate, Enter-as-Tab, GotFocus and select-all, driven by real key and mouse events.
#include "forms_support.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

using namespace qo::platform;
using namespace qo::platform::forms;
using qo::test::FormsTest;

namespace {

// Four text boxes, a combo and a button; TXT_1 refuses to be left empty.
class Editor : public Form {
public:
    // The object names matter here: onLoad and the tests look the controls up by them. The widgets
    // are created in a different order from the one onLoad declares, so a walk that followed
    // creation order would fail the tests.
    Editor() {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"TXT_1", "TXT_2", "TXT_3", "TXT_Off"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            layout->addWidget(e);
        }
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("CMB_Tara"));
        // An editable combo has a line edit inside it, and that child is what receives the focus.
        // focusName() and the select-all checks have to allow for this.
        combo->setEditable(true);
        layout->addWidget(combo);
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("CmdOk"));
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    // The declared order decides where Tab and Enter go. It puts TXT_2 after the combo, although
    // the layout has it second, and it includes the disabled TXT_Off so that skipping it can be
    // tested.
    void onLoad() override {
        control<QLineEdit>(QStringLiteral("TXT_Off"))->setEnabled(false);
        declareControls({"TXT_1", "TXT_3", "TXT_Off", "CMB_Tara", "TXT_2", "CmdOk"});
        // CmdOk is left out on purpose: Enter on the button must press it, not move on.
        setEnterAsTab({"TXT_1", "TXT_2", "TXT_3", "CMB_Tara"});
        setSelectAllOnFocus({"TXT_2", "CMB_Tara"});
        // The lower-case name is deliberate and shows that the lookup ignores case.
        QWidget* first = findControl(QStringLiteral("txt_1"));
        // Setting cancel to true keeps the focus on the box. The counter lets the tests prove that
        // each attempt to leave asks exactly once.
        setValidator(first, [this, first](bool& cancel) {
            ++validations;
            cancel = controlValue(first->objectName()).toString().isEmpty();
        });
        for (const char* name : {"TXT_1", "TXT_2", "CMB_Tara"}) {
            const QString n = QString::fromLatin1(name);
            // The name is captured by value because the handler runs long after this loop variable
            // is gone.
            setGotFocus(findControl(n), [this, n] { gotFocus << n; });
        }
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(QString::fromLatin1(name)); }

    QComboBox* combo;
    QPushButton* ok;
    int clicks = 0;
    int validations = 0;
    QStringList gotFocus;
};

class FormsGate : public FormsTest {
protected:
    // The base set-up goes first, so that a dialog raised while the form loads already reports to
    // the test. The wait at the end is needed because a widget only gets the keyboard focus once
    // its window is active.
    void SetUp() override {
        FormsTest::SetUp();
        registry().registerForm<Editor>(QStringLiteral("Frm_Editor"));
        form = registry().load<Editor>(QStringLiteral("Frm_Editor"));
        ASSERT_NE(form, nullptr);
        registry().show(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    QString focusName() const {
        QWidget* f = QApplication::focusWidget();
        // The combo's editor stands for the combo.
        if (f && f->parentWidget() == form->combo)
            return form->combo->objectName();
        return f ? f->objectName() : QStringLiteral("<none>");
    }
    // How long a wait for what the window does next may take before the test gives up on it.
    static constexpr int WaitMs = 1000;
    Editor* form = nullptr;
};

} // namespace

// SetUp has already shown the form, so this checks what showing alone did: one focus move to the
// first declared control, reported once.
TEST_F(FormsGate, ShowFocusesTheFirstDeclaredControlAndRaisesItsGotFocusOnce) {
    EXPECT_EQ(focusName(), QStringLiteral("TXT_1"));
    EXPECT_EQ(form->gotFocus, QStringList{"TXT_1"});
}

// The same sequence runs once for each way a press can arrive, because the gate must hold for
// both.
TEST_F(FormsGate, RefusingValidatorBlocksTheButtonsClick) {
    // A press arrives through the window in the program, straight at the widget from QTest's widget API.
    const std::function<void(QWidget*)> clickers[] = {
        [this](QWidget* w) {
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, w->mapTo(form, w->rect().center()));
        },
        [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
    };
    for (const auto& click : clickers) {
        SCOPED_TRACE(&click == &clickers[0] ? "through the window" : "at the widget");
        // In the second round the box still holds "x" and the button has the focus, so both are
        // put back to the starting state. The counters are cleared only after the focus has
        // arrived, so that this move is not counted.
        form->edit("TXT_1")->clear();
        form->edit("TXT_1")->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return focusName() == QStringLiteral("TXT_1"); }, WaitMs));
        form->clicks = 0;
        form->validations = 0;
        // The box is empty, so its validator refuses and the press must neither move the focus nor
        // reach the button as a click.
        click(form->ok);
        // The refusal has run once the focus stands back on the box it refused to leave.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return form->validations == 1 && focusName() == QStringLiteral("TXT_1"); }, WaitMs));
        EXPECT_EQ(form->clicks, 0);
        EXPECT_EQ(form->validations, 1);
        EXPECT_EQ(focusName(), QStringLiteral("TXT_1"));

        // Tab asks the same validator and is refused as well, which brings the count to 2.
        QTest::keyClick(form->edit("TXT_1"), Qt::Key_Tab);
        EXPECT_EQ(focusName(), QStringLiteral("TXT_1"));
        EXPECT_EQ(form->validations, 2);

        // With text in the box the validator agrees. The total becomes 3: the refused click, the
        // refused Tab and this accepted click.
        QTest::keyClicks(form->edit("TXT_1"), QStringLiteral("x"));
        click(form->ok);
        EXPECT_TRUE(QTest::qWaitFor([this] { return form->clicks == 1; }, WaitMs));
        EXPECT_EQ(form->clicks, 1);
        EXPECT_EQ(form->validations, 3); // once for the move, not again for the focus change
        EXPECT_EQ(focusName(), QStringLiteral("CmdOk"));
    }
}

// Starting in TXT_1, four Enters visit TXT_3, CMB_Tara, TXT_2 and CmdOk. TXT_Off is declared
// between the first two stops but is disabled, so it is passed over.
TEST_F(FormsGate, EnterWalksTheDeclaredOrderSkippingDisabledControls) {
    // Without text the validator would hold the focus in TXT_1 and the walk would never start.
    QTest::keyClicks(form->edit("TXT_1"), QStringLiteral("x"));
    int returns = 0;
    QObject::connect(form->edit("TXT_1"), &QLineEdit::returnPressed, [&returns] { ++returns; });
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        // The key goes to whatever has the focus now, so each turn starts where the last one
        // ended. For the combo that is its inner line edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << focusName();
    }
    EXPECT_EQ(walked, (QStringList{"TXT_3", "CMB_Tara", "TXT_2", "CmdOk"}));
    EXPECT_EQ(returns, 0); // the key never reached the box
    // The fourth Enter only moved the focus onto the button; the same key must not press it too.
    EXPECT_EQ(form->clicks, 0);
    QTest::keyClick(form->ok, Qt::Key_Return); // Enter presses the focused button
    EXPECT_EQ(form->clicks, 1);
    // Tab follows the same order backwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), QStringLiteral("TXT_2"));
}

// TXT_1 is still empty, so Enter, acting as Tab, goes through the validator once and is refused.
TEST_F(FormsGate, EnterOnARefusingControlStaysPut) {
    QTest::keyClick(form->edit("TXT_1"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("TXT_1"));
    EXPECT_EQ(form->validations, 1);
}

// setFocus() in code gives no key or press to stop beforehand, so the validator runs when the
// focus has already left. The count is 1 at once, but the focus returns only after events are
// processed, hence the wait. The count must still be 1 then: putting the focus back is not another
// attempt to leave.
TEST_F(FormsGate, FocusMovedByCodeIsValidatedLateAndPutBack) {
    form->edit("TXT_2")->setFocus();
    EXPECT_EQ(form->validations, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return focusName() == QStringLiteral("TXT_1"); }, WaitMs));
    EXPECT_EQ(focusName(), QStringLiteral("TXT_1"));
    EXPECT_EQ(form->validations, 1);
}

TEST_F(FormsGate, GotFocusIgnoresReactivationAndSelectAllWorksForCombos) {
    // TXT_1 needs text here, or its validator would refuse the click on TXT_2.
    QTest::keyClicks(form->edit("TXT_1"), QStringLiteral("x"));
    form->edit("TXT_2")->setText(QStringLiteral("abc"));
    // Showing the form has already logged TXT_1, which would spoil the exact comparisons below.
    form->gotFocus.clear();
    QTest::mouseClick(form->edit("TXT_2"), Qt::LeftButton);
    // The press puts the cursor where it landed; the select-all comes after it.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return form->edit("TXT_2")->selectedText() == QStringLiteral("abc"); }, WaitMs));
    EXPECT_EQ(form->gotFocus, QStringList{"TXT_2"});
    EXPECT_EQ(form->edit("TXT_2")->selectedText(), QStringLiteral("abc"));

    // Re-activation after a message box or another program.
    QFocusEvent again(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // The event is delivered directly, as when the window becomes active again or a popup closes.
    // The user did not move between controls in either case, so the handler must not run a second
    // time.
    QApplication::sendEvent(form->edit("TXT_2"), &again);
    QFocusEvent popup(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(form->edit("TXT_2"), &popup);
    EXPECT_EQ(form->gotFocus, QStringList{"TXT_2"});

    // The text is set before the focus arrives, because the select-all that follows the arrival
    // needs something to select.
    form->combo->setEditText(QStringLiteral("Romania"));
    // In the declared order the control before TXT_2 is the combo, so going back from there lands
    // on it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return form->combo->lineEdit()->selectedText() == QStringLiteral("Romania"); }, WaitMs));
    EXPECT_EQ(focusName(), QStringLiteral("CMB_Tara"));
    EXPECT_EQ(form->gotFocus, (QStringList{"TXT_2", "CMB_Tara"}));
    EXPECT_EQ(form->combo->lineEdit()->selectedText(), QStringLiteral("Romania"));
}
