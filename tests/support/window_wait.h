#pragma once

namespace qo::test {

// Runs the event loop until the window registry has settled after hiding windows (its activation
// timers have run out); false, with a test failure, when it has not within the time-out.
bool waitForWindowsToSettle(int timeoutMs = 5000);

// Drops every loaded window with its pending deletions and waits for the registry to settle, so that
// the next test sees nothing of this one's windows.
void discardWindows();

} // namespace qo::test
