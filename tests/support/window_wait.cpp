/*
 * Brings the window registry to rest between tests by dropping its windows, running the deletions
 * still queued and waiting until it reports that it has settled.
 */
#include "window_wait.h"

#include "platform/forms/form_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace qo::test {

bool waitForWindowsToSettle(int timeoutMs) {
    QCoreApplication::processEvents(); // what the windows have posted already
    const bool settled = QTest::qWaitFor([] { return !platform::forms::registry().settling(); }, timeoutMs);
    if (!settled)
        ADD_FAILURE() << "the window registry did not settle within " << timeoutMs << " ms";
    return settled;
}

void discardWindows() {
    platform::forms::registry().discardAll();
    // processEvents alone does not run deferred deletions, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitForWindowsToSettle();
}

} // namespace qo::test
