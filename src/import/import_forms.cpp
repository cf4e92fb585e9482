#include "import/import_forms.h"

#include "import/frm_selectie_mod_preluare.h"
#include "import/frm_structura_fisiere.h"
#include "platform/forms/form_registry.h"

namespace qo::import {

void registerImportForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Structura_Fisiere>(QLatin1String(Frm_Structura_Fisiere::Name));
    reg.registerForm<Frm_Selectie_Mod_Preluare>(QLatin1String(Frm_Selectie_Mod_Preluare::Name));
}

} // namespace qo::import
