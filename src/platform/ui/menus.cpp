#include "platform/ui/menus.h"

#include "platform/ui/colors.h"
#include "platform/ui/look.h"

#include <QMenu>
#include <QMenuBar>

namespace qo::platform::ui {

namespace {

// Items are painted by the rules below once a sheet colours the menus, so the rules say every colour an
// item needs; a hovered or opened item shows in the highlight colour.
QString barRules(const MenuColors& c) {
    return QStringLiteral(
               "QMenuBar { background-color: %1; } "
               "QMenuBar::item { background: transparent; color: %2; padding: 2px 6px; } "
               "QMenuBar::item:selected, QMenuBar::item:pressed { background-color: %3; color: %4; }")
        .arg(c.background.name(), c.text.name(), c.selectedBackground.name(), c.selectedText.name());
}

QString menuRules(const MenuColors& c) {
    return QStringLiteral("QMenu { background-color: %1; border: 1px solid #808080; } "
                          "QMenu::item { color: %2; padding: 3px 24px 3px 20px; } "
                          "QMenu::item:selected { background-color: %3; color: %4; } "
                          "QMenu::item:disabled { color: #6e6e6e; } "
                          "QMenu::separator { height: 1px; background: #808080; margin: 3px 6px; }")
        .arg(c.background.name(), c.text.name(), c.selectedBackground.name(), c.selectedText.name());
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

MenuColors menuColors(quint32 ole) {
    MenuColors c;
    c.background = oleToQColor(ole);
    c.text = contrastRatio(Qt::black, c.background) >= 4.5 ? QColor(Qt::black) : QColor(Qt::white);
    const QPalette palette = QApplication::palette();
    c.selectedBackground = palette.color(QPalette::Active, QPalette::Highlight);
    c.selectedText = palette.color(QPalette::Active, QPalette::HighlightedText);
    if (contrastRatio(c.selectedBackground, c.background) < 1.5 ||
        contrastRatio(c.selectedText, c.selectedBackground) < 3.0) {
        // A menu in the highlight's own colour: the selection shows inverted.
        c.selectedBackground = c.text;
        c.selectedText = c.background;
    }
    return c;
}

QString menuStyleSheet(quint32 ole, bool subMenus) {
    const MenuColors colors = menuColors(ole);
    QString sheet = barRules(colors);
    if (subMenus)
        sheet += QLatin1Char(' ') + menuRules(colors);
    return sheet;
}

void setMenuColor(QMenuBar* menuBar, quint32 ole, bool subMenus) {
    if (!menuBar)
        return;
    menuBar->setStyleSheet(menuStyleSheet(ole, subMenus));
    styleDetachedMenus(menuBar, subMenus ? menuRules(menuColors(ole)) : QString());
}

QColor setSystemMenuColor(quint32 ole) {
    return oleToQColor(ole);
}

} // namespace qo::platform::ui
