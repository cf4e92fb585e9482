#pragma once

#include "exports/export_lines_format.h"

#include "platform/db/header_lines.h"
#include "platform/db/sql_filter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QWidget;

namespace qo::platform::db {
class Connection;
}

// What the export invoice editor does that can be told without its window: the invoice's header and
// lines, its key filter, the footer texts, the mandatory labels and the rules the window applies on
// activation, saving and closing.
namespace qo::exports {

// Names of the totals the invoice carries over its lines.
inline constexpr const char* Total_Valuta = "Total_Valuta";
inline constexpr const char* Total_Net = "Total_Net";
inline constexpr const char* Total_Cantitate = "Total_Cantitate";
inline constexpr const char* Total_Valoare_2 = "Total_Valoare_2";

// The thirty line columns, comma-separated, in grid order.
QString Export_Line_Columns();

// The invoices the filter selects, each with its lines (ordered by position) and the four totals over
// them (Null for an invoice without lines). Read-only for viewing; otherwise headers and lines are
// written back through the connection.
std::unique_ptr<platform::db::HeaderLines> Open_Export_Document(const platform::db::Connection& connection,
                                                                const platform::db::SqlFilter& filter,
                                                                bool readOnly);

// The filter of one invoice by its key. An empty number and an invalid date select none (a new
// invoice not stored yet).
platform::db::SqlFilter Export_Key_Filter(const QString& number, const QDate& date);
// The same from the number and date as the header shows them (a date that does not read matches none).
platform::db::SqlFilter Typed_Export_Filter(const QString& number, const QString& dateText);

// The footer of the value column: the lines' value plus the four added or subtracted sums typed in the
// header, blank ones counting as 0. None when a sum is not a number: the footer keeps what it shows.
std::optional<QString> Export_Value_Footer(const QVariant& totalValue, const QStringList& sums);

// A mandatory control's label in its message: its name after the first "_" (TXT_VAT_Destinatar gives
// "VAT_Destinatar").
QString Export_Mandatory_Label(const QString& controlName);

// The first control of `ordered` that is a text box, a combo or a check box tagged "1" and blank; null
// when none is. A check box is never blank.
QWidget* First_Blank_Mandatory(const QList<QWidget*>& ordered);

// A consignee VAT ID the save accepts: longer than two characters.
bool Consignee_Vat_Accepted(const QString& vat);

// The calculation mode passed to the completion on closing: the one shown, "1" when none is.
QString Closing_Calculation_Mode(const QString& shown);

// True when the calculation mode uses the lohn materials value ("12" or "2"): its column and the
// materials redistribution are shown.
bool Lohn_Materials_Mode(const QString& mode);

// The lines grid's layout file: System/Layout/Frm_Factura_Export_GridFactCon.grx in the program folder.
QString Export_Lines_Layout_File();

} // namespace qo::exports
