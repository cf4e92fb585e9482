#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QLabel;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::documents {

// What every lines grid reads of, and asks of, the window around it.
class LinesGridHost {
public:
    virtual ~LinesGridHost() = default;

    // The status line under the grid (Lbl_Mesaj); none is skipped.
    virtual QLabel* messageLabel() const = 0;
    // The window holding the grid: owner of the pick list and of the grid's messages.
    virtual platform::forms::Form* ownerForm() const = 0;
    // The rows a second Esc drops the pending edit or add of, with the line's own: the document's header;
    // none stands for the grid's own rows.
    virtual std::shared_ptr<platform::db::Recordset> mainRecordset() const { return nullptr; }
    // A line was stored or deleted: the window's totals under the lines.
    virtual void afterLinesChange() {}
    // A second Esc has dropped the document being added, never stored: the window starts it again.
    virtual void newHeaderCancelled() {}
};

// Whether the status line follows the current cell ("<caption> : <value>", the value stored once a typed
// cell is stored) or shows only what the look-ups found.
enum class StatusLine { CurrentCell, LookUpsOnly };

// What the lines grids of the documents share, whatever their columns: Esc then Esc (a first Esc undoes the
// cell in edit, a second drops the line's pending values and the main rows' pending edit or add), the
// data errors, the delete question, the totals after a store or a delete, the status line, the pick list
// left over after a cell edit, and the steps of a code look-up. A grid of one kind of lines derives from it
// and sets only its own column rules on the grid's other events. It attaches its handlers to the grid for
// its own lifetime; the grid must outlive it.
class LinesGridBehaviour {
public:
    LinesGridBehaviour(platform::grid::Grid& grid, LinesGridHost& host, StatusLine statusLine);
    virtual ~LinesGridBehaviour();
    LinesGridBehaviour(const LinesGridBehaviour&) = delete;
    LinesGridBehaviour& operator=(const LinesGridBehaviour&) = delete;

    // The grid's shared handlers.
    void KeyDown(int& keyCode);
    void BeforeDelete(bool& cancel);

protected:
    // The column's own rule after a typed value of it is stored.
    virtual void columnStored(int col) { Q_UNUSED(col); }
    // The line's pending values were dropped by Esc, or its deletion was agreed.
    virtual void lineDropped() {}

    // The text of a column in the current row; the typed text for the cell in edit.
    QString cellText(int col) const;
    // Null, Empty or "" in the current row.
    bool cellBlank(int col) const;
    // Writes a cell of the current row; what the cell refuses is raised.
    void write(int col, const QVariant& value);
    // A blank cell of the current row takes `value`; a cell that refuses it is left as it is.
    void fillBlank(int col, const QVariant& value);
    // A stored line may not leave the cell blank: the message names `caption`, and a cell that cannot
    // be read counts as blank. True when the cell is blank.
    bool missingMandatory(int col, const QString& caption);
    void showMessage(const QString& text);

    // The silent look-up over the request already set for a typed code; a code not found (or a
    // statement that cannot run, reported) opens the pick list through `ButtonClick(col)` instead. The
    // status line then shows the look-up's result. True when the code was found.
    bool lookUpTyped(int col);
    // The pick list over the request already set; its result then in the status line. With
    // `customsCodes` the descriptions show wide and wrapped.
    void openPickList(bool customsCodes);

    // The cell button of a column, through the grid's own rules.
    virtual void ButtonClick(int col) = 0;

    platform::grid::Grid& grid_;
    LinesGridHost& host_;

private:
    void attach(StatusLine statusLine);
};

} // namespace qo::documents
