#include "exports/export_forms.h"

#include "documents/document_forms.h"
#include "exports/frm_ambalare_export.h"
#include "exports/frm_factura_export.h"
#include "exports/frm_lista_fact_exp.h"
#include "exports/frm_modele.h"
#include "exports/frm_packinglist.h"
#include "exports/frm_redistribuire_materiale.h"
#include "exports/frm_txt_multiline.h"

namespace qo::exports {

void registerExportForms() {
    // The net-mass dialog of the invoice editor and the additional-cost dialog of the register.
    documents::registerDocumentForms();
    registerExportEditor();
    registerLongTextDialog();
    registerMaterialsDialog();
    registerModelsWindow();
    registerExportRegister();
    registerPackagesDialog();
    registerPackingList();
}

} // namespace qo::exports
