/*
 * Two plain counters, unlocked and so for one thread only, tell whether a dialog is open or its
 * closing events are still pending; beside them an installable function names the current window.
 */
#include "platform/dialogs/dialog_guard.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace qo::platform::dialogs {

namespace {

int& openCount() {
    static int count = 0;
    return count;
}

int& settlingCount() {
    static int count = 0;
    return count;
}

std::function<QString()>& provider() {
    static std::function<QString()> p;
    return p;
}

} // namespace

DialogGuard::DialogGuard() {
    ++openCount();
}

DialogGuard::~DialogGuard() {
    --openCount();
    // Without an application no event loop would run the timer, and the settling count would stay
    // above zero.
    if (QCoreApplication::instance()) {
        ++settlingCount();
        QTimer::singleShot(0, QCoreApplication::instance(), [] { --settlingCount(); });
    }
}

bool DialogGuard::active() {
    return openCount() > 0 || settlingCount() > 0;
}

std::function<QString()> setActiveFormProvider(std::function<QString()> p) {
    std::swap(provider(), p);
    return p;
}

QString activeFormName() {
    if (provider())
        return provider()();
    if (QWidget* w = QApplication::activeWindow())
        return w->objectName();
    return {};
}

} // namespace qo::platform::dialogs
