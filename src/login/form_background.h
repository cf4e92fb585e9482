#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QRect>

class QWidget;

namespace qo::login {

// The three colours of a bevelled background: the back colour, and the light and dark colours delta
// above and below it, each component kept within 0..255.
struct BevelColors {
    QColor back;
    QColor light;
    QColor dark;
};
BevelColors bevelColors(int red, int green, int blue, int delta);

// One figure of the frame: a rectangle outline or a line, in the light or the dark colour.
struct BevelFigure {
    enum class Kind { Outline, Line } kind;
    QPoint from;
    QPoint to;
    bool light;
};
// The six figures of the double frame for an inner size in pixels, in drawing order: the outer frame
// raised (light top and left, dark right and bottom), the inner frame sunk.
QList<BevelFigure> bevelFigures(int width, int height);

// Paints the window's background in (red, green, blue) with a bevelled double frame. The drawing is
// persistent: the window redraws it whenever it is repainted (uncovered, resized). Calling again
// replaces the colours.
void Paint_Form_Background(QWidget* window, qint16 red, qint16 green, qint16 blue, qint16 delta);

} // namespace qo::login
