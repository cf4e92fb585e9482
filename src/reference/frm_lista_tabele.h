#pragma once

#include "platform/forms/form.h"

#include <memory>

class QLabel;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::reference {

// The reference-table list: the rows of the list request (List_Sql) on the common database, read-only,
// with a typing search, a printout and a spreadsheet copy. Its opener writes the caption and the
// column headings; every activation renews the row count in the caption.
class Frm_Lista_tabele : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Lista_tabele";

    Frm_Lista_tabele();
    ~Frm_Lista_tabele() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    const std::shared_ptr<platform::db::Recordset>& listRows() const { return List_Recordset; }

    void printGrid();     // "Tipareste"
    void exportToExcel(); // "Transfera EXCEL"

private:
    void resizeToScreen();
    void openRows();
    void onKeyPress(int& keyAscii);

    platform::grid::Grid* ListaDate = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    platform::forms::ActionButton* CmdPrint = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;

    std::shared_ptr<platform::db::Recordset> List_Recordset;
};

void registerReferenceList();

} // namespace qo::reference
