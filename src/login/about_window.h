#pragma once

#include "platform/forms/form.h"

class QLabel;
class QPushButton;

namespace qo::login {

// The About box: a small borderless window, dark red with a bevelled frame, showing the program's title,
// its version and the operating system. OK closes it.
class FRM_About : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "FRM_About";

    FRM_About();
    void onLoad() override;

private:
    QLabel* picIcon_;
    QLabel* lblTitlu_;
    QLabel* lblVersion_;
    QLabel* lblDescriere_;
    QWidget* line1_;
    QPushButton* cmdOK_;
};

} // namespace qo::login
