#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers the server procedures of the declaration month. Parameters 1-4 are always the flow letter
// ("I" arrivals, "O" dispatches), the company's fiscal code, the year and the month as text; year and
// month are read as numbers (text that is none raises the procedure's error) and a month's lines carry
// them as plain number text ("2024", "3").
// - Intrastat_Verifica_Existenta (5 OUT flag): 1 when INTRASTAT holds lines of that flow, company,
//   year and month, else 0; never Null.
// - Intrastat_I, Intrastat_O: the month's declaration lines of that company rebuilt, in one
//   transaction, from the purchase documents received in the month (I) or the export invoices
//   delivered in it (O, cancelled ones left out): documents of an operation kind that is declared, from
//   or to a member state other than Romania that belonged to the Union on the document's date. Lines
//   of one customs code, origin, partner country, nature, terms, transport mode, supplementary unit and
//   partner VAT number become one declaration line; its values in lei and mass are the sums rounded
//   half away from zero to whole numbers (a net mass above 0 and under 1 kg is declared as 1), its
//   quantity the plain sum. Lines are numbered 1, 2, ... by code, origin, partner country, nature,
//   terms and mode. No document line is written. A failure leaves the month as it was.
void registerIntrastatProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerIntrastatProcedures();

} // namespace qo::server
