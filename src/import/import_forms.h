#pragma once

namespace qo::import {

// Registers the windows of the import side: the structure editor, the structure chooser and the window
// that reads a source file into the import buffer.
void registerImportForms();

} // namespace qo::import
