#pragma once

#include <QtGlobal>

class QMenuBar;
class QWidget;

// The background colour of a window's menu bar, its drop-down menus and its system menu.
namespace qo::core {

// The RGB value of an OLE colour: an RGB value comes back unchanged, a system colour (high byte 0x80)
// as the palette's current colour for it; a value that names no colour gives 0 (black).
quint32 Ole_To_RGB(quint32 oleColor);

// Paints the window's menu bar (its first QMenuBar) in the colour and, with `subMenus`, its drop-down
// menus; the new colour replaces the old at once. A window without a menu bar is left alone.
void Set_Menu_Color(QWidget* window, quint32 oleColor, bool subMenus);
void Set_Menu_Color(QMenuBar* menuBar, quint32 oleColor, bool subMenus);

// This desktop has no system menu: the colour is only translated. A missing window raises 91.
void Set_System_Menu_Color(QWidget* window, quint32 oleColor);

} // namespace qo::core
