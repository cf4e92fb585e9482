#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// The connection flag that silences the export-lines trigger Update_Fact_Exp for one connection.
inline constexpr const char* SuppressLineTriggerFlag = "suppress_update_fact_exp";

// Registers the server procedures of the export invoices. Each runs in one transaction; an invoice is
// named by its number and date (parameters 1 and 2); dates and numbers may come as typed text.
// - Iesiri_Calcul_Valori (key, 3 IN calculation mode, "1" when empty, 4 IN VAT percent, 5 IN exempt
//   flag): completes every line's mode, base value, value in lei, unit cost in the currency (with its
//   share of the invoice's added and deducted sums), VAT and statistical value, and spreads the stored
//   additional cost again. The line trigger is silenced on the calling connection meanwhile and its
//   flag given back as it was, however the procedure ends. No invoice: nothing happens.
// - Iesiri_Redistribuie_Net (key, 3 IN 1 by quantity / 0 by value, 4 IN total net mass): rewrites the
//   lines' net masses so that they add up to the total.
// - Iesiri_Redistribuie_Transport (key, 3 IN amount, 4 IN currency, 5 IN rate, 6 IN currency
//   decimals): stores the additional cost (an amount or rate of 0 removes it) and spreads it in lei
//   over the lines' statistical values.
// The two spreads refuse a closed invoice and give what rounding leaves over to the first line.
void registerExportProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerExportProcedures();

} // namespace qo::server
