#include "purchases/purchase_forms.h"

#include "purchases/frm_intrari.h"
#include "purchases/redistribution_stand_in.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerPurchaseEditor();
    registerRedistributionStandIn();
}

} // namespace qo::purchases
