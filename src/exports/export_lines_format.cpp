#include "exports/export_lines_format.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

namespace qo::exports {

namespace {

using platform::grid::GridColumn;
namespace col = line_column;

using qo::platform::ui::ole::Blue;
constexpr auto Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto Centre = Qt::AlignHCenter | Qt::AlignVCenter;

// Set on the grid once it has been laid out, so that a later run keeps what others changed since.
constexpr char FormattedProperty[] = "qoExportLinesFormatted";

struct ColumnDesign {
    const char* field;
    const char* caption; // nullptr: a hidden, locked column, captioned with its field name
    int width;
    Qt::Alignment alignment;
    const char* format;
    bool blue;   // cell text in blue
    bool button; // a cell button outside view mode
};

// The laid-out line columns, 0 to 21, in the lines query's order.
constexpr int Designed = col::Valoare_3 + 1;
const ColumnDesign Columns[Designed] = {
    {"Document_Numar", nullptr, 0, Left, "", false, false},
    {"Document_Data", nullptr, 0, Left, "", false, false},
    {"Pozitia", "Poz.", 500, Centre, "", true, false},
    {"Cod_MA_PF", "Cod Articol", 1800, Left, "", true, true},
    {"Comanda", "Comanda", 1700, Left, "", true, false},
    {"Comanda_Partener", "Comanda - Client", 1200, Left, "", true, false},
    {"Cod_MA_PF_Partener", "Cod Articol - Client", 1200, Left, "", true, false},
    {"Denumire", "Denumire", 1500, Left, "", true, true},
    {"Denumire_1", "Denumire 1", 1500, Left, "", true, true},
    {"UM", "UM", 800, Left, "", true, false},
    {"Cantitate", "Cantitate", 1500, Right, "##,##0.0000", true, false},
    {"Pret_Unitar", "Pret Unitar", 1500, Right, "##,##0.000000", true, false},
    {"Valoare", "Valoare Valuta", 1500, Right, "##,##0.0000", true, false},
    {"Tara_Origine", "Tara Orig", 600, Left, "", true, true},
    {"Cod_Vamal", "Cod Vamal", 1400, Left, "", true, true},
    {"HS_UM_Supl", "HS UM Supl", 700, Centre, "", false, false},
    {"UM_Supl", "UM Supl", 800, Left, "", true, false},
    {"Cantitate_Supl", "Cantitate Supl", 1100, Right, "##,##0.00", true, false},
    {"Net", "Net [Kg]", 1000, Right, "##,##0.0000", true, false},
    {"Valoare_1", nullptr, 0, Left, "", false, false},
    {"Valoare_2", "Valoare Materiale Lohn", 1200, Right, "##,##0.00", true, false},
    {"Valoare_3", nullptr, 0, Left, "", false, false},
};

// The fields of the columns not laid out here, 22 to 29.
const char* const OtherFields[col::Count - Designed] = {
    "Valoare_4",   "Valoare_5",       "Mod_Calcul_Valoare", "TVA", "Net_Unitar", "PretUnitar_Valuta_Cost",
    "Valoare_Lei", "Unitar_Valoare_2"};

GridColumn designedColumn(const ColumnDesign& design, bool editable) {
    GridColumn c = GridColumn::forField(QLatin1String(design.field));
    if (!design.caption) {
        c.widthTwips = 0;
        c.visible = false;
        c.locked = true;
        return c;
    }
    c.caption = QString::fromUtf8(design.caption);
    c.widthTwips = design.width;
    c.alignment = design.alignment;
    c.numberFormat = QLatin1String(design.format);
    if (design.blue)
        c.foreColor = Blue;
    c.button = design.button && editable;
    c.checkBox = QLatin1String(design.field) == QLatin1String("HS_UM_Supl");
    // Emptied text cells of the supplementary unit store Null (number cells always do).
    c.emptyStoresNull = QLatin1String(design.field) == QLatin1String("UM_Supl");
    return c;
}

GridColumn packingColumn() {
    GridColumn c = GridColumn::unbound(QStringLiteral("Mod Ambalare"), packingColumnText(), 1200);
    c.alignment = Centre;
    c.button = true;
    return c;
}

} // namespace

void Format_Lines_Grid(platform::grid::Grid& grid, int documentMode) {
    const bool editable = documentMode != 0;
    grid.setAllowAddNew(editable);
    grid.setAllowUpdate(editable);
    grid.setAllowDelete(editable);

    core::Apply_Grid_Colors(grid);
    grid.setHeadingsBold(true);
    // Two heading lines, so that the narrow columns show their whole captions.
    grid.setHeadingLines(2);
    grid.setFootersVisible(true);

    if (grid.property(FormattedProperty).toBool() && grid.gridColumnCount() >= col::Count) {
        // Laid out before: the designed columns again, in place, so that the order the user gave the
        // columns stays; their footers and the lohn column's state as the window left them.
        for (int c = 0; c < Designed; ++c)
            grid.changeColumn(c, [&](GridColumn& column) {
                GridColumn designed = designedColumn(Columns[c], editable);
                designed.footerText = column.footerText;
                if (c == col::Valoare_2) {
                    designed.visible = column.visible;
                    designed.locked = column.locked;
                }
                column = designed;
            });
        if (editable && grid.gridColumnCount() == col::Count) {
            QList<GridColumn> columns;
            for (int c = 0; c < col::Count; ++c)
                columns << grid.gridColumn(c);
            columns << packingColumn();
            grid.setColumns(columns);
        }
    } else {
        QList<GridColumn> columns;
        columns.reserve(col::Mod_Ambalare + 1);
        for (int c = 0; c < Designed; ++c) {
            GridColumn column = designedColumn(Columns[c], editable);
            if (c == col::Valoare_2) {
                column.visible = false;
                column.locked = true;
            }
            columns << column;
        }
        for (int c = Designed; c < col::Count; ++c)
            columns << GridColumn::forField(QLatin1String(OtherFields[c - Designed]));
        if (grid.gridColumnCount() > col::Mod_Ambalare)
            columns << grid.gridColumn(col::Mod_Ambalare);
        else if (editable)
            columns << packingColumn();
        grid.setColumns(columns);
    }
    grid.setProperty(FormattedProperty, true);
    grid.refresh();
}

} // namespace qo::exports
