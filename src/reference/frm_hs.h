#pragma once

#include "platform/forms/form.h"

#include <QVariantList>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}
namespace qo::core {
struct TariffLevel;
}

namespace qo::reference {

// The customs tariff browser: one level of the tariff (sections, chapters, headings, subheadings or the
// 8-digit codes) as a read-only list, from the tariff request (Tariff_*) its opener wrote. From a row the
// user goes one level down, reads the section's or chapter's note in the pane under the list, opens the
// explanatory notes of the row's code, searches, prints or copies the level to a spreadsheet. Every
// activation renews the row count in the caption.
//
// While the grid shows a search result, the drill-down, the notes pane and the typing search follow the
// row the grid shows; the count, the Excel copy and a new search keep to the whole level list.
class Frm_HS : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_HS";

    Frm_HS();
    ~Frm_HS() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // The level list as loaded (or re-read by "Toate inregistrarile").
    const std::shared_ptr<platform::db::Recordset>& levelRows() const { return Tariff_Recordset; }

    // The commands, as the user starts them.
    void drillDown();            // the link button
    void readWholeLevel();       // "Toate inregistrarile"
    void search();               // "Cautare", Ctrl+F
    void showExplanatoryNotes(); // "Explicativ"
    void printGrid();            // "Tipareste"
    void exportToExcel();        // "Transfera EXCEL"

private:
    void buildControls();
    void hookGrid();
    void arrangeForLevel();
    void resizeToScreen();
    void openRows();
    void showNote();
    void onKeyPress(int& keyAscii);

    platform::grid::Grid* Grid_HS = nullptr;
    QPlainTextEdit* Txt_Comentarii = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    platform::forms::ActionButton* CmdToateInreg = nullptr;
    platform::forms::ActionButton* CmdCautare = nullptr;
    platform::forms::ActionButton* CmdLink = nullptr;
    platform::forms::ActionButton* CmdPrint = nullptr;
    QPushButton* CmdExplicativ = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;

    // The request as read at loading.
    int level_ = 0;
    bool hasNotes_ = false;
    int columnCount_ = 0;
    // The level list and the query and values it was read with (the search starts from them).
    std::shared_ptr<platform::db::Recordset> Tariff_Recordset;
    QString rowsSql_;
    QVariantList rowsParams_;
    // The grid's columns are the window's own from the first reading on: a re-reading keeps them.
    bool columnsMade_ = false;
};

// Opens the browser one level down, on the children of `parentCode`, as the drill-down does: the
// request for the level's drill-down list with the code bound, every window but the main window
// closed (an open browser too), the browser loaded, written as its openers write it (row height 400)
// and shown.
void Open_Tariff_Drill_Down(const core::TariffLevel& level, const QVariant& parentCode);

void registerTariffBrowser();

} // namespace qo::reference
