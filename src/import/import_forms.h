#pragma once

namespace qo::import {

// Registers the windows of the import side: the structure editor, the structure chooser, the window
// that reads a source file into the import buffer, the take-over from the customs-management program (with
// stand-ins of the buffered imports it opens, until they are built).
void registerImportForms();

} // namespace qo::import
