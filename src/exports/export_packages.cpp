/*
 * Opens the packages window for one invoice line. The line's key travels two ways: as a shared
 * filter, which the window reads while loading to query its rows, and as box texts, which it later
 * copies into each row it stores. The filter therefore has to be set before the load, and the
 * boxes filled after it but before the modal show.
 */
#include "exports/export_packages.h"

#include "core/shared_state.h"
#include "exports/export_document.h"
#include "exports/frm_ambalare_export.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"

namespace qo::exports {

void openPackagesWindow(platform::forms::Form* owner, const PackedLine& line) {
    auto& s = core::shared();
    s.Export_Line_Filter = Export_Key_Filter(line.number, line.date);
    // The position narrows the invoice's key to one line; without it the window would list the
    // packages of the whole invoice.
    s.Export_Line_Filter.numberEquals(QStringLiteral("Pozitia"), line.position);
    auto& forms = platform::forms::registry();
    platform::forms::Form* window = forms.load(QLatin1String(Frm_Ambalare_Export::Name));
    if (!window)
        return;
    window->setControlValue(QStringLiteral("TXT_DocumentNumar"), line.number);
    window->setControlValue(QStringLiteral("TXT_DocumentData"), line.dateText);
    window->setControlValue(QStringLiteral("TXT_DocumentPozitia"), line.positionText);
    window->setControlValue(QStringLiteral("TXT_Cod_MAPF"), line.article);
    window->setControlValue(QStringLiteral("TXT_Denumire"), line.description);
    window->setWindowTitle(QStringLiteral("Ambalare : ") + line.number + QStringLiteral(" / ") +
                           line.dateText + QStringLiteral(" - ") + line.positionText + QStringLiteral(" - ") +
                           line.article);
    forms.showModal(window, owner);
}

} // namespace qo::exports
