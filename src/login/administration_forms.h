#pragma once

namespace qo::login {

// Registers the administration windows the main menu opens (the company window, the settings dialog and
// the logins window) with the window registry, in place of their stand-ins. Runs after the main window's
// registration.
void registerAdministrationForms();

} // namespace qo::login
