#include "login/administration_forms.h"

#include "login/frm_setari.h"
#include "login/settings_logic.h"
#include "platform/forms/form_registry.h"

namespace qo::login {

void registerAdministrationForms() {
    platform::forms::registry().registerForm<Frm_Setari>(QLatin1String(settings::FormName));
}

} // namespace qo::login
