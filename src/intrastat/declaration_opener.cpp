/*
 * Opens the declaration editor in a fixed order: the filter first, since loading queries the lines
 * with it, then the month boxes, and the show last, since activation reads TXT_Tip.
 */
#include "intrastat/declaration_opener.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/target_controls.h"

namespace qo::intrastat {

using platform::forms::registry;

void Open_Declaration_Editor(platform::forms::Form* opener, const DeclarationMonth& month) {
    core::shared().Intrastat_Filter = month.filter();
    const QString name = QLatin1String(DeclarationEditorName);
    platform::forms::Form* editor = registry().load(name);
    if (!editor)
        throw Error(err::CannotCreateObject, err::standardText(err::CannotCreateObject), name);
    const std::pair<const char*, QString> boxes[] = {{"TXT_Tip", month.tip},
                                                     {"TXT_CodFiscal", month.codFiscal},
                                                     {"TXT_Anul", month.anul},
                                                     {"TXT_Luna", month.luna}};
    // An editor that lacks a box is unloaded before the error goes on, so no half-filled, hidden
    // window stays loaded.
    try {
        for (const auto& [box, value] : boxes)
            platform::forms::setControlValue(platform::forms::target::require(editor, QLatin1String(box)),
                                             value);
    } catch (const Error&) {
        registry().unload(editor);
        throw;
    }
    // Comes after the last use of month, which is only a reference and may live in the opener.
    if (opener)
        registry().unload(opener);
    registry().show(editor);
}

} // namespace qo::intrastat
