/*
 * Puts the report request into the shared state, then loads the viewer, which reads that request
 * while it loads.
 */
#include "reports/open_report.h"

#include "core/shared_state.h"
#include "platform/core/go_on.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"

namespace qo::reports {

void Open_Report(qint32 id, const QVariantList& parameters, platform::forms::Form* owner) {
    auto& s = core::shared();
    s.Report_Id = id;
    s.Report_Parameters = parameters;
    s.Report_Mode = QStringLiteral("0");
    platform::forms::BusyCursor busy;
    // A failure to load or show ends here rather than reaching the print command that called.
    goOn([owner] {
        auto& forms = platform::forms::registry();
        if (platform::forms::Form* viewer = forms.load(QLatin1String(ReportViewerName)))
            forms.showModal(viewer, owner);
    });
}

} // namespace qo::reports
