#pragma once

#include "platform/forms/form.h"

class QLabel;
class QPushButton;

namespace qo::platform::forms {
class LimitedTextEdit;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// The long-text dialog: edits the text of one grid cell on several lines, up to the size of the
// column's field. "OK" writes the text, with its line breaks as CR LF, into the column named by the
// first look-up target of the current row of the look-up grid, and closes; the close box writes
// nothing. Neither Esc nor Enter closes it: Enter starts a new line.
class Frm_Txt_Multiline : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Txt_Multiline";

    Frm_Txt_Multiline();

    // The text to edit (CR LF or LF line breaks) and the most characters it may hold, a line break
    // counting two; shown as "Maxim <n> caractere".
    void setText(const QString& text, int limit);
    // The text as it would be written: line breaks as CR LF.
    QString text() const;

private:
    void accept();

    QLabel* Label1 = nullptr;
    platform::forms::LimitedTextEdit* Txt = nullptr;
    QPushButton* CmdOK = nullptr;
};

// The size of the field that a grid column shows, as the grid's recordset defines it (characters);
// 0 when the column shows no field or the grid has no recordset.
int Column_Text_Limit(const platform::grid::Grid& grid, int column);

// The grid's cell button of a long-text column: opens the dialog modal over the grid's window on the
// text of `column` in the current row, limited to the size of its field, with the look-up request
// naming the grid and the column; returns once the dialog has closed (the cell changed or not).
void openLongTextDialog(platform::grid::Grid& grid, int column);

void registerLongTextDialog();

} // namespace qo::exports
