/*
 * Gathers the registration of the four Intrastat windows in one call, so that a caller needs none
 * of their headers.
 */
#include "intrastat/intrastat_forms.h"

#include "intrastat/frm_intrastat.h"
#include "intrastat/frm_intrastat_preluare.h"
#include "intrastat/frm_intrastat_selectie.h"
#include "intrastat/frm_recalculare_valstat.h"

namespace qo::intrastat {

void registerIntrastatForms() {
    registerTakeOverWindow();
    registerMonthChoiceWindow();
    registerDeclarationEditor();
    registerRecalculareValStat();
}

} // namespace qo::intrastat
