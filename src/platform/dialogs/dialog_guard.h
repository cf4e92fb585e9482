#pragma once

#include <QString>
#include <functional>

namespace qo::platform::dialogs {

// Marks a platform dialog (message box, input box, common dialog) as open for its lifetime. The window
// registry reads active() so that neither activation nor focus handlers run for the re-activation Qt
// performs when such a dialog closes. active() stays true until the event loop has turned once after the
// last dialog closed, so the events the closing posts are still covered.
class DialogGuard {
public:
    DialogGuard();
    ~DialogGuard();
    DialogGuard(const DialogGuard&) = delete;
    DialogGuard& operator=(const DialogGuard&) = delete;

    static bool active();
};

// The objectName of the window the user works in, recorded with every dialog. The window registry
// installs its own provider; without one the active window's name is used. Returns the one replaced.
std::function<QString()> setActiveFormProvider(std::function<QString()> provider);
QString activeFormName();

} // namespace qo::platform::dialogs
