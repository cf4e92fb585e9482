/*
 * Builds the updater's window, fills it from the stored settings and runs the update when the
 * start button is clicked. The constructor makes, places and wires the controls, while onLoad puts
 * values in them and sets the buttons to their starting state. onStart reads everything back from
 * the boxes, runs the server part unless the check box rules it out, then the local part. The
 * start and exit buttons share one spot, and their visibility tells whether a run has finished.
 */
#include "updater/frm_update.h"

#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/ui/colors.h"
#include "updater/local_update.h"
#include "updater/server_update.h"
#include "updater/updater_settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::updater {

namespace look = platform::forms::look;
namespace ole = platform::ui::ole;
using platform::forms::registry;

namespace {

QLineEdit* textBox(QWidget* parent, const char* name) {
    // The parent owns the box in Qt's object tree, so nothing here deletes it.
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, quint32 back) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    look::setColors(b, back, ole::Black);
    look::setBold(b);
    return b;
}

} // namespace

// applicationDirPath needs a live QCoreApplication, so the window can be made only after the
// application object.
Frm_Update::Frm_Update() : packageFolder_(QCoreApplication::applicationDirPath()) {
    setObjectName(QLatin1String(UpdaterWindowName));
    setWindowTitle(QStringLiteral("Actualizare Quorendo"));
    setTitleButtons(true, true);
    look::place(this, 0, 0, 10320, 4260);

    Label1 = look::label(this, "Label1", QStringLiteral("Nume Server"), true);
    TxtServerName = textBox(this, "TxtServerName");
    Label2 = look::label(this, "Label2", QStringLiteral("ComunDataBase"), true);
    TXTComunDataBaseName = textBox(this, "TXTComunDataBaseName");
    Label3 = look::label(this, "Label3", QStringLiteral("Nume Utilizator :"), true);
    TxtUserName = textBox(this, "TxtUserName");
    Label4 = look::label(this, "Label4", QStringLiteral("Parola :"), true);
    TxtPassword = textBox(this, "TxtPassword");
    TxtPassword->setEchoMode(QLineEdit::Password);
    Check1 =
        new QCheckBox(QStringLiteral("Doar actualizare locala (pt. calculatoarele care ruleaza intr-o retea "
                                     "si nu au functionalitate de SERVER)"),
                      this);
    Check1->setObjectName(QStringLiteral("Check1"));
    look::setTextColor(Check1, ole::Blue);
    Label5 = look::label(this, "Label5", QStringLiteral("Locatie  Program Quorendo"), true);
    TxtEXEPath = textBox(this, "TxtEXEPath");
    Label6 = look::label(this, "Label6", QStringLiteral("Locatie  Definitie Rapoarte"), true);
    TXTRapoartePath = textBox(this, "TXTRapoartePath");
    CmdUpdate = button(this, "CmdUpdate", QStringLiteral("OK - Porneste Actualizare"), ole::Green);
    CmdIesire = button(this, "CmdIesire", QStringLiteral("IESIRE"), ole::LightCyan);
    // Hidden from the start because it lies exactly over CmdUpdate; only one of the two may be
    // visible at a time.
    CmdIesire->hide();

    for (QLineEdit* box : {TxtServerName, TXTComunDataBaseName, TxtUserName, TxtPassword})
        look::setColors(box, ole::LightCyan, ole::Black);

    look::place(Label1, 120, 120, 1800, 285);
    look::place(TxtServerName, 2040, 120, 8040, 285);
    look::place(Label2, 120, 480, 1800, 285);
    look::place(TXTComunDataBaseName, 2040, 480, 8040, 285);
    look::place(Label3, 120, 840, 1800, 285);
    look::place(TxtUserName, 2040, 840, 8040, 285);
    look::place(Label4, 120, 1200, 1800, 285);
    look::place(TxtPassword, 2040, 1200, 8040, 285);
    look::place(Check1, 120, 1620, 9960, 315);
    look::place(Label5, 120, 2040, 4800, 255);
    look::place(TxtEXEPath, 120, 2300, 9960, 285);
    look::place(Label6, 120, 2700, 4800, 255);
    look::place(TXTRapoartePath, 120, 2960, 9960, 285);
    look::place(CmdUpdate, 3480, 3540, 3360, 495);
    look::place(CmdIesire, 3480, 3540, 3360, 495);

    // These strings repeat the object names set above, so renaming a control means changing both
    // places. The labels are not listed.
    declareControls({QStringLiteral("TxtServerName"), QStringLiteral("TXTComunDataBaseName"),
                     QStringLiteral("TxtPassword"), QStringLiteral("TxtUserName"),
                     QStringLiteral("CmdUpdate"), QStringLiteral("TxtEXEPath"),
                     QStringLiteral("TXTRapoartePath"), QStringLiteral("Check1"),
                     QStringLiteral("CmdIesire")});

    // onStart runs inside guarded, with onHandlerError given as the handler for an error raised
    // during the update.
    connect(CmdUpdate, &QPushButton::clicked, this,
            [this] { guarded([this] { onStart(); }, [this](const ErrorInfo& e) { onHandlerError(e); }); });
    connect(CmdIesire, &QPushButton::clicked, this, [this] { onExit(); });
}

// Puts back the button state that a finished run changes, then overwrites every text box, so edits
// made before a load are lost. Check1 is left as it is.
void Frm_Update::onLoad() {
    CmdIesire->hide();
    CmdUpdate->show();
    const UpdaterSettings s = Read_Updater_Settings();
    TXTComunDataBaseName->setText(s.databaseName);
    TxtServerName->setText(s.serverName);
    TxtEXEPath->setText(s.appPath);
    TXTRapoartePath->setText(s.reportPath);
    // Only a preset the user can change. On a SQLite server, a name its logins do not hold makes
    // the update connect with the operating-system account instead.
    TxtUserName->setText(QStringLiteral("sa"));
    TxtPassword->clear(); // no preset password: none is stored anywhere
}

void Frm_Update::onStart() {
    // The server update calls yieldOnce between its steps and shows message boxes, so another
    // click may arrive before the first run ends. The guard on running_ turns that second call
    // away.
    platform::forms::RunGuard guard(running_);
    if (!guard)
        return;
    // Both boxes are rewritten before either update starts, because the calls below take the
    // folders from them. runLocalUpdate expects the program folder to be blank or to end in "/".
    TXTRapoartePath->setText(folderBoxText(TXTRapoartePath->text()));
    TxtEXEPath->setText(folderBoxText(TxtEXEPath->text()));
    // The returned outcome is not looked at: a refused connection or a failed script is reported
    // by Server_Update itself, and the local update still follows.
    if (!Check1->isChecked())
        Server_Update({TxtServerName->text(), TXTComunDataBaseName->text(), TxtUserName->text(),
                       TxtPassword->text(), TxtEXEPath->text(), TXTRapoartePath->text(), packageFolder_},
                      platform::forms::yieldOnce);
    Local_Update(packageFolder_, TxtEXEPath->text());
    // Takes the focus off the start button before that button is hidden; the last line then leaves
    // it on the exit button.
    TXTComunDataBaseName->setFocus();
    CmdIesire->show();
    CmdUpdate->hide();
    CmdIesire->setFocus();
}

void Frm_Update::onExit() {
    // Closing goes through the same registry that registerUpdaterForms enters the window in.
    registry().unload(this);
}

void registerUpdaterForms() {
    // The constructor uses the same constant as the object name, which keeps the registered name
    // and the window's own name equal.
    registry().registerForm<Frm_Update>(QLatin1String(UpdaterWindowName));
}

} // namespace qo::updater
