#include "reports/report_forms.h"

#include "platform/forms/form_registry.h"
#include "reports/frm_report.h"

namespace qo::reports {

void registerReportForms() {
    platform::forms::registry().registerForm<Frm_Report>(QLatin1String(Frm_Report::Name));
}

} // namespace qo::reports
