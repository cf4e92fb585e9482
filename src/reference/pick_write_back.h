#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// What the pick list writes into the opener's grid row when it is left with a row chosen.
namespace qo::reference {

// The cell of a column of the chosen row; an invalid variant for a column the row does not have.
using ChosenCell = std::function<QVariant(int column)>;

// The write-back of the look-up request (Lookup_*) from the chosen row:
// - Lookup_Value_Changed becomes true when the chosen row's first source value (blank read as "")
//   differs from Lookup_Start_Text (letter case counts), or when the start text is empty;
// - for pairs 1 to Lookup_Pair_Count (nothing outside 1 to 8), the target column of Lookup_Grid's
//   current row receives the source column's value: every value unchanged when Lookup_Value_Changed
//   is true; otherwise pair 1 always, pairs 2 to 8 only where the target is blank (Null, Empty, "");
// - Lookup_Result_Message becomes "VALOARE GASITA: " + column 0 + " : " + column 1 (Null gives "").
// A cell the grid refuses, a column the row does not have or no target grid raises; cells written
// before keep their values and the result text is not set.
void Write_Back_Row(const ChosenCell& chosen);

// The value as the result text shows it: "" for Null and Empty, numbers and dates as the grid shows them.
QString cellText(const QVariant& value);

} // namespace qo::reference
