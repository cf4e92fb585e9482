// The code look-ups and cell buttons of the export lines grid: article, country of origin and customs
// code (the customs codes of the delivery year), each typed code looked up silently and, when it is not
// found or the cell's button is pressed, offered in the pick list; the two descriptions' long-text
// dialog; the packages window of a line.
#include "core/value_tests.h"
#include "exports/export_document.h"
#include "exports/export_lines_format.h"
#include "exports/export_lines_grid.h"
#include "exports/export_packages.h"
#include "exports/frm_txt_multiline.h"
#include "exports/line_rules.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"

#include <QLocale>

namespace qo::exports {

namespace col = line_column;
using reference::LookupPairs;

namespace {

// Ends without WHERE or ORDER BY, since each request adds its own. ArticlePairs reads the columns
// by position, so the two must change together.
const QString ArticleQuery =
    QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, PU_Materiale, "
                   "Denumire_EN FROM MA_PF");
const QString CountryQuery = QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari");

// The first list names grid columns, the second the query column that fills each one: query column
// 6, PU_Materiale, goes to Unitar_Valoare_2, and column 7, Denumire_EN, to Denumire_1.
const LookupPairs ArticlePairs{8,
                               {col::Cod_MA_PF, col::Denumire, col::UM, col::Cod_Vamal, col::Net_Unitar,
                                col::Pret_Unitar, col::Unitar_Valoare_2, col::Denumire_1},
                               {0, 1, 2, 3, 4, 5, 6, 7}};
const LookupPairs OriginPairs{1, {col::Tara_Origine}, {0}};
// Positions in the query from tariffQuery(): column 3 fills the flag, column 2 the unit, and
// column 1 is not taken over.
const LookupPairs CustomsPairs{3, {col::Cod_Vamal, col::HS_UM_Supl, col::UM_Supl}, {0, 3, 2}};

// Guards the two request builders, whose default branch treats any other column as the customs
// code. A new looked-up column needs its own case in both.
bool lookedUp(int c) {
    return c == col::Cod_MA_PF || c == col::Tara_Origine || c == col::Cod_Vamal;
}

// Turns Null into empty text, so an old Null and an empty typed code compare as equal.
QString textOf(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return {};
    return value.toString();
}

// A flag cell as a truth value, blank counting as false.
bool flagOf(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
    }
    // Numbers and other texts end here: 0 or "0" gives false, 1 or "1" true, and a value that
    // yields no Decimal false.
    const auto d = Decimal::fromVariant(value);
    return d && !d->isZero();
}

} // namespace

// Builds the request for one typed code, which for article and country is bound as a parameter.
// Only the article compares the code with the old value; the other two pass true regardless.
void ExportLinesGrid::lookUpRequest(int c, const QString& typed, const QVariant& oldValue) {
    switch (c) {
    case col::Cod_MA_PF:
        reference::Set_Lookup_Request(
            grid_, ArticleQuery + QStringLiteral(" WHERE Cod_MA_PF = ? ORDER BY Cod_MA_PF"), {typed}, true,
            typed, typed != textOf(oldValue), ArticlePairs);
        break;
    case col::Tara_Origine:
        reference::Set_Lookup_Request(grid_, CountryQuery + QStringLiteral(" WHERE Tara_COD = ?"), {typed},
                                      false, typed, true, OriginPairs);
        break;
    default: {
        const auto q = tariffQuery(typed);
        reference::Set_Lookup_Request(grid_, q.sql, q.params, false, typed, true, CustomsPairs);
        break;
    }
    }
}

// The same targets as lookUpRequest(), but over the whole list: no code filters the query, and
// `start` only goes along as the text to begin from.
void ExportLinesGrid::pickListRequest(int c, const QString& start) {
    switch (c) {
    case col::Cod_MA_PF:
        reference::Set_Lookup_Request(grid_, ArticleQuery + QStringLiteral(" ORDER BY Cod_MA_PF"), {}, true,
                                      start, false, ArticlePairs);
        break;
    case col::Tara_Origine:
        reference::Set_Lookup_Request(grid_, CountryQuery + QStringLiteral(" ORDER BY Tara_COD"), {}, false,
                                      start, true, OriginPairs);
        break;
    default: {
        const auto q = tariffQuery(std::nullopt);
        reference::Set_Lookup_Request(grid_, q.sql, q.params, false, start, true, CustomsPairs);
        break;
    }
    }
}

// Both callers run this after the article look-up, so the article's own values are in place before
// the defaults.
void ExportLinesGrid::Apply_Article_Defaults() {
    fillBlank(col::UM, QStringLiteral("BUC"));
    fillBlank(col::Tara_Origine, QStringLiteral("RO"));
    fillBlank(col::Net_Unitar, 0);
    fillBlank(col::Pret_Unitar, 0);
    fillBlank(col::Unitar_Valoare_2, 0);
    fillBlank(col::HS_UM_Supl, 0);
}

// The customs code the line holds, looked up as if it had just been typed.
void ExportLinesGrid::chainCustomsLookup() {
    // The flag is local, so the outcome of this look-up does not reach the edit of the article
    // cell. The nested call goes through the customs branch, which does not chain further.
    bool cancel = false;
    BeforeColUpdate(col::Cod_Vamal, grid_.cellValue(col::Cod_Vamal), cancel);
}

void ExportLinesGrid::setCustomsFlag() {
    // Rewrites whatever the look-up put in the flag cell as a plain true or false, before the line
    // is recalculated.
    goOn([this] { write(col::HS_UM_Supl, flagOf(grid_.cellValue(col::HS_UM_Supl))); });
}

void ExportLinesGrid::BeforeColUpdate(int c, const QVariant& oldValue, bool& cancel) {
    if (!lookedUp(c))
        return;
    // Has to come before the request is built, because the customs branch takes its SQL and
    // parameters from tariffQuery().
    goOn([this] { Refresh_Tariff_Query(); });
    lookUpRequest(c, cellText(c), oldValue);
    if (!lookUpTyped(c)) {
        // The typed text is stored unless the pick list put another.
        cancel = false;
        return;
    }
    // The defaults go first, then the customs look-up for the code the article brought with it.
    if (c == col::Cod_MA_PF) {
        Apply_Article_Defaults();
        chainCustomsLookup();
        platform::forms::yieldOnce();
    } else if (c == col::Cod_Vamal) {
        setCustomsFlag();
        GridLineCells cells(grid_);
        Recalculate_Line_Cell(cells, col::HS_UM_Supl);
        platform::forms::yieldOnce();
    }
}

void ExportLinesGrid::ButtonClick(int c) {
    // Mode 0 is the view mode, in which the grid is not editable either.
    if (context_.documentMode() == 0)
        return;
    if (c == col::Denumire || c == col::Denumire_1) {
        openLongTextDialog(grid_, c);
        return;
    }
    if (c == col::Mod_Ambalare) {
        openPackages();
        return;
    }
    if (!lookedUp(c))
        return;
    goOn([this] { Refresh_Tariff_Query(); });
    pickListRequest(c, cellText(c));
    // The result is not looked at: the steps below run on whatever the cells hold once the list is
    // done.
    openPickList(c == col::Cod_Vamal);
    if (c == col::Cod_MA_PF) {
        platform::forms::yieldOnce();
        Apply_Article_Defaults();
        chainCustomsLookup();
        platform::forms::yieldOnce();
    } else if (c == col::Cod_Vamal) {
        fillBlank(col::HS_UM_Supl, 0);
        platform::forms::yieldOnce();
        GridLineCells cells(grid_);
        Recalculate_Line_Cell(cells, col::HS_UM_Supl);
        platform::forms::yieldOnce();
    }
}

// The packages of the current line: a line not stored yet is stored first (its rules, then the
// header's pending values), then the packages window opens on it.
void ExportLinesGrid::openPackages() {
    for (int c : {int(col::Pozitia), int(col::Document_Data), int(col::Document_Numar)}) {
        // Starts as true, so a cell counts as filled only when the test has actually said so.
        // Number, date and position together identify the line for the packages window.
        bool blank = true;
        goOn([&] { blank = core::Is_Blank(grid_.cellValue(c)); });
        if (blank)
            return;
    }
    if (linePending_) {
        // Noted before the commit, which may move the current cell, and restored after it so that
        // the values read below come from the same line.
        const int row = grid_.currentRowNumber();
        const int column = grid_.currentColumnNumber();
        // A refused commit ends here, with no window opened and linePending_ still set.
        if (!grid_.commitRow())
            return;
        goOn([this] {
            if (const auto header = context_.mainRecordset(); header && !header->bof() && !header->eof())
                header->commitPending();
        });
        goOn([&] { grid_.setCurrentCell(row, column); });
    }
    const QLocale locale;
    // Gives the text as the grid displays it, formatted by the column. The raw number, date and
    // position are passed beside it, so the line's key does not depend on formatting.
    auto shown = [&](int c) {
        QString text;
        goOn([&] { text = platform::grid::displayText(grid_.cellValue(c), grid_.gridColumn(c), locale); });
        return text;
    };
    PackedLine line;
    line.number = grid_.cellValue(col::Document_Numar).toString();
    line.date = grid_.cellValue(col::Document_Data).toDate();
    line.position = grid_.cellValue(col::Pozitia).toLongLong();
    line.dateText = shown(col::Document_Data);
    line.positionText = shown(col::Pozitia);
    line.article = shown(col::Cod_MA_PF);
    line.description = shown(col::Denumire);
    openPackagesWindow(context_.ownerForm(), line);
    linePending_ = false;
}

} // namespace qo::exports
