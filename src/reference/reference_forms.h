#pragma once

#include <functional>

namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::reference {

// Registers the windows of the reference data with the window registry: the nomenclature editor, the
// tariff browser, the explanatory notes, the reference-table list, the pick list, the search dialog and
// the accounting operation kinds.
void registerReferenceForms();

// Opens the pick list over the look-up request (Lookup_*, with Lookup_Start_Text the typed text): loads
// it (the statement runs and the list is positioned), lets `prepare` set its grid GridCautare (column
// widths, text wrapping, row height), shows it modal and returns once it has been left; the chosen row
// then stands in Lookup_Grid's current row. A statement that cannot be opened raises, nothing written.
void Open_Pick_List(platform::forms::Form* owner = nullptr,
                    const std::function<void(platform::grid::Grid&)>& prepare = {});

} // namespace qo::reference
