#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// The closing procedures of the whole-package imports, without parameters:
// - HS_Supl_Preluare_Pachet_IN: the supplementary unit of every taken-over purchase line without one
//   (never of a validated document), then Intrari_Calcul_Valori for each unvalidated document holding a
//   taken-over line without a statistical value.
// - HS_Supl_Preluate_Pachet_OUT: the same for the export-invoice lines (never of a closed invoice), then
//   Iesiri_Calcul_Valori with the invoice's own mode, VAT percentage and exemption.
// A second run finds nothing left to do.
void registerPackageProcedures(platform::db::ProcedureRegistry& registry);
void registerPackageProcedures();

} // namespace qo::server
