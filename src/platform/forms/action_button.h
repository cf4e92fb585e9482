#pragma once

#include "platform/ui/colors.h"

#include <QPushButton>
#include <functional>

namespace qo::platform::forms {

// Whether a pointer at (x, y) is over a control of the given size; the far edges (x == width,
// y == height) count as inside.
constexpr bool hoverInside(double x, double y, double width, double height) {
    return x >= 0 && y >= 0 && x <= width && y <= height;
}

// What makes a button a check-box-style command button: bold 8.25 pt, black on light cyan, the two
// colours swapped while the pointer is over it. A click runs the action exactly once (a click during
// the action is ignored) and the button comes back released in its normal colours until the pointer
// moves again. It lives on the button as a child object; ActionButton carries one, and any other push
// button can be given one.
class ActionButtonBehaviour : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 NormalBack = ui::ole::LightCyan;
    static constexpr quint32 NormalFore = ui::ole::Black;

    // The button's behaviour, made on first use.
    static ActionButtonBehaviour* attach(QAbstractButton* button);
    // The button's behaviour; null when it has none.
    static ActionButtonBehaviour* of(const QAbstractButton* button);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool running() const { return running_; }
    bool highlighted() const { return highlighted_; }

    // A pointer at (x, y) in the button's own pixels: outside, the normal colours; entering, the
    // colours swap; a move inside a highlighted button changes nothing.
    void pointerAt(double x, double y);
    // The colours shown while the pointer is away (swapped while it is over the button).
    void setNormalColors(quint32 back, quint32 fore);
    // Back to the normal colours, released, the highlight dropped.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ActionButtonBehaviour(QAbstractButton* button);
    void run();
    void setHighlighted(bool on, bool force = false);

    QAbstractButton* button_;
    std::function<void()> action_;
    bool running_ = false;
    bool highlighted_ = false;
    quint32 back_ = NormalBack;
    quint32 fore_ = NormalFore;
};

// A push button with the check-box-style behaviour.
class ActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit ActionButton(const QString& text = {}, QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { behaviour_->setAction(std::move(action)); }
    bool running() const { return behaviour_->running(); }
    bool highlighted() const { return behaviour_->highlighted(); }

    static constexpr quint32 NormalBack = ActionButtonBehaviour::NormalBack;
    static constexpr quint32 NormalFore = ActionButtonBehaviour::NormalFore;

private:
    ActionButtonBehaviour* behaviour_;
};

} // namespace qo::platform::forms
