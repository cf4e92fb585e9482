/*
 * Registers both shared document dialogs in one call for the subsystems that open them.
 */
#include "documents/document_forms.h"

#include "documents/frm_calculeazavaluta.h"
#include "documents/frm_redistribuire.h"

namespace qo::documents {

void registerDocumentForms() {
    registerNetMassDialog();
    registerCostSpreadDialog();
}

} // namespace qo::documents
