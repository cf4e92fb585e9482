#pragma once

#include "platform/db/descriptor.h"
#include "platform/forms/form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::db {
class Connection;
}

namespace qo::login {

// The message of a server that cannot be reached: the engine message, then on a line of its own the
// reason the engine gave (login refused, host unknown, no such database, ...).
QString engineMessage(const ErrorInfo& reason);

// The server configuration: which server the workstation works with, the server test when the window
// loads and the first installation of the shipped databases. Modeless.
class Frm_Configurare : public platform::forms::Form {
    Q_OBJECT
public:
    Frm_Configurare();
    ~Frm_Configurare() override;

    void onLoad() override;

    // Names editable, "Configurare" offered (">>>", and the menu's opener after loading).
    void setConfigurationState();
    // Names locked, caption "Login", "OK" offered.
    void setLoginState();

private:
    enum class ServerTest { EngineUnreachable, NotInstalled, Installed };
    // Builds the two connection descriptors from the boxes as they stand and opens the server's system
    // database, then the common database; sets the buttons for the outcome. An unreachable engine is
    // reported with its reason.
    ServerTest testServer();
    // Records the typed names in the settings and for this run; false when the settings key cannot be
    // made (the program then ends).
    bool storeConfiguration();
    void onWinNtSecurity(bool ticked);
    void onConfigurare();
    void onOk();
    void onInstall();
    void loadingFailed();
    void showCredentials(bool show);
    bool ntFamily() const;

    QLabel* Label1;
    QComboBox* TxtServerName;
    QLabel* Label2;
    QLineEdit* TxtDataBaseName;
    QLabel* Label5;
    QCheckBox* WinNTSecurity;
    QLabel* Label3;
    QLineEdit* TxtUserName;
    QLabel* Label4;
    QLineEdit* TxtPassword;
    QPushButton* CmdConfigurare;
    QPushButton* CmdOk;
    QPushButton* CmdInstallData;
    QPushButton* Command1;

    // What loading built and opened; kept for the window's life.
    platform::db::ConnectionDescriptor masterDescriptor_;
    platform::db::ConnectionDescriptor commonDescriptor_;
    std::unique_ptr<platform::db::Connection> master_;
    std::unique_ptr<platform::db::Connection> common_;
    qint32 platformId_ = 0;
    bool installing_ = false;
};

} // namespace qo::login
