#pragma once

#include "platform/forms/form.h"
#include "reference/search_query.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qo::platform::forms {
class ActionButton;
}

namespace qo::reference {

// The search dialog: searches one column of the list a caller's grid shows (the search request,
// Search_*) for the typed expression in one of four ways. Rows found replace the grid's rows and the
// dialog closes; when none are found it says so and stays. Shown modal; the caller sets its caption.
class FRM_cautare : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "FRM_cautare";

    FRM_cautare();

    void onLoad() override;

    SearchOption option() const;

private:
    void chooseOption(SearchOption option);
    void search();

    QLabel* Label1;
    QLineEdit* StringDeCautat;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    platform::forms::ActionButton* CmdCautare;
    platform::forms::ActionButton* CmdRenuntaCautare;
    QLabel* LblInfo;
    QLabel* Label2;
};

} // namespace qo::reference
