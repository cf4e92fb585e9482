#include "platform/forms/window_placement.h"

#include "platform/ui/twips.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace qo::platform::forms {

namespace {

// Frame of a window manager's decoration before the window is mapped: a title bar and thin borders.
QMargins expectedFrame(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    return QMargins(2, title, 2, 2);
}

QPoint inside(const QRect& area, const QPoint& framePos, const QSize& frameSize) {
    const int x = qBound(area.left(), framePos.x(), qMax(area.left(), area.right() + 1 - frameSize.width()));
    const int y = qBound(area.top(), framePos.y(), qMax(area.top(), area.bottom() + 1 - frameSize.height()));
    return QPoint(x, y);
}

} // namespace

QRect workArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QSize defaultWindowSize() {
    return QSize(ui::twipsToPixels(9000), ui::twipsToPixels(6000));
}

void fitContents(QWidget* window) {
    if (!window->testAttribute(Qt::WA_Resized))
        window->resize(defaultWindowSize().expandedTo(window->sizeHint()));
    // Labels placed by hand get the height their text needs; labels in a layout are sized by it.
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->isHidden() || label->text().isEmpty() || !label->pixmap().isNull() ||
            (label->parentWidget() && label->parentWidget()->layout()))
            continue;
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : QFontMetrics(label->font()).height();
        if (needed > label->height())
            label->resize(label->width(), needed);
    }
    if (window->layout())
        return; // a laid-out window sizes its children itself
    // The window holds every visible control its design places past its edge.
    QRect used(QPoint(0, 0), window->size());
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && !child->isWindow())
            used |= child->geometry();
    }
    if (used.size() != window->size())
        window->resize(used.size().expandedTo(window->size()));
}

void placeOnScreen(QWidget* window) {
    const QRect area = workArea(window);
    if (window->windowState() & Qt::WindowMaximized) {
        // Without a window manager nothing maximises the window: it covers the work area itself.
        window->setGeometry(area);
        return;
    }
    const QMargins frame = expectedFrame(window);
    const QSize frameSize = window->size().grownBy(frame);
    const QPoint centred = area.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2);
    // A position given by move() is the frame's: the title bar lands on the screen.
    window->move(inside(area, centred, frameSize));
}

void keepOnScreen(QWidget* window) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect area = workArea(window);
    const QRect frame = window->frameGeometry();
    const QPoint pos = inside(area, frame.topLeft(), frame.size());
    if (pos != frame.topLeft())
        window->move(pos);
}

} // namespace qo::platform::forms
