#include "login/administration_forms.h"

#include "login/frm_creare_firma.h"
#include "platform/forms/form_registry.h"

namespace qo::login {

void registerAdministrationForms() {
    auto& forms = platform::forms::registry();
    forms.registerForm<Frm_Creare_Firma>(QLatin1String(Frm_Creare_Firma::Name));
}

} // namespace qo::login
