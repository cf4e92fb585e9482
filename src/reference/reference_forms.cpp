#include "reference/reference_forms.h"

#include "platform/forms/form_registry.h"
#include "reference/frm_cautare.h"

namespace qo::reference {

using platform::forms::registry;

void registerReferenceForms() {
    registry().registerForm<FRM_cautare>(QLatin1String(FRM_cautare::Name));
}

} // namespace qo::reference
