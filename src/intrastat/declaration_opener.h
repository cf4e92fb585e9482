#pragma once

#include "intrastat/declaration_month.h"

namespace qo::platform::forms {
class Form;
}

namespace qo::intrastat {

// The name of the declaration editor's window.
inline constexpr const char* DeclarationEditorName = "Frm_INTRASTAT";

// Opens the declaration editor on a month, as the take-over and the month choice do: Intrastat_Filter
// selects the month's lines, the editor is loaded, its boxes TXT_Tip, TXT_CodFiscal, TXT_Anul and
// TXT_Luna get the month's key, the opener is unloaded and the editor is shown. Raises 429 when the
// editor cannot be loaded and 424 when it lacks one of the boxes (the editor is then unloaded again and
// the opener stays).
void Open_Declaration_Editor(platform::forms::Form* opener, const DeclarationMonth& month);

} // namespace qo::intrastat
