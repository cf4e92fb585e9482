/*
 * Hands registration on to the purchase register, the document editor, the taxation form and
 * finally the document forms, in that order.
 */
#include "purchases/purchase_forms.h"

#include "documents/document_forms.h"
#include "purchases/frm_intrari.h"
#include "purchases/frm_intrari_taxare.h"
#include "purchases/frm_lista_intrari.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerPurchaseRegister();
    registerPurchaseEditor();
    registerTaxationForm();
    documents::registerDocumentForms();
}

} // namespace qo::purchases
