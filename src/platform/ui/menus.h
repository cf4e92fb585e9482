#pragma once

#include <QColor>
#include <QString>

class QMenuBar;

namespace qo::platform::ui {

// The colours of a menu painted in an OLE colour: its items' text readable on it, and a hovered or
// selected item visibly highlighted.
struct MenuColors {
    QColor background;
    QColor text;
    QColor selectedBackground;
    QColor selectedText;
};
MenuColors menuColors(quint32 ole);

// The style sheet that paints a menu bar (and, with subMenus, its drop-down menus) in an OLE colour.
QString menuStyleSheet(quint32 ole, bool subMenus);

// Paints the bar in the colour; with subMenus its menus too, without them the menus go back to the
// default look. A new colour replaces the previous one at once.
void setMenuColor(QMenuBar* menuBar, quint32 ole, bool subMenus);

// The window's system menu has no counterpart here: only the colour is translated.
QColor setSystemMenuColor(quint32 ole);

} // namespace qo::platform::ui
