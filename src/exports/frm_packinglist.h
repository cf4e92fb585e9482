#pragma once

#include "exports/package_rows.h"
#include "platform/forms/form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// Column numbers of the packing list (the order its query names the fields in).
namespace packing_column {
enum : int {
    Pachet_Principal = 0,
    Eticheta_Pachet = 1,
    Cod_Ambalaj = 2,
    Nr_Pachete = 3,
    Cod_MA_PF = 4,
    Lungime = 5,
    Latime = 6,
    Inaltime = 7,
    Greutate_Ambalaj = 8,
    Document_Numar = 9,
    Document_Data = 10,
    Pozitia = 11,
    Count = 12
};
} // namespace packing_column

// The packing list of one export invoice: every package row of its lines, ordered by label, article
// and position, edited under the rules of the one-line window, each row naming its line by the article
// looked up among the invoice's lines. A per-package view shows the list read-only with the rows of
// one label under one merged label cell. Opened modeless by the register, which sets
// Export_Document_Filter, loads it, writes TXT_DocumentNumar, TXT_DocumentData and the caption, and
// shows it; closing clears Export_Document_Filter.
class Frm_PackingList : public platform::forms::Form, private PackageRowsContext {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_PackingList";

    Frm_PackingList();
    ~Frm_PackingList() override;

    void onLoad() override;
    void onUnload() override;

    void exportToExcel(); // CmdExcel
    void packageView();   // CmdPachet
    void normalView();    // CmdPachet_Edit

    platform::grid::Grid* grid() const { return GridPackingList; }
    PackageRows* packageRows() const { return rows_.get(); }
    const std::shared_ptr<platform::db::Recordset>& packages() const { return Packing_Recordset; }

private:
    QString invoiceNumberText() const override;
    QDate invoiceDate() const override;
    void fillRowKey() override;
    QLabel* messageLabel() const override { return Lbl_Mesaj; }
    platform::forms::Form* ownerForm() const override { return const_cast<Frm_PackingList*>(this); }
    void resizeToScreen();

    QLineEdit* TXT_DocumentNumar = nullptr;
    QLineEdit* TXT_DocumentData = nullptr;
    QPushButton* CmdExcel = nullptr;
    QPushButton* CmdPachet = nullptr;
    QPushButton* CmdPachet_Edit = nullptr;
    platform::grid::Grid* GridPackingList = nullptr;
    QLabel* Lbl_Mesaj = nullptr;

    std::shared_ptr<platform::db::Recordset> Packing_Recordset;
    std::unique_ptr<PackageRows> rows_;
};

// Lays out the packing list's twelve columns (the invoice key hidden and locked at the end) and lets
// rows be added, changed and deleted.
void Format_Packing_List_Grid(platform::grid::Grid& grid);

void registerPackingList();

} // namespace qo::exports
