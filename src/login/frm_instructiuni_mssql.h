#pragma once

#include "platform/forms/form.h"

class QLabel;
class QPushButton;

namespace qo::login {

// The guide to a first installation: how to find or install the database engine and how to go on to
// the installation of the databases. Modeless.
class Frm_Instructiuni_MSSQL : public platform::forms::Form {
    Q_OBJECT
public:
    Frm_Instructiuni_MSSQL();

    void onLoad() override;

private:
    void onInstallEngine();
    void onContinue();

    QLabel* Label7;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Picture1;
    QLabel* Label5;
    QPushButton* CmdInstallMSDE;
    QLabel* Label6;
    QPushButton* CmdContinuare;
};

} // namespace qo::login
