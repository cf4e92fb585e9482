#pragma once

#include "platform/numbers/decimal.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

namespace qo::purchases {

// Grid column numbers of the taxation window's lines, in the order its lines query selects them.
namespace tax_column {
enum : int {
    Document_Numar = 0,
    Document_Data = 1,
    Document_Intern_Data = 2,
    Cod_Furnizor = 3,
    Document_Pozitia = 4,
    Cod_MA_PF = 5,
    Cantitate = 6,
    Valoare_Lei = 7,
    Proc_Taxe = 8,
    Valoare_Taxe = 9,
    Proc_Altele = 10,
    Valoare_Altele = 11,
    Proc_TVA = 12,
    Valoare_TVA = 13,
    Count = 14,
};
}

// One computed cell of a line.
struct TaxCell {
    int column = 0;
    Decimal value;
    bool operator==(const TaxCell&) const = default;
};

// A cell of the line being edited, by column number, as the grid holds it now (typed values included).
using LineCell = std::function<QVariant(int column)>;

// A cell value as an exact decimal: numbers as they are, text by the workstation's number conventions.
// None for Empty, Null and anything that is not a number.
std::optional<Decimal> Tax_Operand(const QVariant& value);

// What a change of one cell of a line computes, in exact decimals rounded half to even to 2 places:
// - the duty rate: the duty (value in lei x rate / 100), then the VAT on the value plus the other taxes
//   plus that duty;
// - the other-taxes rate: the other taxes likewise, then the VAT on the value plus the duty plus them;
// - the VAT rate: the VAT on the value plus the duty plus the other taxes as they stand.
// Each result stands alone: an operand that is empty or no number leaves its cell out (a duty that
// cannot be computed leaves the VAT to be computed from the duty the line holds). A change of any other
// column computes nothing, so amounts typed by hand stand as typed.
QList<TaxCell> Compute_Line_Taxes(int changedColumn, const LineCell& cell);

} // namespace qo::purchases
