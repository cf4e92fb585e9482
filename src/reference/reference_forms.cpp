#include "reference/reference_forms.h"

#include "reference/frm_actualizari_generale.h"

namespace qo::reference {

void registerReferenceForms() {
    registerNomenclatureEditor();
}

} // namespace qo::reference
