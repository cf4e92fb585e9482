#include "purchases/purchase_forms.h"

namespace qo::purchases {

void registerPurchaseForms() {}

} // namespace qo::purchases
