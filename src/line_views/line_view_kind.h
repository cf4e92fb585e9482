#pragma once

#include "platform/db/sql_filter.h"
#include "platform/grid/grid_column.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace qo::platform::db {
class Recordset;
}

namespace qo::line_views {

// What tells the two period line views apart: the purchase lines over Intrari_Toate and the export-invoice
// lines over FactExp_Toate.
struct LineViewKind {
    const char* window;
    const char* view;
    const char* lineTable;  // the table edits and deletes through the view write to
    const char* lockedFlag; // the document's flag that forbids changing its lines
    int columnCount;        // the view's columns the grid lays out
    int lastSearchable;     // the search-column list holds the columns 0 to this one
    bool exportLines;       // the export view's extra column "Valoare Materiale" at position 15
};

const LineViewKind& Purchase_Line_View();
const LineViewKind& Export_Line_View();

// The query of the window's lines: the view's rows under the period filter (every row when it is empty),
// in the view's order.
struct LineViewStatement {
    QString sql;
    QVariantList params;
};
LineViewStatement Line_View_Statement(const LineViewKind& kind, const platform::db::SqlFilter& period);

// The grid's columns laid out for the view's fields (the names in the view's order): the document's four
// key columns at 1000 twips, read-only; the designed captions, widths, formats and colours from position 4
// on ("Tip OP" to "Poz" read-only on white); the hidden columns last, read-only. Raises when the view has
// fewer fields than the kind lays out.
QList<platform::grid::GridColumn> Line_View_Columns(const LineViewKind& kind, const QStringList& fields);

// A search-column list entry: the caption the column shows (its field name when it has none) and the
// column's position.
struct SearchColumn {
    QString caption;
    int position;
};
QList<SearchColumn> Search_Columns(const LineViewKind& kind,
                                   const QList<platform::grid::GridColumn>& columns);

// Whether the current line belongs to a validated purchase document or a closed invoice. A line without
// the flag's value, or no current line, is not locked.
bool Line_Document_Locked(const LineViewKind& kind, const platform::db::Recordset& lines);

// The refusal shown for the line of a document that can no longer be changed.
QString Locked_Document_Text();

// The layout file of the window's grid below the program folder and the name the layout is kept under.
QString Line_View_Layout_File(const LineViewKind& kind, const QString& gridName);
QString Line_View_Layout_Name(const QString& gridName);

} // namespace qo::line_views
