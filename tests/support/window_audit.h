#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace qo::test {

// What a window should look like on the screen.
struct WindowDesign {
    QSize twips;                // designed client size; empty for a window of no designed size
    bool maximised = false;     // covers the work area instead
    bool maximiseButton = true; // false: the window manager is asked to offer no maximising
};

// Waits until the window system has mapped and exposed the window (false after the time-out).
bool waitExposed(QWidget* window, int timeoutMs = 5000);

// The checks every window shown on a real display passes, as a list of faults (empty when none):
// - mapped and exposed, its frame inside the screen;
// - its designed size (grown only to hold controls its design places past its edge), or covering the
//   work area when maximised; a window of no designed size at a readable size;
// - every visible label's and button's text fits its rectangle, and the rectangle lies inside the window;
// - enabled text contrasts with what is painted behind it by at least 3:1;
// - no grid heading, and no amount or date among the first rows of a grid, is cut;
// - a window designed without a maximise button gets none: the window manager (when one runs) allows no
//   maximising, and without one the window's hints ask for none.
// With QO_DISPLAY_SHOTS naming a folder, the window's picture is saved there as <objectName>.png.
QStringList auditWindow(QWidget* window, const WindowDesign& design);

} // namespace qo::test
