#include "purchases/purchase_forms.h"

#include "purchases/frm_intrari.h"
#include "purchases/frm_intrari_taxare.h"
#include "purchases/frm_lista_intrari.h"
#include "purchases/redistribution_stand_in.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerTaxationForm();
    registerPurchaseRegister();
    registerPurchaseEditor();
    registerRedistributionStandIn();
}

} // namespace qo::purchases
