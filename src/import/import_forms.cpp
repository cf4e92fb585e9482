/*
 * Enters six import windows into the shared form registry, each under the Name constant of its own
 * class.
 */
#include "import/import_forms.h"

#include "import/buffered/frm_factura_export_tampon.h"
#include "import/buffered/frm_intrari_tampon.h"
#include "import/frm_preluare_in_brend.h"
#include "import/frm_preluare_tampon.h"
#include "import/frm_selectie_mod_preluare.h"
#include "import/frm_structura_fisiere.h"
#include "platform/forms/form_registry.h"

namespace qo::import {

// A new import window needs a line here with its own distinct Name before it can be opened through
// the registry. The names are read from the classes, so the strings exist in one place only.
void registerImportForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Structura_Fisiere>(QLatin1String(Frm_Structura_Fisiere::Name));
    reg.registerForm<Frm_Selectie_Mod_Preluare>(QLatin1String(Frm_Selectie_Mod_Preluare::Name));
    reg.registerForm<Frm_Preluare_Tampon>(QLatin1String(Frm_Preluare_Tampon::Name));
    reg.registerForm<Frm_Preluare_IN_Brend>(QLatin1String(Frm_Preluare_IN_Brend::Name));
    // The buffered imports the reading window hands its rows to.
    reg.registerForm<buffered::Frm_INTRARI_TAMPON>(QLatin1String(buffered::Frm_INTRARI_TAMPON::Name));
    reg.registerForm<buffered::Frm_Factura_Export_Tampon>(
        QLatin1String(buffered::Frm_Factura_Export_Tampon::Name));
}

} // namespace qo::import
