#pragma once

#include "platform/forms/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::updater {

inline constexpr const char* UpdaterWindowName = "Frm_Update";

// The updater's one window: the installation's names and folders read from the main program's settings,
// a login, and the start button that runs the server update (unless only the local one is asked for)
// and then the local update. Afterwards only the exit button is offered.
class Frm_Update : public platform::forms::Form {
    Q_OBJECT
public:
    Frm_Update();

    void onLoad() override;

    // The package folder the update reads: the updater's own folder unless a test gives another.
    void setPackageFolder(const QString& folder) { packageFolder_ = folder; }
    const QString& packageFolder() const { return packageFolder_; }

private:
    void onStart();
    void onExit();

    QLabel* Label1;
    QLineEdit* TxtServerName;
    QLabel* Label2;
    QLineEdit* TXTComunDataBaseName;
    QLabel* Label3;
    QLineEdit* TxtUserName;
    QLabel* Label4;
    QLineEdit* TxtPassword;
    QCheckBox* Check1;
    QLabel* Label5;
    QLineEdit* TxtEXEPath;
    QLabel* Label6;
    QLineEdit* TXTRapoartePath;
    QPushButton* CmdUpdate;
    QPushButton* CmdIesire;

    QString packageFolder_;
    bool running_ = false;
};

// Registers the window with the window registry.
void registerUpdaterForms();

} // namespace qo::updater
