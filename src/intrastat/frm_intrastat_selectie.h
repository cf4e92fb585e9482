#pragma once

#include "platform/forms/form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::intrastat {

// The choice of a declaration month already in INTRASTAT: the list holds every month taken over, as
// "TIP - Anul - Luna", filled once when the window loads; choosing an item keeps its flow, year and month,
// and "OK - Vizualizare" opens the declaration editor on that month for the current company, without
// taking anything over. Modeless; the menu opens it with only "OK - Vizualizare" of its four buttons and
// check box shown (the print and file buttons and "Cumul" stay hidden and do nothing).
class Frm_Intrastat_Selectie : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Intrastat_Selectie";

    Frm_Intrastat_Selectie();

    void onLoad() override;

    // An item of the list chosen (mouse or arrow keys): its flow, year and month into the hidden boxes.
    void chooseMonth();
    // "OK - Vizualizare".
    void openMonth();

private:
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo_Anul = nullptr;
    QPushButton* Cmd_Open = nullptr;
    QPushButton* Cmd_Print = nullptr;
    QPushButton* Cmd_File = nullptr;
    QCheckBox* Cumul = nullptr;
    QLineEdit* TXT_Tip = nullptr;
    QLineEdit* TXT_Anul = nullptr;
    QLineEdit* TXT_Luna = nullptr;
};

void registerMonthChoiceWindow();

} // namespace qo::intrastat
