/*
 * Supplies placeholder forms that append each lifecycle call to one shared static log, and
 * registers factories that build them by name.
 */
#include "platform/forms/stub_form.h"

#include "platform/forms/form_registry.h"

#include <QLineEdit>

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

void registerStubForm(const QString& name, const QStringList& boxes) {
    // The lambda holds its own copy of the box names, since the factory can run after this
    // function returns. Each call builds a new form.
    registry().registerFactory(name, [boxes] {
        auto* form = new StubForm;
        for (const QString& box : boxes)
            (new QLineEdit(form))->setObjectName(box);
        return form;
    });
}

} // namespace qo::platform::forms
