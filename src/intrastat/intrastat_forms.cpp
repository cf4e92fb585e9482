#include "intrastat/intrastat_forms.h"

#include "intrastat/frm_intrastat_preluare.h"
#include "intrastat/frm_intrastat_selectie.h"

namespace qo::intrastat {

void registerIntrastatForms() {
    registerTakeOverWindow();
    registerMonthChoiceWindow();
}

} // namespace qo::intrastat
