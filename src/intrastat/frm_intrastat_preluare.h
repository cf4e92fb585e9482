#pragma once

#include "platform/forms/form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::intrastat {

class TakeOverChoice;

// The take-over of one month of purchase documents (arrivals, "I") or export invoices (dispatches, "O")
// into the declaration: the user chooses the flow, then one of the months that hold its documents;
// leaving the month list tells whether the month was taken over already (the red mark), and "OK -
// Preluare Date" asks before replacing such a month, has the server rebuild its lines, and opens the
// declaration editor on it. Answering No opens the month as it stands. Modeless; the menu opens it.
//
// Choosing another flow forgets the month and the mark. OK checks the month again when the mark speaks of
// another one; a mark the user cleared for the same month is honoured. A failed take-over is reported
// ("Eroare : " number, CR LF, text); the month stays as it was and no editor opens.
class Frm_Intrastat_Preluare : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Intrastat_Preluare";

    Frm_Intrastat_Preluare();
    ~Frm_Intrastat_Preluare() override;

    void onLoad() override;

    // Leaving the flow list: the periods of the chosen flow.
    void leaveFlow();
    // Leaving the period list: the chosen year and month, and the mark for them.
    void leavePeriod();
    // "OK - Preluare Date".
    void takeOver();

private:
    void chooseFlow();
    void showChoice();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo_Tip = nullptr;
    QComboBox* Combo_Anul = nullptr;
    QLineEdit* TXT_Anul = nullptr;
    QLineEdit* TXT_Luna = nullptr;
    QCheckBox* Exista_Intrastat = nullptr;
    QPushButton* Cmd_Preluare = nullptr;
    std::unique_ptr<TakeOverChoice> choice_;
};

void registerTakeOverWindow();

} // namespace qo::intrastat
