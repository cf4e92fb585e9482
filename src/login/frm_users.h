#pragma once

#include "login/login_administration.h"
#include "platform/forms/form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace qo::platform::forms {
class ActionButton;
}

namespace qo::login {

// The logins window: the administrator connects (a login that may make logins, or the operating-system
// account), then makes a login with full or read-only rights in the common database and in every company
// database. Modeless.
class Frm_Users : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Users";

    Frm_Users();
    ~Frm_Users() override;

    void onLoad() override;
    void onUnload() override;

    // What the window works with (tests set its hash iterations).
    LoginAdministration& administration() { return administration_; }

private:
    void onUseWinNt(bool ticked);
    void onConnect();
    void onCreate();
    AdminAccount account() const;
    void showLowerPart(bool show);

    QLineEdit* Txt_SA;
    QLineEdit* Txt_Sa_Pass;
    QCheckBox* UseWinNT;
    platform::forms::ActionButton* CmdOK_sa;
    QFrame* Line1;
    QLabel* Label1_0;
    QLineEdit* Txt_User;
    QLabel* Label1_1;
    QLineEdit* Txt_Pass;
    QLabel* Label1_2;
    QLineEdit* Txt_RePass;
    QCheckBox* Modificare;
    platform::forms::ActionButton* CmdOk;

    LoginAdministration administration_;
};

} // namespace qo::login
