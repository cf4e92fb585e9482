#pragma once

#include <QList>
#include <QString>

namespace qo::platform::forms {
class Form;
}

namespace qo::login {

// Closes every window but the main window, each running its own closing handlers; a window that
// refuses stays. Returns the windows still loaded (the main window included).
QList<platform::forms::Form*> closeOtherWindows();

// The commands of the main menu.
class MenuDispatcher {
public:
    // Runs the command of a menu item (by its control's name). A failure is shown to the user and ends
    // the command; the main window and the program go on.
    static void run(const QString& control);

    // The same, leaving a failure to the caller (qo::Error).
    static void execute(const QString& control);
};

} // namespace qo::login
