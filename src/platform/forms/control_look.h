#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

// How the windows build their controls: designed places in twips, OLE colours, labels.
namespace qo::platform::forms::look {

// Places a control at its designed position and size, in twips.
void place(QWidget* widget, int left, int top, int width, int height);

// A designed size in twips, in pixels.
QSize pixels(int widthTwips, int heightTwips);

// Back and fore colours as OLE values (0x00BBGGRR); the fore colour is left alone when negative. A
// window's colour is its own background only: its controls keep their own faces (a check box its white
// box and its mark on a blue window).
void setColors(QWidget* widget, quint32 back, qint64 fore = -1);

// The text colour alone, as an OLE value.
void setTextColor(QWidget* widget, quint32 fore);

// A label named for the window's control list, its text at the top left, bold when asked
// ("MS Sans Serif" 8.25).
QLabel* label(QWidget* parent, const char* name, const QString& text, bool bold = false);

// "MS Sans Serif" 8.25 bold.
void setBold(QWidget* widget);

} // namespace qo::platform::forms::look
