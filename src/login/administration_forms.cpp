/*
 * Registers the company creation, settings and user windows under their names; the settings
 * window's name comes from the settings logic, while the other two classes carry their own.
 */
#include "login/administration_forms.h"

#include "login/frm_creare_firma.h"
#include "login/frm_setari.h"
#include "login/frm_users.h"
#include "login/settings_logic.h"
#include "platform/forms/form_registry.h"

namespace qo::login {

void registerAdministrationForms() {
    auto& forms = platform::forms::registry();
    forms.registerForm<Frm_Creare_Firma>(QLatin1String(Frm_Creare_Firma::Name));
    forms.registerForm<Frm_Setari>(QLatin1String(settings::FormName));
    forms.registerForm<Frm_Users>(QLatin1String(Frm_Users::Name));
}

} // namespace qo::login
