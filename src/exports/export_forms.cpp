#include "exports/export_forms.h"

#include "exports/frm_factura_export.h"

namespace qo::exports {

void registerExportForms() {
    registerExportEditor();
}

} // namespace qo::exports
