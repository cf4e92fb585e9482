// The commands above a period line view's grid: search, filter, every line again, every column again,
// the spreadsheet copy and the print preview.
#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/register_query.h"
#include "line_views/frm_line_view.h"
#include "platform/core/go_on.h"
#include "platform/db/recordset.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/pages/page_values.h"
#include "reports/report_loading.h"

#include <QComboBox>
#include <QLineEdit>

namespace qo::line_views {

bool Frm_Line_View::searchEntriesGiven() const {
    return !core::Is_Blank(Combo_Field->currentText(), QStringLiteral("Coloana de cautare"), true) &&
           !core::Is_Blank(Txt_SearchValue->text(), QStringLiteral("Expresie de cautare"), true);
}

std::optional<platform::db::Predicate> Frm_Line_View::typedCriterion() const {
    const int column = Combo_Field->currentData().isValid() ? Combo_Field->currentData().toInt() : -1;
    if (!Lines_Recordset || column < 0 || column >= GridContinut->gridColumnCount())
        return std::nullopt;
    // Both the search and the filter look for the lines whose value begins with the typed text.
    return documents::registerCriterion(*Lines_Recordset, GridContinut->gridColumn(column).dataField,
                                        Txt_SearchValue->text(), documents::RegisterMatch::Search);
}

void Frm_Line_View::search() {
    if (!searchEntriesGiven())
        return;
    const auto criterion = typedCriterion();
    if (!criterion)
        return;
    platform::db::Recordset& lines = *Lines_Recordset;
    const bool onRow = !lines.bof() && !lines.eof();
    const int mark = onRow ? lines.bookmark() : 0;
    // The rows selected before stay selected.
    if (lines.find(*criterion, true)) {
        GridContinut->selectRow(GridContinut->currentRowNumber(), true);
        return;
    }
    // Nothing found: the grid stays on the line it was on.
    if (onRow)
        goOn([&lines, mark] { lines.setBookmark(mark); });
}

void Frm_Line_View::filter() {
    if (!searchEntriesGiven())
        return;
    // A value that cannot be one of the column leaves the lines as they were.
    if (const auto criterion = typedCriterion())
        Lines_Recordset->filter(*criterion);
}

void Frm_Line_View::showAllLines() {
    // A re-open that fails leaves the grid without lines; the rest still runs.
    goOn([this] { openLines(); });
    platform::forms::yieldOnce();
    goOn([this] {
        GridContinut->refresh();
        GridContinut->clearSelection();
    });
    Txt_SearchValue->clear();
    goOn([this] { Format_View_Grid(); });
}

void Frm_Line_View::showAllColumns() {
    goOn([this] { Format_View_Grid(); });
}

void Frm_Line_View::exportToExcel() {
    if (!Lines_Recordset)
        return;
    // Every line loaded for the period, whatever the grid filters, with every field of the view.
    auto copy = Lines_Recordset->clone();
    core::Export_To_Excel(copy);
}

void Frm_Line_View::print() {
    const core::SharedState& s = core::shared();
    core::Grid_Print_Setup setup;
    setup.orientation = QPageLayout::Landscape;
    setup.topMargin = 600;
    setup.bottomMargin = 100;
    setup.pageHeader = windowTitle().toUpper();
    setup.pageFooter = platform::report::defaultPageFooter(s.Login_User_Name) +
                       QString(13, QLatin1Char('\t')) +
                       reports::Vendor_Footer_Line(s.Vendor_Name, s.Vendor_Phone);
    core::Grid_Print_Preview(this, nullptr, *GridContinut, setup);
}

} // namespace qo::line_views
