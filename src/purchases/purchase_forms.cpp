#include "purchases/purchase_forms.h"

#include "purchases/frm_calculeazavaluta.h"
#include "purchases/frm_redistribuire.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerNetMassDialog();
    registerCostSpreadDialog();
}

} // namespace qo::purchases
