#pragma once

namespace qo::app {

// Registers every window of the program with the window registry, by name.
void registerForms();

} // namespace qo::app
