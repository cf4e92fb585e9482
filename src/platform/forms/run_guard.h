#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class QEvent;

namespace qo::platform::forms {

// Lets the screen repaint during a long action without delivering clicks or keys into it.
void yieldOnce();

// Guards a long action against a second start:
//     RunGuard guard(running_);
//     if (!guard) return;
// Input that arrives while the action runs (held back by yieldOnce) is dropped once it ends, so a click
// made during the action does not start anything afterwards.
class RunGuard {
public:
    explicit RunGuard(bool& running);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    explicit operator bool() const { return entered_; }

    // Used by the window registry's event filter: notes input times and says whether an input event
    // fell inside a guarded action that has ended.
    static void noteInput(const QEvent* event);
    static bool dropInput(const QEvent* event);
    static quint64 lastInputStamp();
    // Forgets input times and spans (tests that feed their own times).
    static void forgetInput();

private:
    bool& running_;
    bool entered_ = false;
    quint64 startStamp_ = 0;
    QElapsedTimer elapsed_;
};

// The wait cursor for its lifetime.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Pops every override cursor (the end of an action that may have left some behind).
void resetCursor();

} // namespace qo::platform::forms
