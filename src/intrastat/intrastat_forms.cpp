#include "intrastat/intrastat_forms.h"

#include "intrastat/declaration_actions.h"
#include "intrastat/frm_intrastat.h"
#include "intrastat/frm_intrastat_preluare.h"
#include "intrastat/frm_intrastat_selectie.h"
#include "intrastat/frm_recalculare_valstat.h"

namespace qo::intrastat {

void registerIntrastatForms() {
    registerTakeOverWindow();
    registerMonthChoiceWindow();
    registerDeclarationEditor();
    registerReportViewerStandIn();
    registerRecalculareValStat();
}

} // namespace qo::intrastat
