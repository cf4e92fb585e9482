#pragma once

#include "platform/core/error.h"
#include "platform/db/header_lines.h"
#include "platform/db/sql_filter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QWidget;

namespace qo::platform::db {
class Connection;
}

// What the purchase document editor does that can be told without its window: the document's header
// and lines, the footer texts, the mandatory labels, the key filter typed in the header and the
// remembered header values.
namespace qo::purchases {

// Names of the totals the document carries over its lines.
inline constexpr const char* Total_Valuta = "Total_Valuta";
inline constexpr const char* Total_Cantitate = "Total_Cantitate";
inline constexpr const char* Total_Net = "Total_Net";
inline constexpr const char* Total_TVA = "Total_TVA";

// The purchase documents the filter selects, each with its lines (the twenty line columns, ordered by
// their position) and the four totals over them. Read-only for viewing; otherwise headers and lines are
// written back through the connection.
std::unique_ptr<platform::db::HeaderLines> Open_Purchase_Document(const platform::db::Connection& connection,
                                                                  const platform::db::SqlFilter& filter,
                                                                  bool readOnly);

// The label a mandatory control is named by in its message: its name after the last "_".
QString Mandatory_Label(const QString& controlName);

// The first blank control of `controls` (tested in that order by their value); null when none is.
QWidget* First_Blank_Control(const QList<QWidget*>& controls);

// True when an operation-kind code marks a domestic operation: it begins with "RO" (upper case only).
bool Is_Domestic_Operation(const QString& operationKind);

// The filter of the document whose key the header shows as typed: number and supplier as text, the two
// dates read as the workstation writes them (a date that does not read matches nothing).
platform::db::SqlFilter Typed_Document_Filter(const QString& number, const QString& documentDate,
                                              const QString& receptionDate, const QString& supplier);

// The header controls remembered from one added document to the next: those whose name begins with
// "TXT" or "COMBO" (letter case ignored) with a tab place above 3. `tabOrdered` lists the header
// controls with their tab places.
struct TabbedControl {
    QWidget* control = nullptr;
    int tabIndex = 0;
};
QList<QWidget*> Remembered_Controls(const QList<TabbedControl>& tabOrdered);

// The editor's remembered-values file: System/Default/Frm_INTRARI.txt in the program folder.
QString Remembered_Values_File();
// The lines grid's layout file: System/Layout/Frm_INTRARI_GridContinut.grx in the program folder.
QString Lines_Layout_File();

} // namespace qo::purchases
