#pragma once

#include "platform/forms/form.h"

#include <QStringList>

namespace qo::platform::forms {

// A stand-in for a window not built yet: it only logs its handlers ("Name:Load", "Name:Activate",
// "Name:QueryUnload", "Name:Unload") and can be told to refuse unloading.
class StubForm : public Form {
    Q_OBJECT
public:
    StubForm() = default;

    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

    void setRefuseUnload(bool refuse) { refuseUnload_ = refuse; }

private:
    bool refuseUnload_ = false;
};

// Registers a stub under the name with the registry; it carries a text box for each of `boxes` (by
// name), so an opener can write into the controls the real window will have.
void registerStubForm(const QString& name, const QStringList& boxes = {});

// The handlers every stub ran, in order.
QStringList& stubLog();

} // namespace qo::platform::forms
