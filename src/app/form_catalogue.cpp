#include "app/form_catalogue.h"

#include "core/startup.h"
#include "login/menu_targets.h"
#include "platform/forms/stub_form.h"

namespace qo::app {

void registerForms() {
    // Windows still to be built stand in as empty windows of their names.
    qo::platform::forms::registerStubForm(QString::fromLatin1(qo::core::ServerConfigurationForm));
    qo::platform::forms::registerStubForm(QString::fromLatin1(qo::core::LoginForm));
    // The main window, the About box and stand-ins for the windows its menu opens.
    qo::login::registerMainWindowForms();
}

} // namespace qo::app
