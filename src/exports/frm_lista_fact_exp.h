#pragma once

#include "documents/register_list_form.h"

#include <memory>

class QLabel;
class QPushButton;

namespace qo::platform::forms {
class ActionButton;
}

namespace qo::exports {

class ExportRegisterCommands;

// The export invoice register: one row per export invoice of the company (the view Lista_FactEXP),
// newest first, read-only, with the heading sort, the search and the filter, the spreadsheet copy and
// the remembered column layout. The invoice commands act on its current row; the additional-cost
// dialog and the report chooser read that row while they are open.
class Frm_Lista_Fact_EXP : public documents::RegisterListForm {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Lista_Fact_EXP";

    Frm_Lista_Fact_EXP();
    ~Frm_Lista_Fact_EXP() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // RegisterCurrentRow: the invoice's number and date, whether it is closed and its delivery terms.
    bool isPurchaseRegister() const override { return false; }
    std::optional<documents::RegisterRow> currentRegisterRow() const override;

    // The remembered layout of the list.
    static QString layoutFile();
    static QString layoutName();

protected:
    const QList<documents::RegisterColumn>& columns() const override;
    QString listLayoutFile() const override { return layoutFile(); }
    QString listLayoutName() const override { return layoutName(); }
    void setInitialQuery() const override;
    QStringList keyFields() const override;

private:
    void buildCommandButtons();

    std::unique_ptr<ExportRegisterCommands> commands_;
    platform::grid::Grid* ListaFactEXP = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* CmdSortDoc = nullptr;
    platform::forms::ActionButton* CmdAdauga = nullptr;
    platform::forms::ActionButton* CmdModificare = nullptr;
    platform::forms::ActionButton* CmdVizualizare = nullptr;
    platform::forms::ActionButton* CmdPack = nullptr;
    platform::forms::ActionButton* CmdCalculeaza = nullptr;
    QPushButton* CmdInchide = nullptr;
    QPushButton* CmdRapoarte = nullptr;
    QPushButton* CmdSterge = nullptr;
    platform::forms::ActionButton* CmdListaExcel = nullptr;
};

// The register's query: every column of Lista_FactEXP, newest invoice date first, then newest delivery
// date, then invoice number descending.
QString exportRegisterSelect();
QString exportRegisterOrder();

void registerExportRegister();

} // namespace qo::exports
