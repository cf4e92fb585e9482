#include "intrastat/intrastat_forms.h"

#include "intrastat/frm_intrastat.h"
#include "intrastat/frm_recalculare_valstat.h"

namespace qo::intrastat {

void registerIntrastatForms() {
    registerDeclarationEditor();
    registerRecalculareValStat();
}

} // namespace qo::intrastat
