#pragma once

#include "intrastat/declaration_month.h"
#include "platform/forms/form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
class MultiColumnCombo;
} // namespace qo::platform::grid

namespace qo::intrastat {

// The declaration editor: the lines of one declaration month (one flow, company, year and month, the
// month Intrastat_Filter selects) with their totals, and the declarant's data the declaration file
// needs: the company's contact person and, when a representative files the declaration, that
// declarant's identity and address. The representative block and the contact boxes are remembered in
// the declarant file (Declarant_File_Path()) from one opening to the next; the contact boxes are taken
// from the company record again at every load.
//
// Its opener sets Intrastat_Filter, loads it, writes TXT_Tip, TXT_CodFiscal, TXT_Anul and TXT_Luna and
// shows it; activation applies the flow to the country columns.
class Frm_INTRASTAT : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_INTRASTAT";
    static constexpr const char* Caption = "INTRASTAT";

    Frm_INTRASTAT();
    ~Frm_INTRASTAT() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // The month shown: TXT_Tip, TXT_CodFiscal, TXT_Anul and TXT_Luna.
    DeclarationMonth month() const;
    platform::grid::Grid& linesGrid() const { return *GridIntrastat; }
    const std::shared_ptr<platform::db::Recordset>& linesRecordset() const { return lines_; }

    // Closes the lines and opens them again: the month's lines (Intrastat_Filter), only those the
    // verification flagged when asked, ordered by `order` (a list of line columns, brackets allowed, such
    // as "[Tara_Orig],[POZITIA]"; an unknown name orders by position); binds them to the grid and lays
    // the grid out. The number of lines shown. A failure to open is raised, the grid then shows none.
    int Reopen_Lines(bool problemsOnly = false, const QString& order = QStringLiteral("Pozitia"));
    // The month's totals of the fiscal value, the statistical value and the net mass (whole units) in
    // the footers of their columns; empty footers for a month without lines or when they cannot be read.
    void Show_Column_Totals();
    // The loading steps again: lines in position order, "N-Noua", the declarant file and the company
    // record, the statistical-value switch, the grid's layout, the county lists and the totals. Each step
    // goes on after a failed one.
    void Reload_Window();
    // The lines grid's layout, the country columns by TXT_Tip.
    void Format_Declaration_Grid();
    // The status line under the grid.
    void setMessage(const QString& text);

    // The county and locality lists of the representative's address: every county, every locality.
    void Load_County_List();
    // Handlers of the controls, called by the controls and by tests.
    void CmdRefresh_Click();
    void CmdRecalcValStat_Click();
    void Check_ValStatistica_Click();
    // Leaving the county combo: its code into TXT_Judet_Dec. Refused for a typed name no county has.
    void TDBCombo1_Validate(bool& cancel);
    // Entering the locality combo: the localities of the chosen county (TXT_Judet_Dec).
    void TDBCombo2_GotFocus();
    // Leaving the locality combo: its code into TXT_Oras_Dec. Refused for a typed name not listed.
    void TDBCombo2_Validate(bool& cancel);

    // Verification, print, Excel and the declaration file.
    void Cmd_Verifica_Click();
    void Cmd_Print_Click();
    void Cmd_Excel_Click();
    void Cmd_Fisier_Click();

private:
    void buildControls();
    void buildCompanyFrame();
    void buildDeclarantFrame();
    void buildCommands();
    void Resize_To_Screen();
    void readDeclarantFile();
    void applyCompanyRecord();
    void clearRepresentativeBlock();
    void applyStatisticalValueSwitch();
    void writeDeclarantFile();
    QString text(const char* control) const;

    QLineEdit* TXT_Tip = nullptr;
    QLineEdit* TXT_Anul = nullptr;
    QLineEdit* TXT_Luna = nullptr;
    QLineEdit* TXT_CodFiscal = nullptr;
    QComboBox* Combo_Tip = nullptr;
    QCheckBox* Check_Dec_Tert = nullptr;
    QLineEdit* TXT_Judet_Dec = nullptr;
    QLineEdit* TXT_Oras_Dec = nullptr;
    platform::grid::MultiColumnCombo* TDBCombo1 = nullptr;
    platform::grid::MultiColumnCombo* TDBCombo2 = nullptr;
    QCheckBox* Check_ValStatistica = nullptr;
    QPushButton* CmdRecalcValStat = nullptr;
    QPushButton* CmdRefresh = nullptr;
    platform::forms::ActionButton* Cmd_Verifica = nullptr;
    platform::forms::ActionButton* Cmd_Print = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    QPushButton* Cmd_Fisier = nullptr;
    QLabel* Label3 = nullptr;
    platform::grid::Grid* GridIntrastat = nullptr;
    QLabel* Lbl_Mesaj = nullptr;

    std::shared_ptr<platform::db::Recordset> lines_;
    std::shared_ptr<platform::db::Recordset> counties_;
    std::shared_ptr<platform::db::Recordset> localities_;
};

// Registers the editor with the window registry.
void registerDeclarationEditor();

} // namespace qo::intrastat
