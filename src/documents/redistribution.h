#pragma once

#include "documents/document_sources.h"
#include "platform/core/error.h"
#include "platform/numbers/decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace qo::platform::db {
class Connection;
}

// What the two redistribution dialogs do with the database, apart from their windows: the net mass of
// a document spread over its lines, and an additional cost added to (or taken from) its statistical
// value.
namespace qo::documents {

// ---- Net mass ----

// The total net mass as typed: a number by the workstation's conventions; nullopt for a blank text
// and for any text that is no number ("abc", "1.2.3").
std::optional<Decimal> Net_Mass_Of(const QString& text);

// Spreads `total` over the lines of the document open in `document`: Intrari_Redistribuie_Net with the
// four key texts (purchase), Iesiri_Redistribuie_Net with the number and date texts (export), then the
// flag (1 by quantity, 0 by value) and the total. Runs nothing and gives false when one of the key
// texts is blank. A failing call raises.
bool Spread_Net_Mass(platform::db::Connection& company, const OpenDocumentKey& document, bool purchase,
                     bool byQuantity, const Decimal& total);

// ---- Additional cost ----

// The delivery-terms code, CR LF, and the sign the amounts must have: positive for EXW, FCA, FAS and
// FOB (exactly so written), negative for any other code.
QString Delivery_Terms_Warning(const QString& code);
// "Numar Document : <number>" and "Data Document : <date>" of a register row.
QString Document_Number_Caption(const RegisterRow& row);
QString Document_Date_Caption(const RegisterRow& row);
// The row's number and date as the register shows them, as the refusal of a validated purchase document
// or a closed export invoice names them: "Acest document : <number> / <date>" CR LF "Este VALIDAT, nu se
// poate modifica" (purchase) or "Este INCHIS, nu se poate modifica" (export).
QString Validated_Document_Text(const RegisterRow& row, bool purchase = true);

// The amount stored for a document: its three columns as read (each may be Null).
struct StoredCost {
    QVariant amount;
    QVariant currency;
    QVariant rate;
};

// The stored amount of the row's document: Intrari_Redistribuire_Total by the four key values
// (purchase) or Iesiri_Redistribuie_Total by number and date (export), the dates bound as days.
// nullopt when the document has none.
std::optional<StoredCost> Read_Stored_Cost(platform::db::Connection& company, bool purchase,
                                           const RegisterRow& row);

// What the user typed in the dialog's three boxes.
struct CostEntry {
    QString amount;
    QString currency;
    QString rate;
};

// Adds the amount to the statistical value of the row's document: Intrari_Redistribuie_Transport with
// the four key values, amount, currency, rate and decimals (purchase), Iesiri_Redistribuie_Transport
// with number, date, amount, currency, rate and decimals (export). Each text goes to the type of its
// parameter: a text that a number parameter cannot take raises 0x80040E21 and nothing runs.
void Spread_Cost(platform::db::Connection& company, bool purchase, const RegisterRow& row,
                 const CostEntry& entry, int currencyDecimals);

} // namespace qo::documents
