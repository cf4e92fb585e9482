#pragma once

#include <QVariantList>
#include <QtGlobal>

namespace qo::platform::forms {
class Form;
}

// Opening the report viewer: what every print command of the program does.
namespace qo::reports {

// The report viewer's window.
inline constexpr const char* ReportViewerName = "Frm_Report";

// Shows catalogue report `id` in the report viewer, modal over `owner`: writes the report request
// (Report_Id, Report_Parameters, Report_Mode "0"), loads the viewer under the hourglass and shows it.
// A viewer that abandons its opening is not shown; the hourglass goes in every case. Element n of
// `parameters` feeds input n + 1 of the report's data procedures.
void Open_Report(qint32 id, const QVariantList& parameters, platform::forms::Form* owner);

} // namespace qo::reports
