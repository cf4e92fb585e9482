#include "exports/export_forms.h"

#include "exports/frm_ambalare_export.h"
#include "exports/frm_factura_export.h"
#include "exports/frm_lista_fact_exp.h"
#include "exports/frm_modele.h"
#include "exports/frm_packinglist.h"
#include "exports/frm_redistribuire_materiale.h"
#include "exports/frm_txt_multiline.h"

namespace qo::exports {

void registerExportForms() {
    registerExportEditor();
    registerLongTextDialog();
    registerMaterialsDialog();
    registerModelsWindow();
    registerExportRegister();
    registerPackagesDialog();
    registerPackingList();
}

} // namespace qo::exports
