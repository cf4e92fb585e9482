#pragma once

#include <QString>

namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// Grid column numbers of an export invoice's lines, in the order the editor's lines query selects them,
// and the packing column the layout adds after them.
namespace line_column {
enum : int {
    Document_Numar = 0,
    Document_Data = 1,
    Pozitia = 2,
    Cod_MA_PF = 3,
    Comanda = 4,
    Comanda_Partener = 5,
    Cod_MA_PF_Partener = 6,
    Denumire = 7,
    Denumire_1 = 8,
    UM = 9,
    Cantitate = 10,
    Pret_Unitar = 11,
    Valoare = 12,
    Tara_Origine = 13,
    Cod_Vamal = 14,
    HS_UM_Supl = 15,
    UM_Supl = 16,
    Cantitate_Supl = 17,
    Net = 18,
    Valoare_1 = 19,
    Valoare_2 = 20,
    Valoare_3 = 21,
    Valoare_4 = 22,
    Valoare_5 = 23,
    Mod_Calcul_Valoare = 24,
    TVA = 25,
    Net_Unitar = 26,
    PretUnitar_Valuta_Cost = 27,
    Valoare_Lei = 28,
    Unitar_Valoare_2 = 29,
    Count = 30,       // the bound columns
    Mod_Ambalare = 30 // the unbound packing column, outside view mode
};
}

// What the packing column shows on every line.
inline QString packingColumnText() {
    return QStringLiteral("----><----");
}

// The export lines grid's columns and permissions. Lines can be added, changed and deleted unless
// `documentMode` is 0 (view only). The key columns and `Valoare_1`, `Valoare_3` stay hidden and locked;
// the article, description, origin and customs-code columns get their cell button outside view mode;
// `HS_UM_Supl` is a check box. The lohn materials column (`Valoare_2`) starts hidden and locked: the
// calculation mode shows it. The columns after it (22 to 29) show their field names as captions. The
// unbound "Mod Ambalare" column (30) is added outside view mode only while the grid has no column 30 yet.
// Run again after a new recordset, it lays out columns 0 to 21 again in place and keeps the rest as the
// window and the user left it: the column order, the footers, the lohn column's state, columns 22 to 30.
void Format_Lines_Grid(platform::grid::Grid& grid, int documentMode);

} // namespace qo::exports
