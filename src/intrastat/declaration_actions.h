#pragma once

#include "intrastat/declaration_month.h"

#include <QString>
#include <QVariantList>

// The declaration editor's commands on the month as a whole: "Verifica Date", "Tipareste" and "Excel"
// (the bodies of Frm_INTRASTAT's Cmd_Verifica_Click, Cmd_Print_Click and Cmd_Excel_Click).
namespace qo::intrastat {

// The declaration's report in the report viewer.
inline constexpr qint32 DeclarationReportId = 10001;

// The inputs of the printed declaration's report: the flow letter, the fiscal code, the year, the month
// and the first letter of the kind ("N-Noua" gives "N", "C-Corectie" "C").
QVariantList Declaration_Report_Parameters(const DeclarationMonth& month, const QString& kind);

} // namespace qo::intrastat
