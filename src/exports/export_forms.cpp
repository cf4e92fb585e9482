#include "exports/export_forms.h"

#include "exports/frm_ambalare_export.h"
#include "exports/frm_factura_export.h"
#include "exports/frm_packinglist.h"
#include "exports/frm_redistribuire_materiale.h"
#include "exports/frm_txt_multiline.h"

namespace qo::exports {

void registerExportForms() {
    registerExportEditor();
    registerLongTextDialog();
    registerMaterialsDialog();
    registerPackagesDialog();
    registerPackingList();
}

} // namespace qo::exports
