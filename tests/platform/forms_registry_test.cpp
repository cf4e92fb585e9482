// Window registry: loading, unloading, activation.
#include "forms_support.h"

#include "platform/dialogs/dialog_guard.h"
#include "platform/dialogs/qt_dialog_service.h"
#include "platform/forms/window_placement.h"

#include <QMessageBox>
#include <QTimer>
#include <functional>

using namespace qo::platform;
using namespace qo::platform::forms;
using qo::test::FormsTest;

namespace {

// Returns the loaded form after showing it, and leaves two log entries for a stub: its Load and
// its Activate.
Form* loadShown(const char* name) {
    Form* f = registry().load(QString::fromLatin1(name));
    registry().show(f);
    return f;
}

// A window whose unload handler unloads another window.
class Chained : public Form {
public:
    // This class writes its own log entry and has none for the query, so a log shows only
    // Frm_Chained:Unload for it. Unloading Frm_C from here changes the set of loaded windows while
    // unloadAllExcept() is still working through it.
    void onUnload() override {
        stubLog() << QStringLiteral("Frm_Chained:Unload");
        registry().unload(QStringLiteral("Frm_C"));
    }
};

class Failing : public Form {
public:
    // An error thrown while loading must be caught by the registry and shown as a message box; the
    // test reads that box from the recorder.
    void onLoad() override { throw qo::Error(qo::err::EngineError, QStringLiteral("nu merge")); }
};

class SelfUnloading : public Form {
public:
    // The window is gone before load() has returned, so load() has to notice this and return null
    // instead of the old pointer.
    void onLoad() override { registry().unload(this); }
};

} // namespace

using FormsRegistry = FormsTest;

// A second load under another spelling returns the same window and logs no second Load. An unknown
// name gives null without an error.
TEST_F(FormsRegistry, LoadRunsOnceFindNeverLoads) {
    EXPECT_EQ(registry().find(QStringLiteral("Frm_A")), nullptr);
    Form* a = registry().load(QStringLiteral("Frm_A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("Frm_A"));
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(registry().load(QStringLiteral("FRM_A")), a);
    EXPECT_EQ(registry().find(QStringLiteral("frm_a")), a);
    Form* b = registry().load(QStringLiteral("Frm_B"));
    // The windows are listed in the order they were loaded.
    EXPECT_EQ(registry().loaded(), (QList<Form*>{a, b}));
    EXPECT_EQ(takeLog(), "Frm_A:Load Frm_B:Load");
    EXPECT_EQ(registry().load(QStringLiteral("Frm_Unknown")), nullptr);

    EXPECT_TRUE(registry().unload(a));
    EXPECT_EQ(registry().find(QStringLiteral("Frm_A")), nullptr);
    EXPECT_TRUE(registry().unload(a)); // already gone
    // Two calls to unload give one pair of entries: the second finds nothing to do, runs no
    // handler and still reports success.
    EXPECT_EQ(takeLog(), "Frm_A:QueryUnload Frm_A:Unload");
}

TEST_F(FormsRegistry, OddLoads) {
    registry().registerForm<Failing>(QStringLiteral("Frm_Failing"));
    registry().registerForm<SelfUnloading>(QStringLiteral("Frm_Self"));
    EXPECT_NE(registry().load(QStringLiteral("Frm_Failing")),
              nullptr); // the error is reported, the window stays
    // The box shows the error number, a line break and the error's text.
    EXPECT_EQ(recorder->texts(), QStringList{QString::number(qo::err::EngineError) + "\r\nnu merge"});
    EXPECT_EQ(registry().load(QStringLiteral("Frm_Self")), nullptr);
    EXPECT_EQ(registry().find(QStringLiteral("Frm_Self")), nullptr);
}

// The close box runs the same steps as unload(): the query first, and the unload itself only if
// the query agrees.
TEST_F(FormsRegistry, CloseBoxGoesThroughUnloadAndMayBeRefused) {
    auto* a = qobject_cast<StubForm*>(loadShown("Frm_A"));
    // This box is only a probe: its record holds the name of the window the registry regards as
    // active.
    dialogs::msgBox(QStringLiteral("x"));
    EXPECT_EQ(recorder->records().last().activeForm, QStringLiteral("Frm_A"));
    a->setRefuseUnload(true);
    takeLog();
    a->close();
    // A refused close must leave the window both loaded and visible; hiding it would put it out of
    // the user's reach.
    EXPECT_EQ(registry().find(QStringLiteral("Frm_A")), a);
    EXPECT_TRUE(a->isVisible());
    a->setRefuseUnload(false);
    a->close();
    EXPECT_EQ(registry().find(QStringLiteral("Frm_A")), nullptr);
    // The refused close left only a QueryUnload; the accepted one left its own QueryUnload
    // followed by Unload.
    EXPECT_EQ(takeLog(), "Frm_A:QueryUnload Frm_A:QueryUnload Frm_A:Unload");
}

// The steps form one story and cannot be reordered or run alone: each starts with the windows and
// the activation the previous one left, and a and b are shared between them. An empty expectation
// means that nothing at all may be logged.
TEST_F(FormsRegistry, ActivationTable) {
    struct Step {
        const char* what;
        std::function<void()> action;
        std::string expected;
    };
    Form* a = nullptr;
    Form* b = nullptr;
    const Step steps[] = {
        {"show", [&] { a = loadShown("Frm_A"); }, "Frm_A:Load Frm_A:Activate"},
        {"show a second", [&] { b = loadShown("Frm_B"); }, "Frm_B:Load Frm_B:Activate"},
        {"show the active one again", [&] { registry().show(b); }, ""},
        {"user activates another", [&] { registry().activate(QStringLiteral("frm_a")); }, "Frm_A:Activate"},
        {"user activates the active one", [&] { registry().activate(QStringLiteral("Frm_A")); }, ""},
        {"window system activates while a dialog is open",
         [&] {
             // While the guard lives a dialog counts as open, so an activation sent by the window
             // system is not taken as the user's choice. Without it this event for Frm_B would
             // look like a switch away from Frm_A.
             dialogs::DialogGuard guard;
             QEvent e(QEvent::WindowActivate);
             QApplication::sendEvent(b, &e);
         },
         ""},
        {"message box closes",
         [&] {
             // The recorder answers without opening a window, so this step needs the real service
             // to get a box that takes the activation and gives it back.
             auto real = std::make_shared<dialogs::QtDialogService>();
             qo::platform::Services s = services();
             s.dialogs = real;
             qo::platform::ScopedServices scope(s);
             // msgBox() returns only when the box is closed, so the key press must be planned
             // beforehand. The timer fires inside the box's own event loop.
             QTimer::singleShot(20, [] {
                 if (QWidget* box = QApplication::activeModalWidget())
                     QTest::keyClick(box, Qt::Key_Return);
             });
             dialogs::msgBox(QStringLiteral("x"));
             // The window system may hand the activation back to the window below a moment later: it
             // must not count as the user's, so nothing may be logged within this bounded wait.
             EXPECT_TRUE(qo::test::staysFalseFor(50, [] { return !stubLog().isEmpty(); }));
         },
         ""},
        {"modal closes: its owner",
         [&] {
             Form* c = registry().load(QStringLiteral("Frm_C"));
             // Frm_B is made active although Frm_A will be the owner. When the modal window
             // closes, the activation must go to the owner, not to the window that was active
             // before.
             registry().activate(b);
             // showModal() blocks until the window goes, so the unload has to be scheduled first.
             QTimer::singleShot(10, [c] { registry().unload(c); });
             registry().showModal(c, a);
         },
         "Frm_C:Load Frm_B:Activate Frm_C:Activate Frm_C:QueryUnload Frm_C:Unload Frm_A:Activate"},
        {"modal hides itself: its owner",
         [&] {
             Form* c = registry().load(QStringLiteral("Frm_C"));
             // Hiding ends the modal state without unloading, so Frm_C stays loaded and the next
             // step can unload it while hidden.
             QTimer::singleShot(10, [c] { c->hide(); });
             registry().showModal(c, b);
         },
         "Frm_C:Load Frm_C:Activate Frm_B:Activate"},
        {"hidden window unloaded: nothing", [&] { registry().unload(QStringLiteral("Frm_C")); },
         "Frm_C:QueryUnload Frm_C:Unload"},
        {"a window below unloaded: nothing", [&] { registry().unload(a); }, "Frm_A:QueryUnload Frm_A:Unload"},
        {"top unloaded: the next",
         [&] {
             // The previous step unloaded the earlier Frm_A, so the variable has to take the new
             // window.
             a = loadShown("Frm_A");
             registry().unload(a);
         },
         "Frm_A:Load Frm_A:Activate Frm_A:QueryUnload Frm_A:Unload Frm_B:Activate"},
        {"top hidden: the next",
         [&] {
             a = loadShown("Frm_A");
             // The window stays loaded here, and the last step shows it again without another
             // Load.
             a->hide();
         },
         "Frm_A:Load Frm_A:Activate Frm_B:Activate"},
        {"user presses on another window",
         [&] {
             registry().show(a);
             // Showing Frm_A logs an Activate that is only preparation, so it is thrown away. The
             // wait then lets late window events pass, so that only the press can cause the next
             // entry.
             takeLog();
             qo::test::waitForWindowsToSettle();
             QTest::mouseClick(b, Qt::LeftButton);
         },
         "Frm_B:Activate"},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(takeLog(), step.expected) << step.what;
    }
    EXPECT_EQ(registry().activeForm(), b);
}

// Frm_Main stays because it is named, again ignoring case, and Frm_B because it refuses; both are
// returned. Frm_Chained goes first and takes Frm_C with it, so Frm_C is logged before Frm_B
// although it was loaded later, and it is not unloaded twice.
TEST_F(FormsRegistry, UnloadAllExceptSurvivesRefusalsAndChainedUnloads) {
    registry().registerForm<Chained>(QStringLiteral("Frm_Chained"));
    Form* main = registry().load(QStringLiteral("Frm_Main"));
    registry().load(QStringLiteral("Frm_Chained"));
    auto* b = qobject_cast<StubForm*>(registry().load(QStringLiteral("Frm_B")));
    b->setRefuseUnload(true);
    registry().load(QStringLiteral("Frm_C"));
    takeLog();
    EXPECT_EQ(registry().unloadAllExcept({QStringLiteral("frm_main")}), (QList<Form*>{main, b}));
    EXPECT_EQ(takeLog(), "Frm_Chained:Unload Frm_C:QueryUnload Frm_C:Unload Frm_B:QueryUnload");
}

// The program ends with its last window: the close box of the only window, whatever window it is. A
// window that hands over to the next one in the same turn (unload, then load the next) ends nothing.
TEST_F(FormsRegistry, TheLastWindowUnloadedIsAnnouncedOnce) {
    int ends = 0;
    // The registry outlives this test and the lambda refers to a local counter, so the connection
    // must be cut at the end. Otherwise a later test's last window would write to a variable that
    // no longer exists.
    const QMetaObject::Connection c =
        QObject::connect(&registry(), &FormRegistry::lastFormUnloaded, [&ends] { ++ends; });

    Form* a = loadShown("Frm_A");
    Form* b = loadShown("Frm_B");
    registry().unload(b);
    // The announcement may wait for the event loop, so events are processed before each check; a
    // count of 0 would prove little without that.
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);

    // For a moment no window is loaded, but Frm_C is loaded before events are processed, so this
    // must count as a hand-over and not as the end.
    registry().unload(a);
    loadShown("Frm_C");
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);

    registry().find(QStringLiteral("Frm_C"))->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(registry().loaded().isEmpty());
    QObject::disconnect(c);
}

// A window shown for the first time is placed on the screen: a window never sized opens at a readable
// size, any other keeps its size and is centred with its frame inside the work area.
TEST_F(FormsRegistry, FirstShowSizesAndCentresTheWindow) {
    Form* a = registry().load(QStringLiteral("Frm_A"));
    registry().show(a);
    EXPECT_EQ(a->size(), defaultWindowSize());

    Form* b = registry().load(QStringLiteral("Frm_B"));
    // The size is set before the first show, which marks the window as one that has its own size
    // to keep.
    b->resize(300, 200);
    registry().show(b);
    EXPECT_EQ(b->size(), QSize(300, 200));
    const QRect area = workArea(b);
    // The frame is compared, not just the client area, so the title bar has to be on the screen
    // too.
    EXPECT_TRUE(area.contains(b->frameGeometry())) << b->frameGeometry().x() << "," << b->frameGeometry().y();
    // The few pixels allow for rounding and for frame widths that are not symmetrical.
    EXPECT_LE(std::abs(b->frameGeometry().center().x() - area.center().x()), 4);
}
