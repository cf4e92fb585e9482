#include "purchases/purchase_forms.h"

#include "purchases/frm_intrari_taxare.h"
#include "purchases/frm_lista_intrari.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerTaxationForm();
    registerPurchaseRegister();
}

} // namespace qo::purchases
