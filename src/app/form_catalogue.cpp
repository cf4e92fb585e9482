#include "app/form_catalogue.h"

#include "core/startup.h"
#include "platform/forms/stub_form.h"

namespace qo::app {

void registerForms() {
    // Windows still to be built stand in as empty windows of their names.
    qo::platform::forms::registerStubForm(QString::fromLatin1(qo::core::ServerConfigurationForm));
    qo::platform::forms::registerStubForm(QString::fromLatin1(qo::core::LoginForm));
}

} // namespace qo::app
