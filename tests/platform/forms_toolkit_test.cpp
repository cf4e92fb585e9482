// Form toolkit: control values, check-box-style buttons, status line, run guard, cursors, text limits,
// tab pages.
#include "forms_support.h"

#include "platform/core/values.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_values.h"
#include "platform/forms/limited_text_edit.h"
#include "platform/forms/run_guard.h"
#include "platform/forms/status_label.h"
#include "platform/forms/tab_pages.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace qo::platform;
using namespace qo::platform::forms;
using qo::test::FormsTest;

// Each row writes a value to a control and reads it back. The pair differs where the control has
// its own form of the value, such as true becoming 1 for a check box.
TEST(FormsControlValues, ValuesCrossTheBoundaryByTheProgramsRules) {
    QWidget host;
    auto* check = new QCheckBox(&host);
    auto* multi = new QPlainTextEdit(&host);
    auto* line = new QLineEdit(&host);
    auto* fixedCombo = new QComboBox(&host);
    fixedCombo->addItems({"Lei", "Euro"});
    auto* editCombo = new QComboBox(&host);
    editCombo->setEditable(true);
    auto* option = new QRadioButton(&host);

    struct Case {
        QWidget* widget;
        QVariant in;
        QVariant out;
        const char* what;
    };
    // The order of rows for one widget matters. "Empty clears" follows a ticked box, "Null clears"
    // a filled line and "option button cleared" a chosen option; moved to the front, they would
    // pass even if the write did nothing.
    const Case cases[] = {
        {check, 1, 1, "ticked"},
        {check, 2, 2, "grey"},
        {check, 0, 0, "cleared"},
        {check, true, 1, "true ticks"},
        {check, QVariant(), 0, "Empty clears"},
        {multi, QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), "CR LF kept at the boundary"},
        {multi, QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), "a bare LF reads as CR LF"},
        {line, QStringLiteral("x"), QStringLiteral("x"), "text"},
        {line, qo::platform::values::null(), QString(), "Null clears"},
        {fixedCombo, QStringLiteral("euro"), QStringLiteral("Euro"), "list item found ignoring case"},
        {editCombo, QStringLiteral("liber"), QStringLiteral("liber"), "editable combo text"},
        {option, 1, true, "option button"},
        {option, 0, false, "option button cleared"},
    };
    for (const Case& c : cases) {
        setControlValue(c.widget, c.in);
        EXPECT_TRUE(values::sameValue(controlValue(c.widget), c.out))
            << c.what << ": " << controlValue(c.widget).toString().toStdString();
    }
    // Qt's own state under the 0/1/2 values.
    setControlValue(check, 1);
    // Qt numbers these states the other way round: PartiallyChecked is 1 and Checked is 2. A plain
    // cast of the program's 1 and 2 would swap ticked and grey.
    EXPECT_EQ(check->checkState(), Qt::Checked);
    setControlValue(check, 2);
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
    // The widget itself keeps a bare LF; the CR is added only when the value is read through
    // controlValue().
    EXPECT_EQ(multi->toPlainText(), QStringLiteral("a\nb"));

    setTag(line, QStringLiteral("obligatoriu"));
    EXPECT_EQ(tag(line), QStringLiteral("obligatoriu"));
    // A control that never had a tag reads as an empty string, so callers need no separate check.
    EXPECT_EQ(tag(check), QString());
}

// The name is matched without case but the type must fit: asking for a check box under the name of
// a line edit gives null. Reading an unknown name gives an invalid value instead of failing.
TEST(FormsControlValues, FormFindsControlsIgnoringCase) {
    Form form;
    auto* e = new QLineEdit(&form);
    e->setObjectName(QStringLiteral("TXT_Curs"));
    EXPECT_EQ(form.control<QLineEdit>(QStringLiteral("txt_curs")), e);
    EXPECT_EQ(form.control<QCheckBox>(QStringLiteral("TXT_Curs")), nullptr);
    form.setControlValue(QStringLiteral("TXT_CURS"), QStringLiteral("4,95"));
    EXPECT_EQ(form.controlValue(QStringLiteral("Txt_Curs")), QVariant(QStringLiteral("4,95")));
    EXPECT_FALSE(form.controlValue(QStringLiteral("none")).isValid());
}

// Both far edges count as inside: with a size of 100 by 20, x runs from 0 to 100 and y from 0 to
// 20. QRect::contains() would stop at 99 and 19, so it cannot replace this function.
TEST(FormsActionButton, HoverIncludesTheFarEdges) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},    {100, 20, true}, {50, 10, true}, {101, 10, false},
                          {50, 21, false}, {-1, 10, false}, {10, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(hoverInside(c.x, c.y, 100, 20), c.inside) << c.x << "," << c.y;
}

using FormsToolkit = FormsTest;

TEST_F(FormsToolkit, ActionButtonRunsOncePerClickAndComesBackReleased) {
    QWidget host;
    auto* button = new ActionButton(QStringLiteral("Preluare"), &host);
    host.show();
    // An OLE colour keeps red in its lowest byte, so 0xFFFFC0 means red C0, green FF and blue FF,
    // a light cyan. Read as RGB it would be a pale yellow.
    const QColor cyan = ui::oleToQColor(0xFFFFC0);
    EXPECT_EQ(button->palette().color(QPalette::Button), cyan);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::black));
    EXPECT_TRUE(button->font().bold());
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 8.25);

    // The event is sent by hand so that the result does not depend on where the real pointer is.
    // Hovering swaps the two colours.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(Qt::black));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), cyan);

    int runs = 0;
    // The nested click() arrives while the action is still running. If it were not ignored, runs
    // would be 2 or the action would call itself without end.
    button->setAction([&] {
        ++runs;
        button->click(); // a click while the action runs is ignored
        EXPECT_TRUE(button->running());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(button->running());
    // Normal colours until the pointer moves again, though it is still over the button.
    EXPECT_EQ(button->palette().color(QPalette::Button), cyan);
    QTest::mouseMove(button, QPoint(3, 3));
    EXPECT_TRUE(button->highlighted());

    // The error must not escape from the click into Qt's event handling. The button catches it and
    // shows number and text in a message box, which the recorder keeps.
    button->setAction([] { throw qo::Error(qo::err::Overflow, QStringLiteral("Overflow")); });
    button->click();
    EXPECT_EQ(recorder->texts(), QStringList{"6\r\nOverflow"});
}

TEST(FormsStatusLabel, PaintsAtMostEvery30msButAlwaysTheLastText) {
    struct PaintCounter : QObject {
        int paints = 0;
        // Returning false lets the event go on to the label, so counting does not stop the
        // painting.
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // The label is declared after the counter and so is destroyed first, which keeps the event
    // filter valid for the label's whole life.
    StatusLabel label;
    label.setKeepHistory(true);
    // Only the paints the texts cause count: the one of showing the label is over first.
    label.installEventFilter(&counter);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    ASSERT_TRUE(QTest::qWaitFor([&counter] { return counter.paints > 0; }, 1000));
    counter.paints = 0;
    QElapsedTimer clock;
    clock.start();
    label.setText(QStringLiteral("1"));
    // The first text is shown at once, as no paint of a text came shortly before it.
    EXPECT_EQ(label.shownText(), QStringLiteral("1"));
    for (int i = 2; i <= 1000; ++i)
        label.setText(QString::number(i));
    EXPECT_GE(counter.paints, 1);
    // The bound follows the time really spent, so a slow machine does not break the test. With an
    // interval of 30 ms and 95 ms elapsed, 95 / 30 + 1 allows 4 paints.
    EXPECT_LE(counter.paints, clock.elapsed() / StatusLabel::RepaintInterval + 1);
    EXPECT_EQ(label.text(), QStringLiteral("1000"));
    // The history takes every text, including the many that were replaced before they could be
    // painted.
    EXPECT_EQ(label.history().size(), 1000);
    // The last text shows once the interval since the last paint has run out.
    EXPECT_TRUE(QTest::qWaitFor([&label] { return label.shownText() == QStringLiteral("1000"); }, 1000));
    EXPECT_EQ(label.shownText(), QStringLiteral("1000"));
}

// The guard has two jobs, tested in turn: a flag that refuses a second start, and a record of the
// action's time span by which input made meanwhile is recognised and dropped.
TEST(FormsRunGuard, SecondStartIsIgnoredAndInputDuringTheActionIsDropped) {
    bool running = false;
    int starts = 0;
    const auto action = [&] {
        RunGuard guard(running);
        if (!guard)
            return;
        ++starts;
        // The first guard still holds the flag here, so this one tests as false. The flag is clear
        // again once the action has returned.
        RunGuard again(running);
        EXPECT_FALSE(again);
    };
    action();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(running);

    // Input times: the key that starts the action at t0, the action lasts until a press 20 ms later
    // falls inside it.
    constexpr int PressAfterMs = 20;
    // The stamp lies far beyond the last one seen, so input from earlier tests cannot fall into
    // the span being tested.
    const quint64 t0 = RunGuard::lastInputStamp() + 100000;
    QKeyEvent trigger(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    trigger.setTimestamp(t0);
    // The key is noted before the guard is made, because the span has to start at the stamp of the
    // input that triggered the action.
    RunGuard::noteInput(&trigger);
    {
        RunGuard guard(running);
        QElapsedTimer ran;
        ran.start();
        // Real time has to pass while the guard lives. Only when more than 20 ms have gone by does
        // a press stamped t0 + 20 fall inside the action.
        EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran.elapsed() > PressAfterMs; }, 1000));
    }
    const auto pressAt = [](quint64 stamp) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        e.setTimestamp(stamp);
        return RunGuard::dropInput(&e);
    };
    // The start is exclusive: t0 + 20 is dropped, while t0 itself passes, since the trigger must
    // not be lost. The wait above gives up after 1000 ms, so t0 + 5000 is meant to lie well past
    // the end.
    EXPECT_TRUE(pressAt(t0 + PressAfterMs)); // made while the action ran
    EXPECT_FALSE(pressAt(t0));               // the trigger itself
    EXPECT_FALSE(pressAt(t0 + 5000));        // long after
    // The stamps used here lie in the future, so they are cleared before real input in later tests
    // is compared with them.
    RunGuard::forgetInput();
}

TEST(FormsCursor, ResetPopsEveryOverride) {
    {
        BusyCursor outer;
        BusyCursor inner;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // A third override from outside BusyCursor goes on top, so the single reset has to remove
        // three entries, not just its own kind.
        QApplication::setOverrideCursor(Qt::IBeamCursor);
        resetCursor();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Both BusyCursor objects ended after the reset had already emptied the stack; their
    // destructors must cope with that and leave nothing behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The limit is measured on the text as stored, where a line break is CR LF. With a limit of 5,
// "ab" takes 2, the break 2 and "c" 1, so "def" is refused although the widget holds only four
// characters.
TEST(FormsLimitedTextEdit, LineBreaksCountTwo) {
    LimitedTextEdit edit;
    edit.setMaxLength(5);
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("cdef"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab\nc"));
    edit.selectAll();
    // The selected text is about to be replaced, so its length is free again: five of the seven
    // digits fit and the rest is cut off.
    edit.insertPlainText(QStringLiteral("1234567"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("12345"));
    // Lowering the limit also shortens text that is already there.
    edit.setMaxLength(3);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("123"));
    EXPECT_EQ(LimitedTextEdit::storedLength(QStringLiteral("a\nb")), 4);
}

TEST(FormsTabPages, AllPagesVisibleLetsTheFocusReachAnotherPage) {
    Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* tabs = new TabPages(&form);
    layout->addWidget(tabs);
    auto* general = new QWidget;
    auto* seller = new QWidget;
    auto* functie = new QLineEdit(general);
    functie->setObjectName(QStringLiteral("TXT_Functie"));
    auto* name = new QLineEdit(seller);
    name->setObjectName(QStringLiteral("TXT_Vanzator"));
    tabs->addPage(QStringLiteral("General"), general);
    tabs->addPage(QStringLiteral("Vanzator"), seller);
    form.show();
    // Qt counts a widget on a hidden page as not visible, so the second page's field cannot be
    // reached yet.
    EXPECT_FALSE(Form::canTakeFocus(name)); // a hidden page refuses the focus

    // Both pages are now visible while the chosen index stays 0, so visibility no longer tells
    // which page is current.
    tabs->setKeepAllVisible(true);
    EXPECT_TRUE(Form::canTakeFocus(name));
    EXPECT_EQ(tabs->currentIndex(), 0);
    form.declareControls({"TXT_Functie", "TXT_Vanzator"});
    // Focus moves only show up in QApplication::focusWidget() once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    functie->setFocus();
    form.focusNextControl(functie);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(tabs->currentIndex(), 0); // General stays chosen

    // Choosing the second page must not hide the first while the option is on. Switching it off
    // then hides every page but the chosen one, here the seller's.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(general->isVisible());
    tabs->setKeepAllVisible(false);
    EXPECT_FALSE(general->isVisible());
    EXPECT_TRUE(seller->isVisible());
}
