#include "purchases/purchase_forms.h"

#include "purchases/frm_intrari_taxare.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerTaxationForm();
}

} // namespace qo::purchases
