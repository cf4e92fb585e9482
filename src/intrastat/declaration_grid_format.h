#pragma once

#include <QString>
#include <QStringList>

namespace qo::platform::grid {
class Grid;
}

namespace qo::intrastat {

// Grid column numbers of a declaration month's lines, in the order the lines query selects them.
namespace declaration_column {
enum : int {
    TIP = 0,
    Cod_Fiscal = 1,
    Anul = 2,
    Luna = 3,
    Pozitia = 4,
    Cod_NC = 5,
    Descriere = 6,
    Tara_Orig = 7,
    Tara_Exp = 8,
    Tara_Dest = 9,
    Val_Fiscala = 10,
    Val_Stat = 11,
    Net = 12,
    Cantitate = 13,
    Cod_UMS = 14,
    Val_UMS = 15,
    Nat_Tranz = 16,
    Incoterms = 17,
    Mod_Transp = 18,
    Probleme = 19,
    VAT_Tara = 20,
    VAT_ID = 21,
    Count = 22,
};
}

// The field names of the lines query, in column order.
const QStringList& Declaration_Fields();

// The lines query without its WHERE and ORDER BY parts.
QString Declaration_Lines_Select();

// The columns, looks and permissions of a declaration's lines grid: the key columns and Probleme hidden
// and locked, every visible column in blue, footers shown (kept across runs), lines added, changed and
// deleted. The country columns follow the flow (see Apply_Flow_To_Country_Columns). Run after every new
// recordset.
void Format_Declaration_Grid(platform::grid::Grid& grid, const QString& flow);

// The flow's rule for the two country columns: on dispatches ("O") the country of consignment is
// always Romania, so it is locked, white and without a pick-list button; on arrivals ("I") the same
// goes for the country of destination. Any other flow gives both columns their button.
void Apply_Flow_To_Country_Columns(platform::grid::Grid& grid, const QString& flow);

// An ORDER BY list of line columns from text such as "[Tara_Orig],[POZITIA]": each comma-separated name,
// brackets dropped, must be one of the lines' fields (letter case ignored); else "Pozitia".
QString Declaration_Order(const QString& order);

} // namespace qo::intrastat
