#pragma once

namespace qo::reference {

// Registers the windows of the reference data: the nomenclature editor.
void registerReferenceForms();

} // namespace qo::reference
