#include "platform/forms/stub_form.h"

#include "platform/forms/form_registry.h"

namespace qo::platform::forms {

QStringList& stubLog() {
    static QStringList log;
    return log;
}

void StubForm::onLoad() {
    stubLog() << objectName() + QStringLiteral(":Load");
}

void StubForm::onActivate() {
    stubLog() << objectName() + QStringLiteral(":Activate");
}

void StubForm::onQueryUnload(bool& cancel) {
    stubLog() << objectName() + QStringLiteral(":QueryUnload");
    cancel = refuseUnload_;
}

void StubForm::onUnload() {
    stubLog() << objectName() + QStringLiteral(":Unload");
}

void registerStubForm(const QString& name) {
    registry().registerFactory(name, [] { return new StubForm; });
}

} // namespace qo::platform::forms
