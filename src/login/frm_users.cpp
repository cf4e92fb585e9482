/*
 * Lets an administrator connect to the database server and then create a login on it, in two steps
 * within one window. onConnect opens the connection held by administration_ and, on success,
 * reveals the lower half with the fields for the new login. onCreate checks those fields and hands
 * them to the same administration_ object, so it relies on onConnect having succeeded first.
 * Database failures arrive as Error exceptions and are shown in a message box. Unloading the
 * window closes the connection.
 */
#include "login/frm_users.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "login/main_window.h"
#include "login/window_parts.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
using platform::forms::ActionButton;
using platform::forms::registry;

namespace {

// Line break placed between the parts of the error messages.
const QString CrLf = QStringLiteral("\r\n");

// On the embedded server a failure also says who may administer it, on a line of its own.
QString administratorNote() {
    // The line break is added only when there is a note, so on other servers the message does not
    // end in an empty line.
    const QString note = embeddedAdministratorNote(core::shared().Server_Name);
    return note.isEmpty() ? QString() : CrLf + note;
}

QLineEdit* textBox(QWidget* parent, const char* name, bool password, const QString& text = {}) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    if (password)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// The lower controls are created at once but hidden, so a successful connection only has to show
// them.
Frm_Users::Frm_Users() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Creare utilizatori"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    parts::place(this, 0, 0, 4815, 3945);

    // The administrator's account.
    Txt_SA = textBox(this, "Txt_SA", false, QStringLiteral("sa"));
    Txt_Sa_Pass = textBox(this, "Txt_Sa_Pass", true);
    UseWinNT = checkBox(this, "UseWinNT", QStringLiteral("Use Windows NT Security"));
    CmdOK_sa = new ActionButton(QStringLiteral("OK"), this);
    CmdOK_sa->setObjectName(QStringLiteral("CmdOK_sa"));
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    // The new login, shown once the administrator is connected.
    Label1_0 = parts::label(this, "Label1(0)", QStringLiteral("Nume utilizator :"));
    Txt_User = textBox(this, "Txt_User", false);
    Label1_1 = parts::label(this, "Label1(1)", QStringLiteral("Parola :"));
    Txt_Pass = textBox(this, "Txt_Pass", true);
    Label1_2 = parts::label(this, "Label1(2)", QStringLiteral("Reconfirmare parola :"));
    Txt_RePass = textBox(this, "Txt_RePass", true);
    Modificare = checkBox(this, "Modificare", QStringLiteral("Are drep de modificare"));
    CmdOk = new ActionButton(QStringLiteral("Creaza Utilizator"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));

    parts::place(Txt_SA, 240, 240, 2535, 285);
    parts::place(Txt_Sa_Pass, 240, 600, 2535, 285);
    parts::place(UseWinNT, 240, 960, 2775, 255);
    parts::place(CmdOK_sa, 3120, 240, 1455, 375);
    parts::place(Line1, 0, 1440, 4815, 30);
    parts::place(Label1_0, 240, 1680, 1935, 255);
    parts::place(Txt_User, 2280, 1680, 2295, 285);
    parts::place(Label1_1, 240, 2040, 1935, 255);
    parts::place(Txt_Pass, 2280, 2040, 2295, 285);
    parts::place(Label1_2, 240, 2400, 1935, 255);
    parts::place(Txt_RePass, 2280, 2400, 2295, 285);
    parts::place(Modificare, 240, 2820, 2775, 255);
    parts::place(CmdOk, 1440, 3300, 1935, 375);
    showLowerPart(false);

    declareControls({QStringLiteral("Txt_SA"), QStringLiteral("Txt_Sa_Pass"), QStringLiteral("UseWinNT"),
                     QStringLiteral("CmdOK_sa"), QStringLiteral("Txt_User"), QStringLiteral("Txt_Pass"),
                     QStringLiteral("Txt_RePass"), QStringLiteral("Modificare"), QStringLiteral("CmdOk")});

    // toggled fires only when the state changes. Clearing the already clear box in onLoad
    // therefore does not run onUseWinNt, and the two account boxes stay editable as they were
    // created.
    connect(UseWinNT, &QCheckBox::toggled, this, [this](bool ticked) { onUseWinNt(ticked); });
    CmdOK_sa->setAction([this] { onConnect(); });
    CmdOk->setAction([this] { onCreate(); });
}

Frm_Users::~Frm_Users() = default;

void Frm_Users::onLoad() {
    // The application's icon is the fallback for when the main window is not registered.
    QIcon icon = QApplication::windowIcon();
    if (auto* main = registry().find(QLatin1String(Frm_Meniu_Principal::Name)))
        icon = main->windowIcon();
    setWindowIcon(icon);
    Modificare->setChecked(true);
    UseWinNT->setChecked(false);
}

// The administrator's connection lasts no longer than the window that opened it.
void Frm_Users::onUnload() {
    administration_.close();
}

// The name and password have no use with the operating-system account, so both boxes are locked.
// Their text is kept and is available again when the tick is removed.
void Frm_Users::onUseWinNt(bool ticked) {
    for (QLineEdit* box : {Txt_SA, Txt_Sa_Pass}) {
        box->setReadOnly(ticked);
        box->setEnabled(!ticked);
    }
}

// Built from the controls on each call, so it reflects what they hold at that moment and not what
// was used to connect.
AdminAccount Frm_Users::account() const {
    return AdminAccount{UseWinNT->isChecked(), Txt_SA->text(), Txt_Sa_Pass->text()};
}

// The separator Line1 is not in the list and stays visible in both states.
void Frm_Users::showLowerPart(bool show) {
    for (QWidget* w : std::initializer_list<QWidget*>{CmdOk, Label1_0, Label1_1, Label1_2, Txt_Pass, Txt_User,
                                                      Txt_RePass, Modificare})
        w->setVisible(show);
}

void Frm_Users::onConnect() {
    // The blank checks apply only to a login with name and password. Both results are taken before
    // the test, because joining the calls with || would skip the second message when the first box
    // is blank.
    if (!UseWinNT->isChecked()) {
        const bool passwordBlank = core::Is_Blank(Txt_Sa_Pass->text(), QStringLiteral("Parola sa"), true);
        const bool userBlank = core::Is_Blank(Txt_SA->text(), QStringLiteral("Nume sa"), true);
        if (passwordBlank || userBlank)
            return;
    }
    try {
        administration_.connect(core::shared().Server_Name, account());
    } catch (const Error& e) {
        dialogs::msgBox(QStringLiteral("Eroare la conectare database 'Master'") + CrLf +
                            e.info().description + administratorNote(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
        // Matters on a repeated attempt: if an earlier connection had revealed the lower half, a
        // failed one hides it again so that no login can be started from there.
        showLowerPart(false);
        return;
    }
    showLowerPart(true);
}

// As in onConnect, all three boxes are checked before returning, so the user hears about each
// blank one. These refusals, and the mismatch below, leave the window open for correction.
void Frm_Users::onCreate() {
    const bool confirmBlank = core::Is_Blank(Txt_RePass->text(), QStringLiteral("Confirmare Parola"), true);
    const bool passwordBlank = core::Is_Blank(Txt_Pass->text(), QStringLiteral("Parola"), true);
    const bool userBlank = core::Is_Blank(Txt_User->text(), QStringLiteral("Nume utilizator"), true);
    if (confirmBlank || passwordBlank || userBlank)
        return;
    // The comparison is exact and case-sensitive: "Abc1" and "abc1" are refused.
    if (Txt_RePass->text() != Txt_Pass->text()) {
        dialogs::msgBox(QStringLiteral("Parola si confirmarea parolei nu sunt identice"),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("Mesaj"));
        return;
    }
    try {
        // The account is passed as a function, so createLogin gets the current contents of the
        // upper boxes if and when it calls it.
        administration_.createLogin(Txt_User->text(), Txt_Pass->text(), Modificare->isChecked(),
                                    [this] { return account(); });
        // Inside the try block, so it is shown only when createLogin has returned without
        // throwing.
        dialogs::msgBox(QStringLiteral("Utilizatorul a fost creat"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information, QStringLiteral("Mesaj"));
    } catch (const Error& e) {
        dialogs::msgBox(QStringLiteral("Eroare la creare user") + CrLf + e.info().description +
                            administratorNote(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
    }
    // Reached after success and after a reported failure alike; another attempt means opening the
    // window and connecting again.
    registry().unload(this);
}

} // namespace qo::login
