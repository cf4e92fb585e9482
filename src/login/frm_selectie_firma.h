#pragma once

#include "platform/core/error.h"
#include "platform/forms/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::login {

// The login and the choice of the company: SQL login or the operating-system account, the companies of
// Firme, then the two login connections, the company record and the main window. Modeless.
class Frm_Selectie_Firma : public platform::forms::Form {
    Q_OBJECT
public:
    Frm_Selectie_Firma();

    void onLoad() override;

private:
    enum class Stage { Listing, Confirming };

    void onWinNtSecurity(bool ticked);
    void listCompanies();
    void confirm();
    void keepChosenRow();
    // Credentials for the connections; false (after the blank messages) when the login is incomplete.
    bool takeCredentials(QString& password);
    // A failed open or read: the wrong-login message, or the error and the window the stage leads to.
    void failed(const ErrorInfo& error, Stage stage);

    QLineEdit* TxtUserName;
    QLineEdit* TxtPassword;
    platform::grid::MultiColumnCombo* Cmb_Firma;
    QPushButton* CmdOK;
    QCheckBox* WinNTSecurity;
    QPushButton* Command1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label1;
    QLabel* Label7;
    QLineEdit* TxtDBName;
    QLineEdit* TxtCF;
};

} // namespace qo::login
