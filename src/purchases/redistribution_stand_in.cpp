/*
 * Provides a small placeholder window with two buttons that are given no action here, and
 * registers a factory so that the form registry can make the window by name.
 */
#include "purchases/redistribution_stand_in.h"

#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qo::purchases {

namespace {

class RedistributionStandIn : public platform::forms::StubForm {
public:
    RedistributionStandIn() {
        setWindowTitle(QStringLiteral("Redistribuire"));
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"CMD_Redistribuie_IN", "CMD_Redistribuie_OUT"}) {
            auto* button = new QPushButton(QStringLiteral("Redistribuie"), this);
            // Both buttons carry the same caption, so the object name is what tells them apart.
            button->setObjectName(QLatin1String(name));
            layout->addWidget(button);
        }
    }
};

} // namespace

void registerRedistributionStandIn() {
    platform::forms::registry().registerFactory(QStringLiteral("Frm_Redistribuire"),
                                                [] { return new RedistributionStandIn; });
}

} // namespace qo::purchases
