#pragma once

namespace qo::documents {

// Registers the windows the document subsystems share: the net-mass dialog and the additional-cost
// dialog. Each subsystem that opens them calls it; registering again changes nothing.
void registerDocumentForms();

} // namespace qo::documents
