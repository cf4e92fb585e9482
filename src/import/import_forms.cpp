#include "import/import_forms.h"

#include "import/buffered/frm_factura_export_tampon.h"
#include "import/buffered/frm_intrari_tampon.h"
#include "import/frm_preluare_tampon.h"
#include "import/frm_selectie_mod_preluare.h"
#include "import/frm_structura_fisiere.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"

namespace qo::import {

void registerImportForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Structura_Fisiere>(QLatin1String(Frm_Structura_Fisiere::Name));
    reg.registerForm<Frm_Selectie_Mod_Preluare>(QLatin1String(Frm_Selectie_Mod_Preluare::Name));
    reg.registerForm<Frm_Preluare_Tampon>(QLatin1String(Frm_Preluare_Tampon::Name));
    reg.registerForm<buffered::Frm_INTRARI_TAMPON>(QLatin1String(buffered::Frm_INTRARI_TAMPON::Name));
    reg.registerForm<buffered::Frm_Factura_Export_Tampon>(
        QLatin1String(buffered::Frm_Factura_Export_Tampon::Name));
    // The buffered imports the reading window hands its rows to: stand-ins until they are built, so that
    // the real windows win whatever the order of registration.
    for (const char* name : {Frm_Preluare_Tampon::PurchaseImport, Frm_Preluare_Tampon::ExportImport})
        if (!reg.isRegistered(QLatin1String(name)))
            platform::forms::registerStubForm(QLatin1String(name));
}

} // namespace qo::import
