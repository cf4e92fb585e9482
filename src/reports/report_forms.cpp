#include "reports/report_forms.h"

#include "platform/forms/stub_form.h"
#include "reports/open_report.h"

namespace qo::reports {

void registerReportForms() {
    platform::forms::registerStubForm(QLatin1String(ReportViewerName));
}

} // namespace qo::reports
