/*
 * Gives a window a plain back colour and a double frame that survives repainting.
 * Paint_Form_Background sets the palette colour and attaches one BevelPainter to the window, or
 * recolours the one already there. The painter filters the window's events and, at each paint,
 * draws the figures that bevelFigures computes from the current size, so a resize needs no extra
 * call.
 */
#include "login/form_background.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace qo::login {

namespace {

int clamp255(int v) {
    return std::clamp(v, 0, 255);
}

// Draws the frame over the window's filled background each time the window paints.
class BevelPainter : public QObject {
public:
    // The window is the QObject parent and so deletes the painter with itself. The object name is
    // what Paint_Form_Background searches for.
    BevelPainter(QWidget* window, const BevelColors& colors)
        : QObject(window), window_(window), colors_(colors) {
        setObjectName(QStringLiteral("qo_bevel_painter"));
        window->installEventFilter(this);
    }
    void setColors(const BevelColors& colors) {
        colors_ = colors;
        window_->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            QPainter p(window_);
            const QPen lightPen(colors_.light, 1);
            const QPen darkPen(colors_.dark, 1);
            for (const BevelFigure& f : bevelFigures(window_->width(), window_->height())) {
                p.setPen(f.light ? lightPen : darkPen);
                if (f.kind == BevelFigure::Kind::Outline) {
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRect(f.from, f.to));
                } else {
                    p.drawLine(f.from, f.to);
                }
            }
        }
        // False lets the window's own paint handling run afterwards, on top of the frame. The
        // QPainter has ended with its block by then, so the window can open its own.
        return false;
    }

private:
    QWidget* window_;
    BevelColors colors_;
};

} // namespace

// Each component is clamped by itself: (250, 128, 5) with delta 20 gives light (255, 148, 25) and
// dark (230, 108, 0).
BevelColors bevelColors(int red, int green, int blue, int delta) {
    return BevelColors{QColor(clamp255(red), clamp255(green), clamp255(blue)),
                       QColor(clamp255(red + delta), clamp255(green + delta), clamp255(blue + delta)),
                       QColor(clamp255(red - delta), clamp255(green - delta), clamp255(blue - delta))};
}

// For 100 by 60 the outer outline is given from (2, 2) to (98, 58) and the inner one from (5, 5)
// to (95, 55).
QList<BevelFigure> bevelFigures(int w, int h) {
    using K = BevelFigure::Kind;
    return {
        {K::Outline, {2, 2}, {w - 2, h - 2}, true},   {K::Line, {w - 2, 2}, {w - 2, h - 1}, false},
        {K::Line, {1, h - 2}, {w - 2, h - 2}, false}, {K::Outline, {5, 5}, {w - 5, h - 5}, false},
        {K::Line, {w - 5, 6}, {w - 5, h - 4}, true},  {K::Line, {5, h - 5}, {w - 5, h - 5}, true},
    };
}

void Paint_Form_Background(QWidget* window, qint16 red, qint16 green, qint16 blue, qint16 delta) {
    if (!window)
        return;
    const BevelColors colors = bevelColors(red, green, blue, delta);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colors.back);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    // BevelPainter has no Q_OBJECT macro, so it is found by name and checked with dynamic_cast.
    // Looking only at direct children keeps the painter of a nested widget out.
    if (auto* painter = dynamic_cast<BevelPainter*>(
            window->findChild<QObject*>(QStringLiteral("qo_bevel_painter"), Qt::FindDirectChildrenOnly)))
        painter->setColors(colors);
    else
        new BevelPainter(window, colors);
    window->update();
}

} // namespace qo::login
