#pragma once

namespace qo::purchases {

// Registers the windows of the purchase documents with the window registry: the purchase register, the
// document editor and the dialogs they open.
void registerPurchaseForms();

} // namespace qo::purchases
