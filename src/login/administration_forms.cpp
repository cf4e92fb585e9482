#include "login/administration_forms.h"

#include "platform/forms/form_registry.h"

namespace qo::login {

void registerAdministrationForms() {}

} // namespace qo::login
