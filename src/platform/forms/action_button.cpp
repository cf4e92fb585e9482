/*
 * Gives a button its two-colour look and runs its action on a click. The behaviour object is a
 * child of the button and watches it through an event filter: pointer events end in
 * setHighlighted(), which repaints the palette, and the clicked signal ends in run(). A finished
 * action goes through release(), which drops the highlight even if the pointer is still there; the
 * next mouse move brings it back.
 */
#include "platform/forms/action_button.h"

#include "platform/core/error.h"
#include "platform/forms/form.h"
#include "platform/ui/colors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace qo::platform::forms {

ActionButtonBehaviour* ActionButtonBehaviour::attach(QAbstractButton* button) {
    if (auto* existing = of(button))
        return existing;
    return new ActionButtonBehaviour(button);
}

ActionButtonBehaviour* ActionButtonBehaviour::of(const QAbstractButton* button) {
    return button ? button->findChild<ActionButtonBehaviour*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

ActionButtonBehaviour::ActionButtonBehaviour(QAbstractButton* button) : QObject(button), button_(button) {
    QFont f = button->font();
    f.setBold(true);
    f.setPointSizeF(8.25);
    button->setFont(f);
    // An auto-default button in a dialog would become the one Enter presses as soon as it has the
    // focus.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    // Without tracking, move events arrive only while a mouse button is held down.
    button->setMouseTracking(true);
    // Forced because highlighted_ is already false, and the colours would not be applied at all.
    setHighlighted(false, true);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::clicked, this, &ActionButtonBehaviour::run);
}

void ActionButtonBehaviour::run() {
    if (running_ || !action_)
        return;
    running_ = true;
    // The action may close the window and take the button (and this object) with it.
    const QPointer<ActionButtonBehaviour> self(this);
    const QPointer<QWidget> window(button_->window());
    // Runs a copy, so that an action calling setAction() does not replace the function being
    // executed.
    const std::function<void()> action = action_;
    guarded(action, [window](const ErrorInfo& e) { reportHandlerError(window, e); });
    if (!self)
        return;
    running_ = false;
    release();
}

void ActionButtonBehaviour::release() {
    button_->setDown(false);
    setHighlighted(false, true);
}

// With a width of 80, x = 80 is still inside and 81 is outside.
void ActionButtonBehaviour::pointerAt(double x, double y) {
    if (!hoverInside(x, y, button_->width(), button_->height()))
        setHighlighted(false, true);
    else if (!highlighted_)
        setHighlighted(true);
}

void ActionButtonBehaviour::setNormalColors(quint32 back, quint32 fore) {
    if (back == back_ && fore == fore_)
        return;
    back_ = back;
    fore_ = fore;
    // The highlight state stays the same, so the repaint must be forced for the new colours to
    // show.
    setHighlighted(highlighted_, true);
}

bool ActionButtonBehaviour::eventFilter(QObject* watched, QEvent* event) {
    // A button being destroyed is no button any more: its last events are left alone.
    if (watched != button_ || !qobject_cast<QAbstractButton*>(watched))
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        setHighlighted(true);
        break;
    case QEvent::Leave:
        setHighlighted(false);
        break;
    case QEvent::MouseMove: {
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        pointerAt(p.x(), p.y());
        break;
    }
    default:
        break;
    }
    // The events are only observed; returning false lets the button handle them as usual.
    return false;
}

// Without force, an unchanged state returns early and spares a repaint on repeated events.
void ActionButtonBehaviour::setHighlighted(bool on, bool force) {
    if (highlighted_ == on && !force)
        return;
    highlighted_ = on;
    QPalette pal = button_->palette();
    pal.setColor(QPalette::Button, ui::oleToQColor(on ? fore_ : back_));
    pal.setColor(QPalette::ButtonText, ui::oleToQColor(on ? back_ : fore_));
    button_->setPalette(pal);
    button_->update();
}

ActionButton::ActionButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), behaviour_(ActionButtonBehaviour::attach(this)) {}

} // namespace qo::platform::forms
