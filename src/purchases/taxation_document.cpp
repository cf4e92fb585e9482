/*
 * Opens one purchase document for taxation and prepares the grid that shows its lines.
 * Open_Taxation_Document builds a header query and a lines query from the same filter and relates
 * them by the four key fields. Format_Taxation_Grid lays out the grid columns, and
 * Show_Taxation_Totals copies the header's totals into the footers. The line fields, the
 * tax_column numbers and the design table share one order, and the total names must agree between
 * opening and showing.
 */
#include "purchases/taxation_document.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_filter.h"
#include "platform/grid/grid.h"
#include "platform/numbers/number_format.h"
#include "platform/ui/colors.h"
#include "purchases/tax_computation.h"

#include <QLocale>
#include <QStringList>

namespace qo::purchases {

namespace {

using platform::grid::Grid;
using platform::grid::GridColumn;
namespace col = tax_column;

const QStringList HeaderFields = {
    QStringLiteral("Document_Numar"),
    QStringLiteral("Document_Data"),
    QStringLiteral("Tip_Document"),
    QStringLiteral("Tip_Operatiune"),
    QStringLiteral("Tip_Tranzactie"),
    QStringLiteral("Mod_Transport"),
    QStringLiteral("Proprietate"),
    QStringLiteral("Document_Intern_Numar"),
    QStringLiteral("Document_Intern_Data"),
    QStringLiteral("Cod_Furnizor"),
    QStringLiteral("Tara_Furnizor"),
    QStringLiteral("Tara_Expeditie"),
    QStringLiteral("Incoterms_COD"),
    QStringLiteral("Incoterms_Loc"),
    QStringLiteral("Moneda"),
    QStringLiteral("Curs_Schimb"),
    QStringLiteral("Doc_Transport"),
    QStringLiteral("Transportator"),
    QStringLiteral("Auto_Nr"),
    QStringLiteral("Val_Desc_1"),
    QStringLiteral("Val_1"),
    QStringLiteral("Val_Desc_2"),
    QStringLiteral("Val_2"),
    QStringLiteral("Val_Desc_3"),
    QStringLiteral("Val_3"),
    QStringLiteral("Observatii"),
    QStringLiteral("DV_Numar"),
    QStringLiteral("DV_Data"),
};

// The position in this list is the grid column number: Proc_Taxe is entry 8 counted from 0, as in
// tax_column. A field inserted here means renumbering the enum and adding a row to the design
// table.
const QStringList LineFields = {
    QStringLiteral("Document_Numar"),
    QStringLiteral("Document_Data"),
    QStringLiteral("Document_Intern_Data"),
    QStringLiteral("Cod_Furnizor"),
    QStringLiteral("Document_Pozitia"),
    QStringLiteral("Cod_MA_PF"),
    QStringLiteral("Cantitate"),
    QStringLiteral("Valoare_Lei"),
    QStringLiteral("Proc_Taxe"),
    QStringLiteral("Valoare_Taxe"),
    QStringLiteral("Proc_Altele"),
    QStringLiteral("Valoare_Altele"),
    QStringLiteral("Proc_TVA"),
    QStringLiteral("Valoare_TVA"),
};

// These names must be present in both field lists above, because the header and its lines are
// matched on them.
const QStringList KeyFields = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                               QStringLiteral("Document_Intern_Data"), QStringLiteral("Cod_Furnizor")};

// The footers: grid column -> the header's total shown under it.
struct Footer {
    int column;
    const char* total;
};
// The names must match the totals declared in Open_Taxation_Document. A name the header lacks
// falls back to the default 0, so a misspelling raises no error.
constexpr Footer Footers[] = {{col::Valoare_Lei, "Total_LEI"},
                              {col::Valoare_Taxe, "Total_Taxe"},
                              {col::Valoare_Altele, "Total_Altele"},
                              {col::Valoare_TVA, "Total_TVA"}};

QString selectOf(const QStringList& fields, const char* table, const platform::db::SqlFilter& filter) {
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           QLatin1String(table) + filter.sql();
}

} // namespace

std::unique_ptr<platform::db::HeaderLines> Open_Taxation_Document(const platform::db::Connection& connection,
                                                                  const platform::db::SqlFilter& filter,
                                                                  bool readOnly) {
    using platform::db::HeaderLines;
    HeaderLines::Relation relation;
    for (const QString& key : KeyFields)
        relation.append({key, key});
    const HeaderLines::Totals totals = {{QStringLiteral("Total_LEI"), QStringLiteral("Valoare_Lei")},
                                        {QStringLiteral("Total_Taxe"), QStringLiteral("Valoare_Taxe")},
                                        {QStringLiteral("Total_Altele"), QStringLiteral("Valoare_Altele")},
                                        {QStringLiteral("Total_TVA"), QStringLiteral("Valoare_TVA")}};
    // Header and lines take the same filter and the same parameters, so both select the same
    // document. Document_Pozitia is handed over apart from the lines query, because selectOf adds
    // no ORDER BY.
    return HeaderLines::open(connection, {selectOf(HeaderFields, "Intrari_Antet", filter), filter.params()},
                             {selectOf(LineFields, "Intrari_Continut", filter), filter.params(),
                              QStringLiteral("Document_Pozitia")},
                             relation, totals, readOnly);
}

void Format_Taxation_Grid(Grid& grid, int documentMode) {
    // Mode 0 blocks edits for the whole grid. In the other modes the locked flag of each column
    // still decides, so only the columns from Proc_Taxe on take typing.
    grid.setAllowUpdate(documentMode != 0);
    grid.setAllowAddNew(false);
    grid.setAllowDelete(false);
    core::Apply_Grid_Colors(grid);
    grid.setHeadingsBold(true);
    grid.setHeadingLines(2);
    grid.setFootersVisible(true);

    struct Design {
        const char* caption;
        int width;
        bool right;
        bool locked;
    };
    // Indexed by tax_column. The array size is fixed, so a missing row would still compile and
    // leave the last column with a null caption and zero width.
    static const Design designs[col::Count] = {
        {"", 0, false, true},
        {"", 0, false, true},
        {"", 0, false, true},
        {"", 0, false, true},
        {"Poz", 700, false, true},
        {"Cod Articol", 1800, false, true},
        {"Cantitate", 1200, true, true},
        {"Valoare LEI", 1400, true, true},
        {"Taxe [%]", 1000, true, false},
        {"Valoare Taxe", 1000, true, false},
        {"Alte Taxe [%]", 1000, true, false},
        {"Valoare Alte Taxe", 1000, true, false},
        {"TVA [%]", 1000, true, false},
        {"Valoare TVA", 1000, true, false},
    };
    QList<GridColumn> columns;
    for (int c = 0; c < col::Count; ++c) {
        const Design& d = designs[c];
        GridColumn column = GridColumn::forField(LineFields[c], QLatin1String(d.caption), d.width);
        column.locked = d.locked;
        // The four key columns stay in the grid, hidden, so the other columns keep their numbers.
        if (c < col::Document_Pozitia) {
            column.visible = false;
        } else {
            column.alignment = (d.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            column.foreColor = platform::ui::ole::Blue;
            // Columns 6 to 13 get two decimals; columns 8 to 13, the ones that can be edited, also
            // get the white background.
            if (c >= col::Cantitate)
                column.numberFormat = QStringLiteral("##,##0.00");
            if (c >= col::Proc_Taxe)
                column.backColor = platform::ui::ole::White;
        }
        columns.append(column);
    }
    // The columns are built afresh without a footer text, so Show_Taxation_Totals has to run after
    // this.
    grid.setColumns(columns);
    grid.refresh();
}

void Show_Taxation_Totals(Grid& grid, const platform::db::Recordset* header) {
    // Covers no header, an empty one, and a cursor before the first or past the last row. The
    // footers then show 0 and do not keep the previous totals.
    const bool onRow = header && !header->bof() && !header->eof();
    for (const Footer& f : Footers) {
        QVariant total;
        if (onRow && header->fieldIndex(QLatin1String(f.total)) >= 0)
            total = header->value(QLatin1String(f.total));
        const QString text = platform::numbers::vbStr(core::Value_Or_Default(total, 0), QLocale());
        grid.changeColumn(f.column, [&text](GridColumn& c) { c.footerText = text; });
    }
}

} // namespace qo::purchases
