/*
 * Binds three window classes to the name constants by which the window registry knows them, so it
 * has to run before any of these windows is requested by name.
 */
#include "login/login_forms.h"

#include "core/startup.h"
#include "login/frm_configurare.h"
#include "login/frm_instructiuni_mssql.h"
#include "login/frm_selectie_firma.h"
#include "login/login_logic.h"
#include "platform/forms/form_registry.h"

namespace qo::login {

void registerLoginForms() {
    auto& forms = platform::forms::registry();
    forms.registerForm<Frm_Configurare>(QLatin1String(core::ServerConfigurationForm));
    forms.registerForm<Frm_Selectie_Firma>(QLatin1String(core::LoginForm));
    forms.registerForm<Frm_Instructiuni_MSSQL>(QLatin1String(EngineSetupForm));
}

} // namespace qo::login
