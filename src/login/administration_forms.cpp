#include "login/administration_forms.h"

#include "login/frm_users.h"
#include "platform/forms/form_registry.h"

namespace qo::login {

void registerAdministrationForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Users>(QLatin1String(Frm_Users::Name));
}

} // namespace qo::login
