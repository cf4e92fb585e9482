#pragma once

#include "platform/forms/stub_form.h"

#include <QStringList>

namespace qo::login {

// A stand-in for a window the menu opens that is not built yet. Besides the handlers every stub logs, it
// records at load the requests the real window reads ("Name:Request Tariff_Level=2 ..."), and it carries
// the controls the menu writes (buttons, frames, check boxes, boxes, grids) under their names.
class MenuTargetStub : public platform::forms::StubForm {
    Q_OBJECT
public:
    enum class Kind { Button, Label, Frame, CheckBox, TextBox, ComboBox, Grid };
    struct Control {
        QString name;
        Kind kind;
        QString caption;
    };

    MenuTargetStub(QList<Control> controls, QStringList requests);
    void onLoad() override;

private:
    QStringList requests_;
};

// The requests of the shared state the windows read, by name, as text ("" for an unknown name).
QString requestText(const QString& name);

// Registers the main window, the About box and a stub for every window the menu opens that is not
// built yet.
void registerMainWindowForms();

// Names of the windows registered as stubs by registerMainWindowForms().
const QStringList& stubbedMenuTargets();

} // namespace qo::login
