#pragma once

// Line editing in a period line view: the code look-ups of the article, origin-country and customs-code
// columns with their pick lists, the recomputation after a stored cell and the check before a changed
// row is stored.
#include "line_views/line_view_columns.h"
#include "line_views/line_view_rules.h"

#include <QPointer>
#include <QString>
#include <QVariant>

class QLabel;

namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::line_views {

// Attaches to a grid bound to a period line view (Intrari_Toate or FactExp_Toate, its columns in the
// view's order) and handles the grid's BeforeColUpdate, AfterColUpdate, BeforeUpdate and ButtonClick for
// its own lifetime; the grid's other events stay the window's. Each look-up and pick list shows its
// result in `messageLabel` (none is skipped); the pick lists belong to `owner`. The grid must outlive it.
class LineViewEditing {
public:
    LineViewEditing(platform::grid::Grid& grid, ViewKind kind, QLabel* messageLabel,
                    platform::forms::Form* owner = nullptr);
    ~LineViewEditing();
    LineViewEditing(const LineViewEditing&) = delete;
    LineViewEditing& operator=(const LineViewEditing&) = delete;

    // The grid's handlers, also run by one another as the look-ups chain.
    // A typed code is looked up in its table: found, it completes the row; not found, the column's pick
    // list decides what the cell takes; a look-up that cannot run is reported and the edit cancelled.
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void AfterColUpdate(int col);
    void BeforeUpdate(bool& cancel);
    // The pick list of a code column, then what the taken code brings.
    void ButtonClick(int col);

private:
    bool codeColumn(int col) const;
    void setTypedRequest(int col, const QString& text, const QVariant& oldValue);
    void setPickListRequest(int col, const QString& text);
    // What a code taken from its look-up or pick list brings into the row.
    void codeTaken(int col);
    // The row's customs code looked up as if it had just been typed.
    void checkCustomsCode();
    void showResult();

    platform::grid::Grid& grid_;
    ViewKind kind_;
    const ViewColumns& columns_;
    QPointer<QLabel> label_;
    platform::forms::Form* owner_;
    GridViewRow row_;
};

} // namespace qo::line_views
