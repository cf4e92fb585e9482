#pragma once

#include "platform/db/recordset.h"
#include "platform/forms/form.h"
#include "purchases/register_commands.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::purchases {

// The purchase register: one row per purchase document of the company, read-only, with the heading
// sort, the search and the filter on a chosen column, the spreadsheet copy and the remembered column
// layout. The document commands act on its current row.
class Frm_Lista_Intrari : public platform::forms::Form, public RegisterCommandsContext {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Lista_Intrari";

    Frm_Lista_Intrari();
    ~Frm_Lista_Intrari() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // Reads the rows again with the same statement and puts the list back on the row at the same place.
    void Refresh_Register() override;

    // The list's rows (null when the query failed) and the value of a field, or of a list column by
    // position, in the current row (Empty without one).
    const std::shared_ptr<platform::db::Recordset>& registerRows() const { return Register_Recordset; }
    QVariant currentValue(const QString& field) const;
    QVariant currentColumnValue(int column) const override;
    QString columnCaption(const QString& field) const override;
    platform::forms::Form* registerWindow() override { return this; }
    platform::grid::Grid* list() const { return ListaIntrari; }

    // RegisterCurrentRow.
    bool isPurchaseRegister() const override { return true; }
    std::optional<RegisterRow> currentRegisterRow() const override;

    void sortOnColumn(int column); // a click on a column heading
    void initialSort();            // "Sortare Initiala"
    void search();                 // "Cautare"
    void filter();                 // "Filtrare"
    void exportToExcel();          // "Exporta Excel"

    // The remembered layout of the list.
    static QString layoutFile();
    static QString layoutName();

private:
    void buildCommandButtons();
    void openRegister();
    void bindRows(std::shared_ptr<platform::db::Recordset> rows);
    void Format_Register_List();
    void resizeToScreen();
    void showCurrentRow();
    void setStatus(const QString& text);
    // The typed criterion on the chosen column; none after a refusal (its message shown) or when no
    // criterion can be formed.
    std::optional<platform::db::Predicate> typedCriterion(bool forFilter);

    // The eight document commands on the current row.
    std::unique_ptr<RegisterCommands> commands_;
    platform::grid::Grid* ListaIntrari = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1_0 = nullptr;
    QLabel* Label1_1 = nullptr;
    QPushButton* CmdSortDoc = nullptr;
    platform::forms::ActionButton* CmdAdauga = nullptr;
    platform::forms::ActionButton* CmdModificare = nullptr;
    platform::forms::ActionButton* CmdVizualizare = nullptr;
    platform::forms::ActionButton* CmdCalculeaza = nullptr;
    platform::forms::ActionButton* CmdTaxare = nullptr;
    QPushButton* CmdRapoarte = nullptr; // push buttons: no hover colours
    platform::forms::ActionButton* CmdValidare = nullptr;
    QPushButton* CmdSterge = nullptr;
    platform::forms::ActionButton* CmdListaExcel = nullptr;
    QComboBox* Combo_Field = nullptr;
    QLineEdit* Txt_SearchValue = nullptr;
    platform::forms::ActionButton* CmdCautare = nullptr;
    platform::forms::ActionButton* CmdFilter = nullptr;

    std::shared_ptr<platform::db::Recordset> Register_Recordset;
    int rowsListener_ = 0;
};

void registerPurchaseRegister();

} // namespace qo::purchases
