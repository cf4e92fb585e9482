#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;
class QLabel;

// Small helpers the login windows build their controls with.
namespace qo::login::parts {

// Places a control at its designed position and size, in twips.
void place(QWidget* widget, int left, int top, int width, int height);

// Back and fore colours as OLE values (0x00BBGGRR); the fore colour is left alone when negative.
void setColors(QWidget* widget, quint32 back, qint64 fore = -1);

// A label with its text, bold when asked, named for the window's control list.
QLabel* label(QWidget* parent, const char* name, const QString& text, bool bold = false);

// Makes a control bold.
void setBold(QWidget* widget);

} // namespace qo::login::parts
