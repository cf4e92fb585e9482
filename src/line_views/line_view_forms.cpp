/*
 * Ties the two month pickers and the two line views to window names taken from their kind records,
 * so a picker's viewWindow text must match the name its view is registered under.
 */
#include "line_views/line_view_forms.h"

#include "line_views/frm_line_view.h"
#include "line_views/frm_selectie_perioada.h"
#include "platform/forms/form_registry.h"

namespace qo::line_views {

void registerLineViewForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Selectie_Intrari>(QLatin1String(Purchase_Period_Picker().window));
    reg.registerForm<Frm_Selectie_FactExp>(QLatin1String(Export_Period_Picker().window));
    reg.registerForm<Frm_Intrari_Toate>(QLatin1String(Purchase_Line_View().window));
    reg.registerForm<Frm_Fact_Exp_Toate>(QLatin1String(Export_Line_View().window));
}

} // namespace qo::line_views
