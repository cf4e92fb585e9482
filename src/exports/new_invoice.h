#pragma once

#include <QString>

class QWidget;

namespace qo::core {
struct SharedState;
}
namespace qo::platform::db {
class Recordset;
}

// The filling of a new export invoice while its editor loads: the defaults of the new header row, the
// seller block built from the current company, and the invoice model chosen for it.
namespace qo::exports {

// The seller block: the company's lines joined by CR LF. The full form (a new invoice's default) gives
// the post code, town and county on one line and the country on the next; the short form (after a
// model) gives the post code, town and country on one line, without the county.
enum class SellerForm { Full, Short };
QString Seller_Block(const core::SharedState& state, SellerForm form);

// Writes the defaults of a new invoice into the current row of `header` (the row just added): the
// number New_Invoice_Number, today's date as document and delivery date, the company as seller, "UE",
// "1.1", transport "3", mode "1", 30 days, 19 %, the VAT exemptions and the collection ticked. A value the
// row refuses is skipped and the next one written.
void Fill_New_Invoice_Defaults(platform::db::Recordset& header);

// The model's file for a model name: "System/FacturiExport/Modele/<name>.txt" under the program folder
// (a file whose name differs only in letter case is found as well).
QString Invoice_Model_Path(const QString& modelName);

// Applies the invoice model Invoice_Model_Name (when not blank) to the controls of `window`, then writes
// the dates, the seller's code, VAT number and short seller block again into the current row of `header`,
// and finally empties the rate and the four reasons and sets the four sums to "0". The model's lines give
// control name and value at the first "="; "|" comes back as a line break; the number line is skipped; a
// check box takes an empty value as ticked. A missing or unreadable file, a line without "=", a name no
// control has or a check-box value other than 0, 1 or 2 is passed over silently.
void Apply_Invoice_Model(QWidget* window, platform::db::Recordset& header);

} // namespace qo::exports
