/*
 * Ties each report window's class to its Name in the form registry, so the window can be found by
 * that name; the query builder is added through its own function.
 */
#include "reports/report_forms.h"

#include "platform/forms/form_registry.h"
#include "reports/frm_cautare_selectie.h"
#include "reports/frm_report.h"
#include "reports/report_chooser.h"

namespace qo::reports {

void registerReportForms() {
    auto& forms = platform::forms::registry();
    forms.registerForm<Frm_Report>(QLatin1String(Frm_Report::Name));
    forms.registerForm<Frm_Export_Report>(QLatin1String(Frm_Export_Report::Name));
    forms.registerForm<Frm_Intrari_Report>(QLatin1String(Frm_Intrari_Report::Name));
    registerQueryBuilderForm();
}

} // namespace qo::reports
