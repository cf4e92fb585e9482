/*
 * Registers the reference windows with the form registry and opens the pick list as a modal
 * window. Open_Pick_List loads the form first, so its grid exists before the caller's prepare
 * touches it, and shows it last.
 */
#include "reference/reference_forms.h"

#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "reference/frm_actualizari_generale.h"
#include "reference/frm_cautare.h"
#include "reference/frm_cautaretabele.h"
#include "reference/frm_explicativ.h"
#include "reference/frm_fel_op_conta.h"
#include "reference/frm_hs.h"
#include "reference/frm_lista_tabele.h"

namespace qo::reference {

using platform::forms::registry;

void registerReferenceForms() {
    registerNomenclatureEditor();
    registerTariffBrowser();
    registerReferenceList();
    registry().registerForm<Frm_CautareTabele>(QLatin1String(Frm_CautareTabele::Name));
    registry().registerForm<FRM_cautare>(QLatin1String(FRM_cautare::Name));
    registerOperationKindsForm();
    registry().registerForm<Frm_Explicativ>(QLatin1String(Frm_Explicativ::Name));
}

void Open_Pick_List(platform::forms::Form* owner, const std::function<void(platform::grid::Grid&)>& prepare) {
    auto* list = registry().load<Frm_CautareTabele>(QLatin1String(Frm_CautareTabele::Name));
    if (!list)
        return;
    // A failed load is kept in the form rather than thrown, so the form is unloaded before the
    // failure is raised to the caller; otherwise it would stay loaded.
    if (const auto failure = list->loadError()) {
        registry().unload(list);
        throw Error(*failure);
    }
    if (prepare)
        if (auto* grid = list->control<platform::grid::Grid>(QStringLiteral("GridCautare")))
            prepare(*grid);
    registry().showModal(list, owner);
}

} // namespace qo::reference
