#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers the server procedures of the purchase documents. Each runs in one transaction; a document
// is named by its number, date, reception date and supplier (parameters 1 to 4); dates and numbers
// may come as typed text.
// - Return_Curs (common; 1 IN currency, 2 IN date, 3 IN OUT rate): the rate of the currency valid on
//   that date (the latest on or before it), 1 for RON; Null when there is none or it is not above 0.
// - Intrari_Calcul_Valori (key, 5 IN supplier-VAT flag): completes every line's values in lei, its
//   unit cost in the currency (with its share of the supplier's additional sums) and its statistical
//   value, spreads the stored additional cost again, and with the flag set recomputes the VAT in the
//   currency. A document without a rate keeps its lei values Null. No document: nothing happens.
// - Intrari_Validare_Document (key): marks the document validated.
// - Intrari_Redistribuie_Net (key, 5 IN 1 by quantity / 0 by value, 6 IN total net mass): rewrites
//   the lines' net masses so that they add up to the total.
// - Intrari_Redistribuie_Transport (key, 5 IN amount, 6 IN currency, 7 IN rate, 8 IN currency
//   decimals): stores the additional cost (an amount or rate of 0 removes it) and spreads it in lei
//   over the lines' statistical values.
// The two spreads refuse a validated document and give what rounding leaves over to the first line.
void registerPurchaseProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerPurchaseProcedures();

} // namespace qo::server
