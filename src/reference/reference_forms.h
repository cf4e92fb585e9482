#pragma once

namespace qo::reference {

// Registers the windows of the reference data with the window registry: the search dialog.
void registerReferenceForms();

} // namespace qo::reference
