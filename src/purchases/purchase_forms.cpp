#include "purchases/purchase_forms.h"

#include "purchases/frm_lista_intrari.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerPurchaseRegister();
}

} // namespace qo::purchases
