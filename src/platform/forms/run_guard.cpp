/*
 * Recognises user input that was stamped while a guarded action ran. noteInput records the newest
 * input stamp, a RunGuard takes it as its start, and its destructor turns the elapsed time into a
 * span that dropInput checks. The stamp and the span list are static, so all guards share them.
 */
#include "platform/forms/run_guard.h"

#include <QApplication>
#include <QCursor>
#include <QInputEvent>
#include <QList>

namespace qo::platform::forms {

namespace {

struct Span {
    quint64 from; // exclusive: the event that started the action
    quint64 to;   // inclusive
};

QList<Span>& spans() {
    static QList<Span> list;
    return list;
}

quint64& lastStamp() {
    static quint64 stamp = 0;
    return stamp;
}

bool isUserInput(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

void yieldOnce() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

RunGuard::RunGuard(bool& running) : running_(running) {
    // A nested guard leaves entered_ false, so its destructor neither clears the outer guard's
    // flag nor records a span.
    if (running_)
        return;
    running_ = true;
    entered_ = true;
    startStamp_ = lastStamp();
    elapsed_.start();
}

RunGuard::~RunGuard() {
    if (!entered_)
        return;
    running_ = false;
    if (startStamp_ == 0)
        return; // no input seen yet: no clock to compare with
    QList<Span>& list = spans();
    // Start stamp 5000 and 1200 ms elapsed give the span 5000 to 6200: input stamped 6000 is
    // dropped, while 5000 (the starting event) and 6201 pass. Only the eight newest spans are
    // kept.
    list.append(Span{startStamp_, startStamp_ + quint64(elapsed_.elapsed())});
    while (list.size() > 8)
        list.removeFirst();
}

void RunGuard::noteInput(const QEvent* e) {
    if (!isUserInput(e))
        return;
    const quint64 stamp = static_cast<const QInputEvent*>(e)->timestamp();
    // The stamp only moves forward, so an event with an older time cannot pull back the start of
    // the next span.
    if (stamp > lastStamp())
        lastStamp() = stamp;
}

quint64 RunGuard::lastInputStamp() {
    return lastStamp();
}

void RunGuard::forgetInput() {
    spans().clear();
    lastStamp() = 0;
}

bool RunGuard::dropInput(const QEvent* e) {
    if (!isUserInput(e))
        return false;
    const quint64 stamp = static_cast<const QInputEvent*>(e)->timestamp();
    for (const Span& s : spans()) {
        if (stamp > s.from && stamp <= s.to)
            return true;
    }
    return false;
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    // resetCursor may already have emptied the override stack during this object's lifetime.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void resetCursor() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace qo::platform::forms
