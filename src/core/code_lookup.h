#pragma once

// The silent look-up of a code typed in a grid cell, driven by the look-up request of SharedState
// (Lookup_Sql, Lookup_Params, Lookup_On_Company_Db, Lookup_Start_Text, Lookup_Grid, Lookup_Pair_Count,
// Lookup_Target_Columns, Lookup_Source_Columns, Lookup_Value_Changed). The pick list takes the same
// request when this finds nothing.
namespace qo::core {

// Runs Lookup_Sql with Lookup_Params on the company connection (Lookup_On_Company_Db) or the common
// one and copies fields of its first row into cells of Lookup_Grid's current row, pair by pair:
// - a blank typed text (Lookup_Start_Text "") first sets Lookup_Value_Changed;
// - Lookup_Value_Changed: every target takes its field's value; a blank value (Null or "") becomes ""
//   for pair 1 of two or more pairs, 0 for pairs 2 to 8 whose field is a whole, floating or decimal
//   number (INTEGER, BIGINT, NUMERIC, single and double), "" for every other field; a single pair takes
//   the value as read, Null included;
// - otherwise pair 1 takes the value as read and pairs 2 to 8 only fill a blank target.
// A "" into a cell that holds no text writes Null there. A pair count outside 1 to 8 writes nothing.
// Lookup_Result_Message becomes "VALOARE GASITA: <field 0> : <field 1>"; Lookup_Grid gets the focus;
// the result is true.
// No row: Lookup_Result_Message "VALOARE NEGASITA : <typed text>", the critical box "NU GASESC :
// <typed text>" titled "Mesaj", no cell written, false.
// Nothing is caught: a statement that cannot run, a missing connection or grid, an index out of range,
// a statement of fewer than two fields or a cell the grid refuses raises to the caller, and the cells
// written before keep their values.
bool Lookup_Fill_Grid();

} // namespace qo::core
