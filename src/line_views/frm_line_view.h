#pragma once

#include "line_views/line_view_kind.h"
#include "platform/db/criteria.h"
#include "platform/forms/form.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::line_views {

class LineViewEditing;

// A period line view: every line of the month Period_Filter names (every line when it is empty), in one
// editable grid over the kind's view, with the lines' document columns beside them. Lines are changed in
// place and deleted (a line of a validated or closed document is not); the grid is grouped and sorted in
// memory, searched and filtered on one column, shown whole again, exported and printed. The grid's layout
// is kept in a file per window; closing the window clears Period_Filter. Modeless, maximised.
class Frm_Line_View : public platform::forms::Form {
    Q_OBJECT
public:
    explicit Frm_Line_View(const LineViewKind& kind);
    ~Frm_Line_View() override;

    // Opens the lines, lays out the grid and applies the saved layout; a failing step is skipped.
    void onLoad() override;
    // Releases the lines, saves the layout and clears Period_Filter; a failing step is skipped.
    void onUnload() override;

    const LineViewKind& kind() const { return kind_; }
    platform::grid::Grid* grid() const { return GridContinut; }
    // The window's lines (null while none could be opened); "Toate inreg" replaces them.
    const std::shared_ptr<platform::db::Recordset>& linesRecordset() const { return Lines_Recordset; }
    QLabel* messageLabel() const { return Lbl_Mesaj; }

    // The grid's set-up from the column table: permissions, colours, Tab, headings, columns, grouping and
    // the search-column list. Raises when the lines lack the columns; the steps before stay done.
    void Format_View_Grid();

    // The commands.
    void search();         // "Cautare"
    void filter();         // "Filtrare"
    void showAllLines();   // "Toate inreg"
    void showAllColumns(); // "Afisare toate coloanele"
    void exportToExcel();  // "Excel"
    void print();          // "Tipareste"

private:
    void buildControls();
    void attachGridEvents();
    // The lines of the kind's view under Period_Filter, bound to the grid; raises when the company
    // database is closed or the query fails (the grid then stays without lines).
    void openLines();
    void Resize_To_Screen();
    void loadLayout();
    void sortBy(const QStringList& fields);
    void headingClicked(int col);
    void keyDown(int& keyCode);
    void beforeDelete(bool& cancel);
    // The column and the value must be given (each refused with its message); the criterion is none when
    // the value cannot be one of the column.
    bool searchEntriesGiven() const;
    std::optional<platform::db::Predicate> typedCriterion() const;

    const LineViewKind& kind_;
    std::shared_ptr<platform::db::Recordset> Lines_Recordset;

    QLabel* Label1_0 = nullptr;
    QComboBox* Combo_Field = nullptr;
    QLabel* Label1_1 = nullptr;
    QLineEdit* Txt_SearchValue = nullptr;
    platform::forms::ActionButton* CmdCautare = nullptr;
    platform::forms::ActionButton* CmdFilter = nullptr;
    platform::forms::ActionButton* CmdToate = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    platform::forms::ActionButton* CmdPrint = nullptr;
    platform::forms::ActionButton* CmdAfisare = nullptr;
    platform::grid::Grid* GridContinut = nullptr;
    QLabel* Lbl_Mesaj = nullptr;
    QLabel* Lbl_Atentionare = nullptr;
    // The cells' look-ups, recomputation and the row check.
    std::unique_ptr<LineViewEditing> editing_;
};

class Frm_Intrari_Toate : public Frm_Line_View {
    Q_OBJECT
public:
    Frm_Intrari_Toate() : Frm_Line_View(Purchase_Line_View()) {}
};

class Frm_Fact_Exp_Toate : public Frm_Line_View {
    Q_OBJECT
public:
    Frm_Fact_Exp_Toate() : Frm_Line_View(Export_Line_View()) {}
};

} // namespace qo::line_views
