/*
 * Holds the fixed description of the two period line views and derives from it what a window
 * needs: the query, the grid columns, the search list, the lock test and the layout names. Callers
 * pass one of the two shared LineViewKind records, and the functions here keep no other state.
 * Columns are matched to fields by position, so the field names must come in the view's own order.
 * Line_View_Columns runs before Search_Columns, which takes its result and reads captions from it.
 */
#include "line_views/line_view_kind.h"

#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/db/recordset.h"
#include "platform/ui/colors.h"

namespace qo::line_views {

namespace {

using platform::grid::GridColumn;

// Colour numbers hold blue in the high byte and red in the low one, so 0xFF0000 is blue here and
// not red.
constexpr quint32 Blue = 0xFF0000;  // &HFF0000
constexpr quint32 White = 0xFFFFFF; // &HFFFFFF
constexpr int KeyColumns = 4;
constexpr int KeyColumnWidth = 1000;

constexpr auto Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto Centre = Qt::AlignHCenter | Qt::AlignVCenter;

// BlueOnWhite sets both colours, BlueText leaves the background at the grid's default, and
// CheckBox leaves both colours alone.
enum Look { BlueOnWhite, BlueText, CheckBox };

// One laid-out column from position 4 on.
struct ColumnDesign {
    const char* caption;
    int width;
    Qt::Alignment alignment;
    const char* format;
    Look look;
    bool locked;
    bool button;
    // Set for the supplementary unit and quantity, so a cleared cell is stored as Null, the same
    // state the supplementary-unit rule gives them when the flag is off.
    bool emptyStoresNull;
    bool exportOnly;
};

// The array order is the column order, starting at position 4. The export-only entry takes
// position 15 and pushes the later ones up by one: "Cod Vamal" is column 18 for purchases and 19
// for exports. Adding or moving an entry therefore also means checking columnCount, lastSearchable
// and the positions the editing rules use.
const ColumnDesign Designs[] = {
    {"Tip OP", 700, Centre, "", BlueOnWhite, true, false, false, false},
    {"Tranzactie", 700, Left, "", BlueOnWhite, true, false, false, false},
    {"Tara Exp", 700, Left, "", BlueOnWhite, true, false, false, false},
    {"Moneda", 700, Left, "", BlueOnWhite, true, false, false, false},
    {"Curs", 700, Left, "##,##0.0000", BlueOnWhite, true, false, false, false},
    {"Poz", 700, Left, "", BlueOnWhite, true, false, false, false},
    {"Cod Articol", 1800, Left, "", BlueText, false, true, false, false},
    {"Denumire", 2500, Left, "", BlueText, false, false, false, false},
    {"UM", 800, Left, "", BlueText, false, false, false, false},
    {"Cantitate", 1200, Right, "##,##0.00", BlueText, false, false, false, false},
    {"Valoare Valuta", 1400, Right, "##,##0.00", BlueText, false, false, false, false},
    {"Valoare Materiale", 1400, Right, "##,##0.00", BlueText, false, false, false, true},
    {"Valoare Fiscala RON", 1400, Right, "##,##0.00", BlueText, false, false, false, false},
    {"Tara Origine", 700, Left, "", BlueText, false, true, false, false},
    {"Net [Kg]", 1000, Right, "##,##0.0000", BlueText, false, false, false, false},
    {"Cod Vamal", 1400, Left, "", BlueText, false, true, false, false},
    {"HS UM Supl", 700, Centre, "", CheckBox, false, false, false, false},
    {"UM Supl", 800, Left, "", BlueText, false, false, true, false},
    {"Cantitate Supl", 1100, Right, "##,##0.00", BlueText, false, false, true, false},
};

GridColumn designed(const QString& field, const ColumnDesign& d) {
    GridColumn c = GridColumn::forField(field, QString::fromUtf8(d.caption), d.width);
    c.alignment = d.alignment;
    c.numberFormat = QLatin1String(d.format);
    c.locked = d.locked;
    c.button = d.button;
    c.emptyStoresNull = d.emptyStoresNull;
    c.checkBox = d.look == CheckBox;
    if (d.look != CheckBox)
        c.foreColor = Blue;
    if (d.look == BlueOnWhite)
        c.backColor = White;
    return c;
}

} // namespace

const LineViewKind& Purchase_Line_View() {
    // Four key columns and 18 designed ones fill positions 0 to 21, so a columnCount of 25 adds
    // three hidden columns that the view must still deliver.
    static const LineViewKind kind{
        "Frm_Intrari_Toate", "Intrari_Toate", "Intrari_Continut", "Validat", 25, 21, false};
    return kind;
}

const LineViewKind& Export_Line_View() {
    // With the extra materials column the designed part ends at position 22, and a columnCount of
    // 28 adds five hidden columns.
    static const LineViewKind kind{
        "Frm_Fact_Exp_Toate", "FactExp_Toate", "Factura_Export_Continut", "INCHISA", 28, 25, true};
    return kind;
}

LineViewStatement Line_View_Statement(const LineViewKind& kind, const platform::db::SqlFilter& period) {
    // The filter text is appended straight after the view name, so it has to bring its own leading
    // space and WHERE. The values travel separately as parameters, in the filter's order.
    return {QStringLiteral("SELECT * FROM ") + QLatin1String(kind.view) + period.sql(), period.params()};
}

QList<GridColumn> Line_View_Columns(const LineViewKind& kind, const QStringList& fields) {
    // Checked before any column is built, because the fields.at calls below need an index within
    // the list.
    if (fields.size() < kind.columnCount)
        throw Error::standard(err::UnknownField, QLatin1String(kind.view));
    QList<GridColumn> columns;
    columns.reserve(fields.size());
    for (int pos = 0; pos < KeyColumns; ++pos) {
        GridColumn c = GridColumn::forField(fields.at(pos), fields.at(pos), KeyColumnWidth);
        c.locked = true;
        columns << c;
    }
    // The number of columns built so far is also the position of the next field. Skipping the
    // export-only entry for purchases therefore uses up no field, and the following design takes
    // position 15 instead.
    for (const ColumnDesign& d : Designs)
        if (!d.exportOnly || kind.exportLines)
            columns << designed(fields.at(columns.size()), d);
    // The hidden columns, and whatever the view holds beyond them, keep their field names as captions.
    while (columns.size() < fields.size()) {
        GridColumn c = GridColumn::forField(fields.at(columns.size()), fields.at(columns.size()), 0);
        c.visible = false;
        c.locked = true;
        columns << c;
    }
    return columns;
}

QList<SearchColumn> Search_Columns(const LineViewKind& kind, const QList<GridColumn>& columns) {
    QList<SearchColumn> out;
    // Bounded by the column list as well as by the kind, so a shorter list gives fewer entries
    // instead of an index out of range.
    for (int pos = 0; pos <= kind.lastSearchable && pos < columns.size(); ++pos) {
        const GridColumn& c = columns.at(pos);
        out.append({c.caption.isEmpty() ? c.dataField : c.caption, pos});
    }
    return out;
}

bool Line_Document_Locked(const LineViewKind& kind, const platform::db::Recordset& lines) {
    // A negative index means the lines carry no such field, which counts as not locked. The bof
    // and eof tests come before the value is read, since there is no current row to read from at
    // either end.
    const int flag = lines.fieldIndex(QLatin1String(kind.lockedFlag));
    if (flag < 0 || lines.bof() || lines.eof())
        return false;
    const QVariant value = lines.value(flag);
    return !value.isNull() && value.toInt() != 0;
}

QString Locked_Document_Text() {
    return QStringLiteral("Document Validat NU SE POATE MODIFICA");
}

QString Line_View_Layout_File(const LineViewKind& kind, const QString& gridName) {
    // The window name is part of the file name, so grids of the same name in the two views keep
    // separate layouts: a grid called Lines gives Frm_Intrari_Toate_Lines.grx and
    // Frm_Fact_Exp_Toate_Lines.grx.
    return platform::paths::progPath(QStringLiteral("System/Layout/") + QLatin1String(kind.window) +
                                     QLatin1Char('_') + gridName + QStringLiteral(".grx"));
}

QString Line_View_Layout_Name(const QString& gridName) {
    return QStringLiteral("Save_") + gridName;
}

} // namespace qo::line_views
