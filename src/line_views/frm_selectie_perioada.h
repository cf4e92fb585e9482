#pragma once

#include "line_views/period_choice.h"
#include "platform/forms/form.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::line_views {

// The month picker of a period line view: the months that hold documents (newest first, today's month
// when there is none), the chosen one turned into Period_Filter, and OK opens the view window captioned
// with the month and closes the picker. The close box opens nothing. Modeless.
class Frm_Selectie_Perioada : public platform::forms::Form {
    Q_OBJECT
public:
    explicit Frm_Selectie_Perioada(const PeriodPickerKind& kind);

    // Clears Period_Filter and fills the list; a failed query is reported and leaves the list empty.
    void onLoad() override;

    // Leaving the list: the chosen item's year and month into the hidden boxes.
    void leaveList();
    // OK: the filter, the view window with its caption, the picker closed; a failing step is skipped.
    void confirm();

    const PeriodPickerKind& kind() const { return kind_; }

private:
    const PeriodPickerKind& kind_;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo_Anul = nullptr;
    QPushButton* CmdOK = nullptr;
    QLineEdit* TXT_Anul = nullptr;
    QLineEdit* TXT_Luna = nullptr;
};

class Frm_Selectie_Intrari : public Frm_Selectie_Perioada {
    Q_OBJECT
public:
    Frm_Selectie_Intrari() : Frm_Selectie_Perioada(Purchase_Period_Picker()) {}
};

class Frm_Selectie_FactExp : public Frm_Selectie_Perioada {
    Q_OBJECT
public:
    Frm_Selectie_FactExp() : Frm_Selectie_Perioada(Export_Period_Picker()) {}
};

} // namespace qo::line_views
