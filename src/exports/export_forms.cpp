#include "exports/export_forms.h"

#include "exports/export_packages.h"
#include "exports/frm_factura_export.h"
#include "exports/frm_modele.h"
#include "exports/frm_lista_fact_exp.h"
#include "exports/frm_redistribuire_materiale.h"
#include "exports/frm_txt_multiline.h"
#include "platform/forms/stub_form.h"

namespace qo::exports {

void registerExportForms() {
    registerExportEditor();
    registerLongTextDialog();
    registerMaterialsDialog();
    platform::forms::registerStubForm(QLatin1String(Frm_Ambalare_Export),
                                      {QStringLiteral("TXT_DocumentNumar"),
                                       QStringLiteral("TXT_DocumentData"),
                                       QStringLiteral("TXT_DocumentPozitia"), QStringLiteral("TXT_Cod_MAPF"),
                                       QStringLiteral("TXT_Denumire")});
    registerModelsWindow();
    registerExportRegister();
}

} // namespace qo::exports
