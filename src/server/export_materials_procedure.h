#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers Iesiri_Redistribuie_Materiale (company database; 1 IN invoice number, 2 IN invoice date,
// 3 IN materials value; the date and the value may come as typed text). In one transaction it spreads
// the value, rounded half away from zero to 2 decimals, over the invoice's lines as their lohn
// materials value (Valoare_2), and sets each line's materials value per unit (Unitar_Valoare_2) to its
// share over its quantity where it has one. The lines weigh by quantity times materials per unit; where
// those add up to 0, by net mass; then by value; then equally. What rounding leaves over goes to the
// first line by position. A closed invoice is refused and nothing changes; no such invoice, nothing
// happens. The lines' other values follow from Valoare_2 as after any line write (the line trigger,
// or the invoice's completion when the trigger is silenced on the connection).
void registerExportMaterialsProcedure(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerExportMaterialsProcedure();

} // namespace qo::server
