#pragma once

#include "intrastat/declaration_month.h"

#include <QString>

// The declaration editor's commands on the month as a whole: "Verifica Date", "Tipareste" and "Excel"
// (the bodies of Frm_INTRASTAT's Cmd_Verifica_Click, Cmd_Print_Click and Cmd_Excel_Click).
namespace qo::intrastat {

// The report viewer's window and the declaration's report in it.
inline constexpr const char* ReportViewerName = "Frm_Report";
inline constexpr qint32 DeclarationReportId = 10001;

// The report request of the printed declaration: report 10001 with the flow letter, the fiscal code,
// the year, the month and the first letter of the kind ("N-Noua" gives "N", "C-Corectie" "C"), shown
// ("0").
void Set_Declaration_Report_Request(const DeclarationMonth& month, const QString& kind);

// The report viewer, until the reports subsystem brings its own: a stand-in under the same name.
void registerReportViewerStandIn();

} // namespace qo::intrastat
