/*
 * Lays out the purchase lines grid from one design table and sets whether its lines can be edited.
 * Format_Lines_Grid builds a new column list from the table, carries over the footers and the
 * Intrastat columns' state from the columns now in the grid, and then replaces them in a single
 * call. Table rows belong to grid columns by position alone, so the table, the line_column numbers
 * and the select list of the lines query must keep the same order.
 */
#include "purchases/lines_grid_format.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

namespace qo::purchases {

namespace {

using platform::grid::GridColumn;

using qo::platform::ui::ole::Blue;
constexpr auto Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto Centre = Qt::AlignHCenter | Qt::AlignVCenter;

// One row of the design table. For a hidden column only the field name is used; its width,
// alignment, format and flags are passed over.
struct ColumnDesign {
    const char* field;
    const char* caption; // nullptr: a hidden column, captioned with its field name
    int width;
    Qt::Alignment alignment;
    const char* format;
    bool blue;
    // Asks for a cell button, which appears only when the document can be edited.
    bool button;
};

// The twenty line columns, in the lines query's order.
const ColumnDesign Columns[line_column::Count] = {
    {"Document_Numar", nullptr, 0, Left, "", false, false},
    {"Document_Data", nullptr, 0, Left, "", false, false},
    {"Document_Intern_Data", nullptr, 0, Left, "", false, false},
    {"Cod_Furnizor", nullptr, 0, Left, "", false, false},
    {"Document_Pozitia", "Poz", 700, Left, "", true, false},
    {"Cod_MA_PF", "Cod Articol", 1800, Left, "", true, true},
    {"Denumire", "Denumire", 2500, Left, "", true, false},
    {"UM", "UM", 800, Left, "", true, false},
    {"Cantitate", "Cantitate", 1200, Right, "##,##0.00", true, false},
    {"Valoare_Valuta", "Valoare Valuta", 1400, Right, "##,##0.00", true, false},
    {"Tara_Origine", "Tara Origine", 700, Left, "", true, true},
    {"Net", "Net [Kg]", 1000, Right, "##,##0.0000", true, false},
    {"Cod_Vamal", "Cod Vamal", 1400, Left, "", true, true},
    {"HS_UM_Supl", "HS UM Supl", 700, Centre, "", false, false},
    {"UM_Supl", "UM Supl", 800, Left, "", true, false},
    {"Cantitate_Supl", "Cantitate Supl", 1100, Right, "##,##0.00", true, false},
    {"Net_Unitar", nullptr, 0, Left, "", false, false},
    {"PretUnitar_Valuta", nullptr, 0, Left, "", false, false},
    {"Valoare_TVA", "TVA Valuta", 1200, Right, "##,##0.00", true, false},
    {"Proc_TVA", "Proc TVA", 1000, Right, "##,##0.00", true, false},
};

bool isIntrastatColumn(int col) {
    // A range test that relies on the column numbers being consecutive: Net, 11, belongs to the
    // group, while Net_Unitar, 16, does not.
    return col >= line_column::Tara_Origine && col <= line_column::Cantitate_Supl;
}

} // namespace

void Format_Lines_Grid(platform::grid::Grid& grid, int documentMode) {
    const bool editable = documentMode != 0;
    grid.setAllowAddNew(editable);
    grid.setAllowUpdate(editable);
    grid.setAllowDelete(editable);

    core::Apply_Grid_Colors(grid);
    grid.setFootersVisible(true);
    // Two heading lines, so that the narrow Intrastat columns show their whole captions.
    grid.setHeadingLines(2);

    // What stands now, kept across runs: the Intrastat columns' state and the footers.
    const bool formatted = grid.gridColumnCount() == line_column::Count;
    QList<GridColumn> columns;
    columns.reserve(line_column::Count);
    for (int col = 0; col < line_column::Count; ++col) {
        const ColumnDesign& design = Columns[col];
        // Starts from the field's own column, so whatever the branches below do not set keeps the
        // value forField gave it.
        GridColumn c = GridColumn::forField(QLatin1String(design.field));
        if (design.caption) {
            c.caption = QString::fromUtf8(design.caption);
            c.widthTwips = design.width;
            c.alignment = design.alignment;
            c.numberFormat = QLatin1String(design.format);
            if (design.blue)
                c.captionColor = Blue;
            c.checkBox = col == line_column::HS_UM_Supl;
            c.button = design.button && editable;
        } else {
            c.widthTwips = 0;
            c.visible = false;
            c.locked = true;
        }
        // Must follow the design branch, because it overrides what that branch set. A Cod_Vamal
        // column hidden earlier stays hidden, though its button still follows the current mode.
        if (formatted) {
            const GridColumn& old = grid.gridColumn(col);
            c.footerText = old.footerText;
            if (isIntrastatColumn(col)) {
                c.visible = old.visible;
                c.locked = old.locked;
            }
        }
        columns << c;
    }
    // Done once after the loop, since the loop still reads the old columns from the grid.
    grid.setColumns(columns);
    grid.refresh();
}

} // namespace qo::purchases
