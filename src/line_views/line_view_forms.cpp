#include "line_views/line_view_forms.h"

#include "core/shared_state.h"
#include "line_views/frm_selectie_perioada.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"

namespace qo::line_views {

namespace {

// Stands for a period line view window until it is built.
class PeriodViewStandIn : public platform::forms::StubForm {
public:
    void onUnload() override {
        StubForm::onUnload();
        core::shared().Period_Filter = {};
    }
};

} // namespace

void registerLineViewForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Selectie_Intrari>(QLatin1String(Purchase_Period_Picker().window));
    reg.registerForm<Frm_Selectie_FactExp>(QLatin1String(Export_Period_Picker().window));
    for (const PeriodPickerKind* kind : {&Purchase_Period_Picker(), &Export_Period_Picker()})
        reg.registerForm<PeriodViewStandIn>(QLatin1String(kind->viewWindow));
}

} // namespace qo::line_views
