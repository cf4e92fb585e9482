#include "intrastat/frm_intrastat.h"

namespace qo::intrastat {

// "Fisier XML": the declaration file.
void Frm_INTRASTAT::Cmd_Fisier_Click() {}

} // namespace qo::intrastat
