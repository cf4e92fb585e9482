#pragma once

#include <QList>
#include <QString>

class QMenuBar;

namespace qo::login {

// How a menu command reaches its window.
enum class OpenWay {
    None,       // a menu that only holds items, or a separator
    Close,      // close every other window, then show the target modeless
    Beside,     // show the target modeless beside the windows already open
    Modal,      // show the target modal over what is open, closing nothing
    CloseModal, // close every other window, then show the target modal
    Action,     // a command of its own (a message, a viewer, index maintenance, exit)
};

// One node of the main menu: a menu (with children), an item, or a separator (empty caption and control).
struct MenuNode {
    QString caption;
    QString control;
    OpenWay way = OpenWay::None;
    QString target; // the window the item opens
    QList<MenuNode> children;

    bool isSeparator() const { return caption.isEmpty() && control.isEmpty(); }
    bool isMenu() const { return !children.isEmpty(); }
};

// The main window's menu bar, in display order.
const QList<MenuNode>& mainMenuTree();

// The item (or menu) whose control is named so, ignoring case; null when there is none.
const MenuNode* findMenuNode(const QString& control);

// Every item that runs a command, in display order.
QList<const MenuNode*> menuCommands();

// Builds the tree into the bar: each menu a QMenu and each item a QAction whose objectName is its control.
void buildMenuBar(QMenuBar* bar);

} // namespace qo::login
