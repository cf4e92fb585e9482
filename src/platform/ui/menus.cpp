#include "platform/ui/menus.h"

#include "platform/ui/colors.h"

#include <QMenu>
#include <QMenuBar>

namespace qo::platform::ui {

namespace {

QString menuRule(const QColor& color) {
    return QStringLiteral("QMenu { background-color: %1; }").arg(color.name());
}

// Menus below the bar that are not its children do not inherit its style sheet: they get their own.
void styleDetachedMenus(QMenuBar* bar, const QString& sheet) {
    for (QAction* action : bar->actions()) {
        QMenu* menu = action->menu();
        if (menu && menu->parentWidget() != bar)
            menu->setStyleSheet(sheet);
    }
}

} // namespace

QString menuStyleSheet(quint32 ole, bool subMenus) {
    const QColor color = oleToQColor(ole);
    QString sheet = QStringLiteral("QMenuBar { background-color: %1; }").arg(color.name());
    if (subMenus)
        sheet += QLatin1Char(' ') + menuRule(color);
    return sheet;
}

void setMenuColor(QMenuBar* menuBar, quint32 ole, bool subMenus) {
    if (!menuBar)
        return;
    menuBar->setStyleSheet(menuStyleSheet(ole, subMenus));
    styleDetachedMenus(menuBar, subMenus ? menuRule(oleToQColor(ole)) : QString());
}

QColor setSystemMenuColor(quint32 ole) {
    return oleToQColor(ole);
}

} // namespace qo::platform::ui
