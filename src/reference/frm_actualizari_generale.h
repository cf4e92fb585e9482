#pragma once

#include "platform/forms/form.h"
#include "reference/nomenclature_kinds.h"

#include <memory>

class QLabel;

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::reference {

// The general nomenclature editor: one grid over the nomenclature Nomenclature_Kind names, edited in
// place (rows are written when the user leaves them), with a search, a printout, an Excel copy and a
// re-read of all rows.
class Frm_Actualizari_Generale : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Actualizari_Generale";

    Frm_Actualizari_Generale();
    ~Frm_Actualizari_Generale() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    int kind() const { return kind_; }
    const std::shared_ptr<platform::db::Recordset>& rows() const { return rows_; }
    platform::grid::Grid* grid() const { return Grid_Actualizare; }
    // The query the window's rows were last read with (the kind's, or sorted by a heading).
    const QString& currentQuery() const { return query_; }

    // The button handlers and the heading click, as the user starts them.
    void readAllRows();       // "Toate inregistrarile"
    void search();            // "Cautare" and Ctrl+F
    void printGrid();         // "Tipareste"
    void exportToExcel();     // "Transfera EXCEL"
    void sortByColumn(int c); // a heading click
    // The customs-code cell's button: the pick list over the whole tariff.
    void openTariffPickList(const QString& startText, bool valueChanged);

private:
    void buildControls();
    // Loading steps 2 and 3: the grid's settings, the kind's lists, caption, rows and columns.
    void setUpKind();
    void bindRows(const QString& sql);
    std::shared_ptr<platform::db::Connection> kindConnection() const;
    std::shared_ptr<platform::db::Recordset> listRows(ColumnList list);
    void placeGrid();
    void resizeToScreen();
    void hookGrid();
    void beforeColEdit(int col, bool& cancel);
    void beforeColUpdate(int col, bool& cancel);
    void lookUpCustomsCode(const QString& typed);
    void keyDown(int& keyCode, int shift);

    platform::grid::Grid* Grid_Actualizare = nullptr;
    QLabel* Label1_0 = nullptr;
    QLabel* Label1_1 = nullptr;
    platform::forms::ActionButton* CmdToateInreg = nullptr;
    platform::forms::ActionButton* CmdCautare = nullptr;
    platform::forms::ActionButton* CmdPrint = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;

    int kind_ = 0;
    const NomenclatureKind* nomenclatureKind_ = nullptr;
    QString query_;
    std::shared_ptr<platform::db::Recordset> rows_;
    std::shared_ptr<platform::db::Recordset> DropDown_Tara;
    std::shared_ptr<platform::db::Recordset> DropDown_INCOTERMS;
};

void registerNomenclatureEditor();

} // namespace qo::reference
