#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace qo::platform::forms {

// Where and how large a window first appears. The registry applies it before a window's first show, so
// that a window looks the same with or without a window manager.

// The part of the window's screen that windows may cover (the primary screen's when it has none yet).
QRect workArea(const QWidget* window);

// The size a window gets when nothing ever set its size (a stand-in window, say): readable, not 22x22.
QSize defaultWindowSize();

// Makes the window's contents fit before it is shown: a word-wrapped label gets the height its text
// needs, the window grows to hold every visible control its design places past its edge, and a window
// whose size was never set gets the default size. Never shrinks anything.
void fitContents(QWidget* window);

// Before the first show: a maximised window covers the work area; any other window is centred on it
// with its frame (title bar included) inside it.
void placeOnScreen(QWidget* window);

// After the window system framed the window: moves a window whose frame reaches outside the work area
// back inside it (its title bar first). Maximised windows are left to the window system.
void keepOnScreen(QWidget* window);

} // namespace qo::platform::forms
