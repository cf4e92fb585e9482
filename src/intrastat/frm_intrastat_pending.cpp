#include "intrastat/frm_intrastat.h"

namespace qo::intrastat {

// "Verifica Date": the verification of the month's lines.
void Frm_INTRASTAT::Cmd_Verifica_Click() {}

// "Tipareste": the declaration's report.
void Frm_INTRASTAT::Cmd_Print_Click() {}

// "Excel": the month's lines in a workbook.
void Frm_INTRASTAT::Cmd_Excel_Click() {}

// "Fisier XML": the declaration file.
void Frm_INTRASTAT::Cmd_Fisier_Click() {}

} // namespace qo::intrastat
