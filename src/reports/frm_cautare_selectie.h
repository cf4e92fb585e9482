#pragma once

#include "platform/forms/form.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
class MultiColumnCombo;
} // namespace qo::platform::grid

namespace qo::reports {

// The query builder ("Rapoarte Dinamice"): the user picks a company table, ticks the columns to show and
// gives operators and values; "1. Genereaza Script SQL" writes the SELECT into Txt_SQL, where it may be
// edited. "2. Ruleaza Script" runs the text, read only, on the company database and shows the rows;
// "3. Salveaza Script" keeps it under a name in the common database's Scripts, which the list "Scripturi
// Salvate" loads back; "Export Excel" copies the rows into a new workbook. Texts holding a word of a
// statement that changes anything are refused before they run or are saved.
class Frm_Cautare_Selectie : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Cautare_Selectie";

    // The time a run may take, in seconds.
    static constexpr int RunTimeoutSeconds = 30;
    // The most rows a workbook takes.
    static constexpr int MostExportedRows = 65535;

    Frm_Cautare_Selectie();
    ~Frm_Cautare_Selectie() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    void generateSql();   // "1. Genereaza Script SQL"
    void runSql();        // "2. Ruleaza Script"
    void exportToExcel(); // "Export Excel"
    void saveScript();    // "3. Salveaza Script"

    const std::shared_ptr<platform::db::Recordset>& fieldList() const { return Field_List; }
    const std::shared_ptr<platform::db::Recordset>& result() const { return Query_Result; }
    const std::shared_ptr<platform::db::Recordset>& operators() const { return Operators; }

    // Positions of the field grid's columns.
    enum FieldColumn {
        NameColumn = 0,
        TypeColumn = 1,
        TemplateColumn = 4,
        OperatorColumn = 5,
        ValueColumn = 6,
        ShownColumn = 7,
    };

private:
    void loadTableList();
    void loadFieldList();
    void formatFieldsGrid();
    void loadOperators(const QString& typeLetter);
    void prepareResultGrid();
    void loadScriptList();
    void resizeToScreen();
    void tableChanged();
    void scriptPicked();
    void closeResult();
    // The blank test and the word test of a text about to run or be saved; true when it may go on.
    bool textAccepted(const QString& sql);
    void operatorBeforeUpdate(bool& cancel);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    platform::grid::MultiColumnCombo* Cmb_Tabele = nullptr;
    QPushButton* CmdAfiseaza = nullptr;
    QPushButton* CmdRunSQL = nullptr;
    QPushButton* CmdExcel = nullptr;
    QPushButton* CmdSaveScript = nullptr;
    platform::grid::MultiColumnCombo* CmbScriptName = nullptr;
    platform::grid::Grid* GridCampuri = nullptr;
    QPlainTextEdit* Txt_SQL = nullptr;
    platform::grid::Grid* GridRezultat = nullptr;

    std::shared_ptr<platform::db::Recordset> Field_List;
    std::shared_ptr<platform::db::Recordset> Operators;
    std::shared_ptr<platform::db::Recordset> Query_Result;
    bool loadingLists_ = false; // the combos' rows change by code, not by the user's choice
};

void registerQueryBuilderForm();

} // namespace qo::reports
