#pragma once

#include <QTest>

namespace qo::test {

// For a check that something does NOT happen: runs the event loop for the whole of `ms` (stopping early
// once `happened` turns true) and gives whether it stayed false. The time is a bound chosen by the
// caller, long enough for what the windows have queued to run.
template <typename Happened> bool staysFalseFor(int ms, Happened happened) {
    return !QTest::qWaitFor(happened, ms);
}

// Runs the event loop until the window registry has settled after hiding windows (its activation
// timers have run out); false, with a test failure, when it has not within the time-out.
bool waitForWindowsToSettle(int timeoutMs = 5000);

// Drops every loaded window with its pending deletions and waits for the registry to settle, so that
// the next test sees nothing of this one's windows.
void discardWindows();

} // namespace qo::test
