#pragma once

#include <functional>

namespace qo::login {

// Ends the program: every window is unloaded and the event loop left. Tests put a recorder in its place.
void endProgram();
void setProgramEnd(std::function<void()> end);

} // namespace qo::login
