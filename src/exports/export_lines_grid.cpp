// The export lines grid while lines are typed, stored and deleted; the code look-ups and the cell
// buttons are in export_line_lookups.cpp.
#include "exports/export_lines_grid.h"

#include "exports/export_lines_format.h"
#include "exports/line_rules.h"
#include "platform/core/go_on.h"
#include "platform/db/recordset.h"
#include "platform/grid/grid.h"
#include "platform/numbers/date_text.h"
#include "reference/grid_code_lookup.h"

#include <QLocale>

namespace qo::exports {

namespace col = line_column;

// These handlers add the export rules to the event table of the grid that the shared lines
// behaviour also works on. The insert events bracket a new line: it counts as pending from its
// first input until the grid has inserted it.
ExportLinesGrid::ExportLinesGrid(platform::grid::Grid& grid, ExportLinesContext& context)
    : LinesGridBehaviour(grid, context, documents::StatusLine::CurrentCell), context_(context) {
    auto& e = grid_.events();
    e.gotFocus = [this] { GotFocus(); };
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
    e.beforeInsert = [this] { linePending_ = true; };
    e.afterInsert = [this] { linePending_ = false; };
    // Only column 2, the position, marks an already stored line as pending; typing in another
    // column leaves the mark as it is.
    e.change = [this](int c) {
        if (c == col::Pozitia)
            linePending_ = true;
    };
    e.buttonClick = [this](int c) { ButtonClick(c); };
}

// Run this before tariffQuery, which only combines the year and query text kept here.
void ExportLinesGrid::Refresh_Tariff_Query() {
    if (const auto day = platform::numbers::parseUserDate(context_.deliveryDateText().trimmed(), QLocale()))
        deliveryYear_ = qint16(day->year());
    // The template is fetched even when the date box holds no date, so the query text is renewed
    // while the year stays.
    tariffQuery_ = reference::Tariff_Query_Template();
}

reference::BoundQuery ExportLinesGrid::tariffQuery(const std::optional<QString>& code) const {
    return reference::Tariff_Code_Query(tariffQuery_, deliveryYear_, code);
}

// Entering, storing ------------------------------------------------------------------------

void ExportLinesGrid::GotFocus() {
    // The two steps are guarded separately: a header save that fails does not keep the tariff
    // query from being rebuilt.
    goOn([this] {
        if (context_.documentMode() != 2)
            return;
        // With 0 lines the new invoice's header is stored first; from the first line on, entering
        // the grid no longer saves it.
        const auto& rows = grid_.recordset();
        if (rows && rows->recordCount() == 0)
            context_.saveHeader();
    });
    goOn([this] { Refresh_Tariff_Query(); });
}

void ExportLinesGrid::AfterColUpdate(int c) {
    // A new article code starts the look-up chain instead of the plain recalculation that the
    // other columns get.
    if (c == col::Cod_MA_PF) {
        chainCustomsLookup();
        return;
    }
    GridLineCells cells(grid_);
    Recalculate_Line_Cell(cells, c);
}

void ExportLinesGrid::BeforeUpdate(bool& cancel) {
    GridLineCells cells(grid_);
    QString mode;
    // If the mode cannot be read it stays empty, and the line is still completed and checked.
    goOn([&] { mode = context_.calculationMode(); });
    Complete_And_Check_Line(cells, mode, cancel);
}

} // namespace qo::exports
