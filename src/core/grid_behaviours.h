#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>

class QAbstractButton;
class QLabel;
class QWidget;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
class MultiColumnCombo;
} // namespace qo::platform::grid
namespace qo::platform::report {
struct PrintSettings;
}

// The behaviours the grid windows share: print preview, typing search, Esc, data errors and the
// current-cell label.
namespace qo::core {

// How one window prints its grid.
struct Grid_Print_Setup {
    QString pageHeader; // printed bold on every page
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int leftMargin = 567;   // twips
    int rightMargin = 567;  // twips
    int topMargin = 567;    // twips
    int bottomMargin = 567; // twips
    // The page footer; empty gives "Pagina : \p din \P   / User Name:<user>".
    QString pageFooter;
    // The window's initial preview setting (80 in the lists, 68 in the document windows); the preview
    // here opens at page width whatever its value.
    int initialPreview = 80;
};

// The print settings of a window's grid printout: A4, the window's orientation and margins, the bold
// page header, the window's footer (by default "Pagina : \p din \P   / User Name:<user>") in Times New
// Roman 7, and the title "<product>  REPORT - <CAPTION>".
platform::report::PrintSettings Grid_Print_Settings(const QString& windowCaption,
                                                    const Grid_Print_Setup& setup);

// The row colours of the settings: the even and odd row backgrounds, alternating, and the colours of
// the selected row. A pick list's drop-down list takes the same colours.
void Apply_Grid_Colors(platform::grid::Grid& grid);
void Apply_Grid_Colors(platform::grid::MultiColumnCombo& list);

// The heading of a purchase document's printout: prefix "Document: ", the number (or "xxx"), " din: ",
// the date (or "XXX"), "  //  " and the supplier, joined without separators.
QString Document_Print_Heading(const QString& prefix, const QString& number, const QString& date,
                               const QString& supplier);

// The window's "Tipareste" click: shows every row of the grid in the print preview with the window's
// settings. Alternating rows off and Times New Roman meanwhile; afterwards the alternating rows are on
// and the font is "MS Sans Serif" again, even when a step failed. A click that only resets the pressed
// button (printButton may be null) does nothing.
void Grid_Print_Preview(QWidget* window, QAbstractButton* printButton, platform::grid::Grid& grid,
                        const Grid_Print_Setup& setup);

// A key press in a list that searches by typing: the character joins Incremental_Search_Text and the
// recordset moves to the first row whose current-column field begins with the text (ignoring case);
// when none does the text starts over, the recordset returns to its first row and the grid takes the
// focus. Tab, line feed and Enter are ignored; every other character (Backspace, Esc) is appended.
void Incremental_Grid_Search(platform::grid::Grid& grid, platform::db::Recordset& recordset,
                             QLabel* statusLabel, int keyAscii);

// A key-down in an editable grid: Esc without a changed cell drops the row's pending values, cancels
// the main recordset's pending edit or add and is consumed (keyCode 0). Esc on a changed cell and every
// other key are left to the grid.
void Grid_Escape_Key(platform::grid::Grid& grid, platform::db::Recordset* mainRecordset, int& keyCode);

// The grid's data-error event: the grid shows nothing of its own (response 0); a code other than 0 shows
// the text Build_Error_Message gives for ("TDBGrid", code, the grid's text), critical, titled "EROARE".
void Report_Grid_Error(QWidget* window, platform::grid::Grid& grid, int dataError, const QString& gridText,
                       int& response);

// The list check of a drop-down column before its cell is stored: the text typed into the cell must
// equal, ignoring case, the first column of the list's current row (the entry the user picked or reached
// by typing). Otherwise "Selectati o valoare din lista" shows (critical icon, title "Mesaj"), the list
// opens again once the refusal has put the cell back in edit, and the answer is false; a list without a
// current row accepts nothing. With `blankAccepted` a blank text (as Is_Blank judges it) is accepted
// without looking at the list.
bool List_Value_Accepted(platform::grid::Grid& grid, const std::shared_ptr<platform::db::Recordset>& list,
                         bool blankAccepted = false);

// On a change of the grid's row or column: "<column caption> : <cell value>".
void Show_Current_Cell(platform::grid::Grid& grid, QLabel* label);

// After a typed value of column `col` is stored: when the label shows that cell (the current one), it
// shows the value now stored, not the one the cell held when it was entered.
void Show_Stored_Cell(platform::grid::Grid& grid, QLabel* label, int col);

} // namespace qo::core
