#pragma once

#include <QPushButton>
#include <functional>

namespace qo::platform::forms {

// Whether a pointer at (x, y) is over a control of the given size; the far edges (x == width,
// y == height) count as inside.
constexpr bool hoverInside(int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && x <= width && y <= height;
}

// The check-box-style command button: bold 8.25 pt, black on light cyan, the two colours swapped while
// the pointer is over it. A click runs the action exactly once (a click during the action is ignored)
// and the button comes back released in its normal colours until the pointer moves again.
class ActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit ActionButton(const QString& text = {}, QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool running() const { return running_; }
    bool highlighted() const { return highlighted_; }

    static constexpr quint32 NormalBack = 0xFFFFC0; // OLE light cyan
    static constexpr quint32 NormalFore = 0x000000;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void run();
    void setHighlighted(bool on);

    std::function<void()> action_;
    bool running_ = false;
    bool highlighted_ = true; // forces the first paint of the colours
};

} // namespace qo::platform::forms
