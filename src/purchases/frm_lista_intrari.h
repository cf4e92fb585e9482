#pragma once

#include "documents/register_list_form.h"
#include "purchases/purchase_register_query.h"
#include "purchases/register_commands.h"

#include <memory>

class QLabel;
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
class Frm_Lista_Intrari : public documents::RegisterListForm {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Lista_Intrari";

    Frm_Lista_Intrari();
    ~Frm_Lista_Intrari() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // RegisterCurrentRow.
    bool isPurchaseRegister() const override { return true; }
    std::optional<documents::RegisterRow> currentRegisterRow() const override;

    // The remembered layout of the list.
    static QString layoutFile();
    static QString layoutName();

protected:
    const QList<documents::RegisterColumn>& columns() const override { return registerColumns(); }
    QString listLayoutFile() const override { return layoutFile(); }
    QString listLayoutName() const override { return layoutName(); }
    void setInitialQuery() const override;

private:
    void buildCommandButtons();

    // The eight document commands on the current row.
    std::unique_ptr<RegisterCommands> commands_;
    platform::grid::Grid* ListaIntrari = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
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
};

void registerPurchaseRegister();

} // namespace qo::purchases
