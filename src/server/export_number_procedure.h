#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers NrFactura_Returneaza (company database; 1 IN series code, 2 OUT the new invoice number). It
// reserves the series' next number and gives it as text: the series code followed by the number padded
// with '0' on the left to the series' length. The next number follows the last one handed out (or is the
// series' first number), passing over numbers an export invoice already holds; it is stored as the
// series' last number in the same transaction, with the series row locked, so that two workstations
// never get the same number and an invoice that is never stored leaves a gap. A series code that is
// "0", empty, unknown or not valid raises "Seria de facturi <code> nu exista sau nu este valida"; a
// series past its last number raises "Seria <code> este epuizata". Nothing changes when it raises.
void registerExportNumberProcedure(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerExportNumberProcedure();

} // namespace qo::server
