#pragma once

namespace qo::import {

// Registers the windows of the import side: the structure editor, the structure chooser and the window
// that reads a source file into the import buffer (with stand-ins of the buffered imports it opens, until
// they are built).
void registerImportForms();

} // namespace qo::import
