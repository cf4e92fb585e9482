#pragma once

namespace qo::login {

// Registers the server configuration, the installation instructions and the login with the window
// registry.
void registerLoginForms();

} // namespace qo::login
