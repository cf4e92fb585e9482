#include "intrastat/intrastat_forms.h"

#include "intrastat/frm_intrastat.h"
#include "platform/forms/stub_form.h"

namespace qo::intrastat {

void registerIntrastatForms() {
    registerDeclarationEditor();
    // The statistical-value adjustment, until it is built: the boxes the editor writes.
    platform::forms::registerStubForm(
        QStringLiteral("Frm_Recalculare_ValStat"),
        {QStringLiteral("TXT_Anul"), QStringLiteral("TXT_Luna"), QStringLiteral("TXT_Tip")});
}

} // namespace qo::intrastat
