/*
 * Checks codes typed into the grid, fills the cells that depend on them and guards the storing of
 * a row. A typed article, origin or customs code becomes a look-up request; if it is found, the
 * row is filled, otherwise a pick list opens. Both ways end in codeTaken, which applies the rules
 * that follow from the code. Request and result message are shared state, so each request must be
 * set right before it is used.
 */
#include "line_views/line_view_editing.h"

#include "core/shared_state.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "reference/grid_code_lookup.h"

#include <QLabel>

namespace qo::line_views {

using reference::LookupPairs;

namespace {

// articlePairs addresses these fields by position, so their order must not change without it.
const QString ArticleQuery =
    QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, Tara_Origine "
                   "FROM MA_PF");
const QString CountryQuery = QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari");
const QString CustomsQuery = QStringLiteral("SELECT * FROM HS8");

// Gives the number of pairs, the grid columns and the query fields that fill them. For purchases,
// field 3 (Cod_Vamal) goes to column 18 and field 6 (Tara_Origine) to column 16.
LookupPairs articlePairs(const ViewColumns& c) {
    return {7,
            {c.article, c.name, c.unit, c.customsCode, c.unitNet, c.unitPrice, c.origin},
            {0, 1, 2, 3, 4, 5, 6}};
}
LookupPairs originPairs(const ViewColumns& c) {
    return {1, {c.origin}, {0}};
}
// The positions count the columns of HS8 itself, since its query selects all of them: field 3
// fills the flag and field 2 the unit.
LookupPairs customsPairs(const ViewColumns& c) {
    return {3, {c.customsCode, c.supplementaryFlag, c.supplementaryUnit}, {0, 3, 2}};
}

QString textOf(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return {};
    return value.toString();
}

} // namespace

LineViewEditing::LineViewEditing(platform::grid::Grid& grid, ViewKind kind, QLabel* messageLabel,
                                 platform::forms::Form* owner)
    : grid_(grid), kind_(kind), columns_(viewColumns(kind)), label_(messageLabel), owner_(owner), row_(grid) {
    auto& e = grid_.events();
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.afterColUpdate = [this](int c) { AfterColUpdate(c); };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
    e.buttonClick = [this](int c) { ButtonClick(c); };
}

// The handlers capture this object, so they are removed before it goes; the grid must still exist
// then.
LineViewEditing::~LineViewEditing() {
    auto& e = grid_.events();
    e.beforeColUpdate = nullptr;
    e.afterColUpdate = nullptr;
    e.beforeUpdate = nullptr;
    e.buttonClick = nullptr;
}

bool LineViewEditing::codeColumn(int c) const {
    return c == columns_.article || c == columns_.origin || c == columns_.customsCode;
}

// Expects one of the three code columns, as the last branch takes whatever is left for the customs
// code. For an article the changed flag compares old and new text, so retyping the same code
// passes false.
void LineViewEditing::setTypedRequest(int c, const QString& text, const QVariant& oldValue) {
    if (c == columns_.article)
        reference::Set_Lookup_Request(
            grid_, ArticleQuery + QStringLiteral(" WHERE Cod_MA_PF = ? ORDER BY Cod_MA_PF"), {text}, true,
            text, text != textOf(oldValue), articlePairs(columns_));
    else if (c == columns_.origin)
        reference::Set_Lookup_Request(grid_, CountryQuery + QStringLiteral(" WHERE Tara_COD = ?"), {text},
                                      false, text, true, originPairs(columns_));
    else
        reference::Set_Lookup_Request(grid_, CustomsQuery + QStringLiteral(" WHERE HS8_COD = ?"), {text},
                                      false, text, true, customsPairs(columns_));
}

void LineViewEditing::setPickListRequest(int c, const QString& text) {
    if (c == columns_.article)
        reference::Set_Lookup_Request(grid_, ArticleQuery + QStringLiteral(" ORDER BY Cod_MA_PF"), {}, true,
                                      text, false, articlePairs(columns_));
    else if (c == columns_.origin)
        reference::Set_Lookup_Request(grid_, CountryQuery + QStringLiteral(" ORDER BY Tara_COD"), {}, false,
                                      text, true, originPairs(columns_));
    else
        reference::Set_Lookup_Request(grid_, CustomsQuery + QStringLiteral(" ORDER BY HS8_COD"), {}, false,
                                      text, true, customsPairs(columns_));
}

void LineViewEditing::showResult() {
    reference::Show_Status_Text(label_, core::shared().Lookup_Result_Message);
}

void LineViewEditing::codeTaken(int c) {
    if (c == columns_.article) {
        Apply_Article_Defaults(row_, kind_);
        // The article may have brought its own customs code, which needs the same look-up as a
        // typed one.
        checkCustomsCode();
    } else if (c == columns_.customsCode) {
        Fill_Blank_Supplementary_Flag(row_, kind_);
        Apply_Supplementary_Rule(row_, kind_);
    }
}

void LineViewEditing::checkCustomsCode() {
    QVariant code;
    goOn([&] { code = grid_.cellValue(columns_.customsCode); });
    // This local flag is dropped, so an unknown customs code cannot cancel the edit of the
    // article.
    bool cancel = false;
    BeforeColUpdate(columns_.customsCode, code, cancel);
}

void LineViewEditing::BeforeColUpdate(int c, const QVariant& oldValue, bool& cancel) {
    if (!codeColumn(c))
        return;
    setTypedRequest(c, reference::Lookup_Cell_Text(grid_, c), oldValue);
    bool failed = false;
    if (reference::Lookup_Fill_Grid_Reported(&failed)) {
        cancel = false;
        showResult();
        codeTaken(c);
        return;
    }
    if (failed) {
        // The statement could not run (reported): the edit is cancelled, the cell keeps the typed text.
        cancel = true;
        showResult();
        return;
    }
    // Not found: the pick list decides what the cell takes; the edit stands.
    cancel = true;
    // cancel is true while this runs, so an error raised here leaves the edit cancelled; only a
    // normal return clears it.
    ButtonClick(c);
    cancel = false;
    showResult();
}

void LineViewEditing::AfterColUpdate(int c) {
    if (c == columns_.article)
        checkCustomsCode();
    else
        Recompute_Stored_Cell(row_, kind_, c);
}

void LineViewEditing::BeforeUpdate(bool& cancel) {
    Check_Row(row_, kind_, cancel);
}

void LineViewEditing::ButtonClick(int c) {
    if (!codeColumn(c))
        return;
    setPickListRequest(c, reference::Lookup_Cell_Text(grid_, c));
    reference::Open_Lookup_Pick_List(owner_, c == columns_.customsCode);
    showResult();
    if (c == columns_.article)
        platform::forms::yieldOnce();
    // Called without testing whether anything was picked. For an article it leads on to the
    // customs code check, which may open a second pick list.
    codeTaken(c);
}

} // namespace qo::line_views
