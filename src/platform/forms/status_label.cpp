/*
 * Shows status texts at a limited rate: setText paints at once when the interval has passed, and
 * otherwise leaves the newest text to a single-shot timer.
 */
#include "platform/forms/status_label.h"

namespace qo::platform::forms {

namespace {

bool& historyDefault() {
    static bool on = false;
    return on;
}

} // namespace

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent), keepHistory_(historyDefault()) {
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &StatusLabel::paintNow);
}

void StatusLabel::setHistoryByDefault(bool on) {
    historyDefault() = on;
}

void StatusLabel::setText(const QString& text) {
    latest_ = text;
    if (keepHistory_)
        history_ << text;
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= RepaintInterval) {
        pending_.stop();
        paintNow();
    } else if (!pending_.isActive()) {
        // A text arriving 12 ms after a paint waits 18 ms; further texts meanwhile replace latest_
        // without restarting the timer.
        pending_.start(int(RepaintInterval - sincePaint_.elapsed()));
    }
}

void StatusLabel::paintNow() {
    QLabel::setText(latest_);
    if (isVisible())
        repaint();
    sincePaint_.start();
}

} // namespace qo::platform::forms
