#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers the server procedures of the statistical-value adjustment of one declaration month. Each
// takes the month's key first: 1 the flow ("I" arrivals, "O" dispatches), 2 the company's fiscal code,
// 3 the year, 4 the month, as INTRASTAT holds them (text).
// - Proc_Intrastat_Grup_Recalculare_I / _O (reading): one row per partner country (Tara_Exp of
//   arrivals, Tara_Dest of dispatches), delivery terms and transport mode of the month's lines, ordered
//   by those three (a Null first), in nine columns: TIP, Cod_Fiscal, Anul, Luna, Tara, Incoterms, Mod_Transp,
//   Val_Fiscala (the group's sum) and Procent_Ajustare, the percentage by which the group's statistical
//   sum exceeds its fiscal sum (4 decimals; 0 when the fiscal sum is 0 or no line has a statistical
//   value). A month without lines gives no rows.
// - Intrastat_Recalaculeaza_Statistic (writing): takes one such row as its nine parameters and sets
//   Val_Stat of each line of the group (the country column chosen by the flow as above, Nulls matching
//   Nulls) to its Val_Fiscala increased by the percentage, rounded half away from zero to a whole
//   number and at least 1. Lines without a fiscal value and a blank percentage are left as they are; a
//   percentage that is no number raises.
void registerIntrastatAdjustProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerIntrastatAdjustProcedures();

} // namespace qo::server
