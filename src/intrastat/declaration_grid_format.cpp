/*
 * Lays out the grid of declaration lines and builds the text of the query that feeds it, both from
 * one table of column designs. Because the field list, the SELECT and the grid columns are read
 * from that table in the same order, a column number means the same field in all three. Formatting
 * replaces the grid's columns as a whole and then applies the flow's rule to the two country
 * columns. Sort text is checked against the same field names before it is handed back for an ORDER
 * BY.
 */
#include "intrastat/declaration_grid_format.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

namespace qo::intrastat {

namespace {

using platform::grid::GridColumn;
namespace col = declaration_column;

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::White;
constexpr auto Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;

struct ColumnDesign {
    const char* field;
    const char* caption; // nullptr: a hidden, locked column
    // In twips, 1440 to the inch, so 700 is just under half an inch. Not read for a column without
    // a caption.
    int width;
    Qt::Alignment alignment;
    const char* format;
    bool button;
    bool locked;
    bool emptyStoresNull;
};

// Row i must describe the column numbered i in declaration_column: a row moved here without its
// number would put captions, formats and stored values on the wrong field.
const ColumnDesign Columns[col::Count] = {
    {"TIP", nullptr, 0, Left, "", false, true, false},
    {"Cod_Fiscal", nullptr, 0, Left, "", false, true, false},
    {"Anul", nullptr, 0, Left, "", false, true, false},
    {"Luna", nullptr, 0, Left, "", false, true, false},
    {"Pozitia", "Poz", 700, Left, "", false, false, false},
    {"Cod_NC", "Cod NC", 1200, Left, "", true, false, false},
    {"Descriere", "Descriere", 2500, Left, "", false, false, false},
    {"Tara_Orig", "Tara Orig", 600, Left, "", true, false, false},
    {"Tara_Exp", "Tara Exp", 600, Left, "", true, false, false},
    {"Tara_Dest", "Tara Dest", 600, Left, "", true, false, false},
    {"Val_Fiscala", "Valoare Fiscala", 1400, Right, "##,##0", false, false, false},
    {"Val_Stat", "Valoare Statistica", 1400, Right, "##,##0", false, false, false},
    {"Net", "Net [Kg]", 1000, Right, "##,##0.00", false, false, false},
    {"Cantitate", "Cantitate", 1000, Right, "##,##0.00", false, true, false},
    {"Cod_UMS", "UM Supl", 800, Left, "", true, false, true},
    {"Val_UMS", "Cantitate Supl", 1100, Right, "##,##0.00", false, false, true},
    {"Nat_Tranz", "Nat Tranz", 800, Left, "", true, false, false},
    {"Incoterms", "Cond livrare", 900, Left, "", true, false, false},
    {"Mod_Transp", "Mod transp", 800, Left, "", true, false, false},
    {"Probleme", nullptr, 0, Left, "", false, true, false},
    {"VAT_Tara", "Tara TVA", 800, Left, "", true, false, false},
    {"VAT_ID", "Cod TVA", 800, Left, "", false, false, false},
};

// A country column that the flow fixes to Romania: locked, white, no button; else open with its button.
void setCountryColumn(platform::grid::Grid& grid, int column, bool fixed) {
    // A grid with too few columns is left alone: with 9 columns, Tara_Exp (8) can be changed but
    // Tara_Dest (9) does not exist yet.
    if (grid.gridColumnCount() <= column)
        return;
    // Only the button is set both ways. The lock and the white colour are added for a fixed column
    // and otherwise stay as the column has them, so the column designs must be in place first.
    grid.changeColumn(column, [fixed](GridColumn& c) {
        c.button = !fixed;
        if (fixed) {
            c.locked = true;
            c.backColor = White;
        }
    });
}

} // namespace

// Built once, on the first call, and kept for the life of the program, so the reference and
// iterators into it stay valid.
const QStringList& Declaration_Fields() {
    static const QStringList fields = [] {
        QStringList f;
        for (const ColumnDesign& c : Columns)
            f << QLatin1String(c.field);
        return f;
    }();
    return fields;
}

QString Declaration_Lines_Select() {
    // Gives "SELECT TIP,Cod_Fiscal,Anul, ... FROM INTRASTAT" with no trailing blank: a condition
    // or order added by the caller must start with its own.
    return QStringLiteral("SELECT ") + Declaration_Fields().join(QLatin1Char(',')) +
           QStringLiteral(" FROM INTRASTAT");
}

void Format_Declaration_Grid(platform::grid::Grid& grid, const QString& flow) {
    grid.setAllowAddNew(true);
    grid.setAllowUpdate(true);
    grid.setAllowDelete(true);
    core::Apply_Grid_Colors(grid);
    grid.setHeadingsBold(true);
    // Two heading lines, so that the narrow country and code columns show their whole captions.
    grid.setHeadingLines(2);
    grid.setFootersVisible(true);

    // Read before the columns are replaced. Only a grid that already has all 22 columns is taken
    // as laid out earlier, with footers worth carrying over by index.
    const bool formatted = grid.gridColumnCount() == col::Count;
    QList<GridColumn> columns;
    columns.reserve(col::Count);
    for (int i = 0; i < col::Count; ++i) {
        const ColumnDesign& d = Columns[i];
        GridColumn c = GridColumn::forField(QLatin1String(d.field));
        if (d.caption) {
            c.caption = QString::fromUtf8(d.caption);
            c.widthTwips = d.width;
            c.alignment = d.alignment;
            c.numberFormat = QLatin1String(d.format);
            c.foreColor = Blue;
            c.button = d.button;
            c.locked = d.locked;
            c.emptyStoresNull = d.emptyStoresNull;
            if (i == col::Cantitate)
                c.backColor = White;
        } else {
            // The key columns and Probleme stay in the grid although unseen, because code reaches
            // them by number, as when the month's key is stored in a line.
            c.widthTwips = 0;
            c.visible = false;
            c.locked = true;
        }
        // The totals stay under their columns through a new binding.
        if (formatted)
            c.footerText = grid.gridColumn(i).footerText;
        columns << c;
    }
    // The flow's rule comes after this step because it changes columns by number, and new columns
    // set later would wipe it out.
    grid.setColumns(columns);
    Apply_Flow_To_Country_Columns(grid, flow);
    grid.refresh();
}

void Apply_Flow_To_Country_Columns(platform::grid::Grid& grid, const QString& flow) {
    setCountryColumn(grid, col::Tara_Exp, flow == QLatin1String("O"));
    setCountryColumn(grid, col::Tara_Dest, flow == QLatin1String("I"));
}

// One unknown name drops the whole list, not just that name: "Net,abc" gives "Pozitia", and so do
// empty text, a trailing comma and "Net DESC". "[Tara_Orig],[POZITIA]" gives "Tara_Orig, Pozitia".
QString Declaration_Order(const QString& order) {
    QStringList names;
    for (QString part : order.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2).trimmed();
        // Both iterators must come from the same list, which holds because Declaration_Fields
        // returns a reference to its single static list.
        const auto known =
            std::find_if(Declaration_Fields().cbegin(), Declaration_Fields().cend(),
                         [&part](const QString& f) { return f.compare(part, Qt::CaseInsensitive) == 0; });
        if (known == Declaration_Fields().cend())
            return QStringLiteral("Pozitia");
        // The table's own spelling goes into the result, not the text received.
        names << *known;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace qo::intrastat
