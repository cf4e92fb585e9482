#pragma once

namespace qo::platform::grid {
class Grid;
}

namespace qo::purchases {

// Grid column numbers of a purchase document's lines, in the order the editor's lines query selects them.
namespace line_column {
enum : int {
    Document_Numar = 0,
    Document_Data = 1,
    Document_Intern_Data = 2,
    Cod_Furnizor = 3,
    Document_Pozitia = 4,
    Cod_MA_PF = 5,
    Denumire = 6,
    UM = 7,
    Cantitate = 8,
    Valoare_Valuta = 9,
    Tara_Origine = 10,
    Net = 11,
    Cod_Vamal = 12,
    HS_UM_Supl = 13,
    UM_Supl = 14,
    Cantitate_Supl = 15,
    Net_Unitar = 16,
    PretUnitar_Valuta = 17,
    Valoare_TVA = 18,
    Proc_TVA = 19,
    Count = 20,
};
}

// The purchase lines grid's columns and permissions: lines can be added, changed and deleted unless
// `documentMode` is 0 (view only); the key columns and the two unit columns stay hidden and locked; the
// article, origin and customs-code columns get their cell button outside view mode. The visibility and
// lock of the Intrastat columns (10 to 15) are kept as they stand, so that a later run keeps what the
// domestic-operation switch set. Footers stay as they were. Run after every new recordset.
void Format_Lines_Grid(platform::grid::Grid& grid, int documentMode);

} // namespace qo::purchases
