#include "platform/forms/action_button.h"

#include "platform/core/error.h"
#include "platform/forms/form.h"
#include "platform/ui/colors.h"

#include <QMouseEvent>

namespace qo::platform::forms {

ActionButton::ActionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(8.25);
    setFont(f);
    setAutoDefault(false);
    setMouseTracking(true);
    setHighlighted(false);
    connect(this, &QPushButton::clicked, this, &ActionButton::run);
}

void ActionButton::run() {
    if (running_ || !action_)
        return;
    running_ = true;
    const QPointer<ActionButton> self(this);
    guarded(action_, [this](const ErrorInfo& e) { reportHandlerError(window(), e); });
    if (!self)
        return;
    running_ = false;
    setDown(false);
    setHighlighted(false);
}

void ActionButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    setHighlighted(true);
}

void ActionButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    setHighlighted(false);
}

void ActionButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    setHighlighted(hoverInside(p.x(), p.y(), width(), height()));
}

void ActionButton::setHighlighted(bool on) {
    if (highlighted_ == on)
        return;
    highlighted_ = on;
    const QColor back = ui::oleToQColor(on ? NormalFore : NormalBack);
    const QColor fore = ui::oleToQColor(on ? NormalBack : NormalFore);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::ButtonText, fore);
    setPalette(pal);
    update();
}

} // namespace qo::platform::forms
