#pragma once

#include "platform/forms/form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace qo::platform::db {
class Recordset;
}

namespace qo::reference {

// The explanatory notes of the customs tariff: the note of a chapter (the code's first two digits) or of
// a heading (its first four), shown as formatted text in which words can be marked wherever they stand
// as whole words, and printed page by page. Opened modeless, empty, from the menu, or with a code put in
// Txt_CodVamal by the tariff browser; no note is shown until a button asks for one. Reads only.
class Frm_Explicativ : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Explicativ";

    Frm_Explicativ();

    void onLoad() override;
    void onUnload() override;

    // Prints the whole note on the printer, inside the margins (twips from the paper's edges). False when
    // the printer could not start.
    bool PrintRTF(QPrinter& printer, int left, int top, int right, int bottom);

private:
    // The note of the chapter (2) or heading (4) the code in Txt_CodVamal begins with.
    void showNote(int digits);
    void highlight();
    void print();
    void releaseNote();

    QLabel* Label1;
    QLineEdit* Txt_CodVamal;
    QLabel* Label2;
    QPushButton* CmdOk_2;
    QPushButton* CmdOk_4;
    QLineEdit* Txt_Cautat;
    QPushButton* CmdCautare;
    QPushButton* CmdPrint;
    QTextEdit* Explicativ_Text;
    std::shared_ptr<platform::db::Recordset> Note_Recordset;
};

} // namespace qo::reference
