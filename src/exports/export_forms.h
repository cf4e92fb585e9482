#pragma once

namespace qo::exports {

// Registers the windows of the export invoices with the window registry: the invoice editor and the
// dialogs it opens.
void registerExportForms();

} // namespace qo::exports
