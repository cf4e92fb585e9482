/*
 * Resolves a window to its menu bar and an OLE colour to plain RGB, then leaves the painting to
 * the platform layer.
 */
#include "core/menu_color.h"

#include "platform/core/error.h"
#include "platform/ui/colors.h"
#include "platform/ui/menus.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

namespace qo::core {

namespace {

constexpr qint32 ObjectNotSet = 91; // "Object variable or With block variable not set"

// Searches the main window's menu slot, then direct children, then all descendants, so a nested
// widget's bar is not taken ahead of the window's own.
QMenuBar* menuBarOf(QWidget* window) {
    if (!window)
        return nullptr;
    // menuWidget() is used because menuBar() would create an empty bar on a window that has none.
    if (auto* main = qobject_cast<QMainWindow*>(window))
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
            return bar;
    if (auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return window->findChild<QMenuBar*>();
}

} // namespace

// 0x000000FF returns as it is, 0x80000005 is looked up in the palette, and 0x80000105 gives 0
// because its middle bytes are not zero.
quint32 Ole_To_RGB(quint32 oleColor) {
    const quint32 kind = oleColor & 0xFF000000u;
    if (kind == 0)
        return oleColor;
    if (!platform::ui::isSystemColor(oleColor) || (oleColor & 0x00FFFF00u) != 0)
        return 0;
    return platform::ui::qcolorToOle(platform::ui::oleToQColor(oleColor));
}

void Set_Menu_Color(QMenuBar* menuBar, quint32 oleColor, bool subMenus) {
    platform::ui::setMenuColor(menuBar, Ole_To_RGB(oleColor), subMenus);
}

void Set_Menu_Color(QWidget* window, quint32 oleColor, bool subMenus) {
    Set_Menu_Color(menuBarOf(window), oleColor, subMenus);
}

void Set_System_Menu_Color(QWidget* window, quint32 oleColor) {
    if (!window)
        throw Error(ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("Set_System_Menu_Color"));
    platform::ui::setSystemMenuColor(Ole_To_RGB(oleColor));
}

} // namespace qo::core
