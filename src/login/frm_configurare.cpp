/*
 * Lets the user choose server, common database and credentials, tests them, stores them, and
 * installs the databases when they are missing. Loading fills the boxes from the shared state and
 * runs testServer, which builds the two descriptors, opens the connections and sets the buttons
 * for the result. onConfigurare repeats the test with the typed values and stores the names, while
 * onInstall passes the descriptors of the latest test to the installation. The window switches
 * between a configuration state with editable names and a login state with locked ones. Both onOk
 * and a completed installation unload it and open the login window.
 */
#include "login/frm_configurare.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "core/value_tests.h"
#include "login/program_end.h"
#include "login/server_setup.h"
#include "login/window_parts.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
namespace ole = qo::platform::ui::ole;
namespace catalog = qo::core::settings_catalog;
using platform::forms::registry;

namespace {
using qo::platform::ui::ole::Green;
using qo::platform::ui::ole::Yellow;
} // namespace

QString engineMessage(const ErrorInfo& reason) {
    QString text = QStringLiteral("Trebuie instalat MSSQL (Microsoft Desktop Engine)\r\n"
                                  "KIT-ul de instalare se gaseste pe CD, pentru instalare rulati "
                                  "\"Instalare_MSDE.vbs\"");
    // A reason that is empty or only blanks adds no line, so the message does not end in an empty
    // one.
    const QString why = reason.description.trimmed();
    if (!why.isEmpty())
        text += QStringLiteral("\r\n") + why;
    return text;
}

Frm_Configurare::Frm_Configurare() {
    setObjectName(QStringLiteral("Frm_Configurare"));
    setWindowTitle(QStringLiteral("Login  -  Configurare Server MS SQL (MSDE)"));
    setTitleButtons(true, false);
    parts::setColors(this, ole::Blue);
    parts::place(this, 0, 0, 5400, 3000);

    Label1 = parts::label(this, "Label1", QStringLiteral("Server Name :"), true);
    TxtServerName = new QComboBox(this);
    TxtServerName->setObjectName(QStringLiteral("TxtServerName"));
    TxtServerName->setEditable(true);
    Label2 = parts::label(this, "Label2", QStringLiteral("DataBase Name :"), true);
    TxtDataBaseName = new QLineEdit(this);
    TxtDataBaseName->setObjectName(QStringLiteral("TxtDataBaseName"));
    Label5 = parts::label(this, "Label5", QStringLiteral("Use Windows NT security: "), true);
    WinNTSecurity = new QCheckBox(this);
    WinNTSecurity->setObjectName(QStringLiteral("WinNTSecurity"));
    Label3 = parts::label(this, "Label3", QStringLiteral("Nume Utilizator :"), true);
    TxtUserName = new QLineEdit(QStringLiteral("sa"), this);
    TxtUserName->setObjectName(QStringLiteral("TxtUserName"));
    Label4 = parts::label(this, "Label4", QStringLiteral("Parola :"), true);
    TxtPassword = new QLineEdit(this);
    TxtPassword->setObjectName(QStringLiteral("TxtPassword"));
    TxtPassword->setEchoMode(QLineEdit::Password);
    // No built-in administrator password and none stored: the box starts empty.
    CmdConfigurare = new QPushButton(QStringLiteral("Configurare"), this);
    CmdConfigurare->setObjectName(QStringLiteral("CmdConfigurare"));
    CmdOk = new QPushButton(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    // CmdOk, CmdConfigurare and CmdInstallData occupy overlapping places on one row, so two of
    // them start hidden and the state methods switch them.
    CmdOk->hide();
    CmdInstallData = new QPushButton(QStringLiteral("Instalare Baze de Date"), this);
    CmdInstallData->setObjectName(QStringLiteral("CmdInstallData"));
    parts::setColors(CmdInstallData, Yellow);
    CmdInstallData->hide();
    Command1 = new QPushButton(QStringLiteral(">>>"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Configurare Server"));

    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5})
        parts::setColors(l, 0xFFFF00, ole::Black);
    for (QWidget* box : {static_cast<QWidget*>(TxtServerName), static_cast<QWidget*>(TxtDataBaseName),
                         static_cast<QWidget*>(TxtUserName), static_cast<QWidget*>(TxtPassword)})
        parts::setColors(box, ole::LightCyan, ole::Black);

    parts::place(Label1, 120, 120, 1695, 285);
    parts::place(TxtServerName, 1920, 120, 3255, 315);
    parts::place(Label2, 120, 480, 1695, 285);
    parts::place(TxtDataBaseName, 1920, 480, 3255, 285);
    parts::place(Label5, 120, 840, 2415, 255);
    parts::place(WinNTSecurity, 2640, 840, 255, 255);
    parts::place(Label3, 120, 1200, 1695, 285);
    parts::place(TxtUserName, 1920, 1200, 3255, 285);
    parts::place(Label4, 120, 1560, 1695, 285);
    parts::place(TxtPassword, 1920, 1560, 3255, 285);
    parts::place(CmdOk, 1680, 2160, 1455, 375);
    parts::place(CmdConfigurare, 1920, 2160, 1455, 375);
    parts::place(CmdInstallData, 1680, 2160, 2175, 375);
    parts::place(Command1, 4680, 2160, 495, 375);

    // The strings repeat the object names given above, so renaming a control means changing both.
    declareControls({QStringLiteral("TxtServerName"), QStringLiteral("TxtDataBaseName"),
                     QStringLiteral("WinNTSecurity"), QStringLiteral("TxtUserName"),
                     QStringLiteral("TxtPassword"), QStringLiteral("CmdOk"), QStringLiteral("CmdConfigurare"),
                     QStringLiteral("CmdInstallData"), QStringLiteral("Command1")});
    setEnterAsTab({QStringLiteral("TxtServerName"), QStringLiteral("TxtDataBaseName"),
                   QStringLiteral("TxtUserName"), QStringLiteral("TxtPassword")});

    // Wraps a handler so that an error it raises goes to onHandlerError instead of escaping into
    // Qt's event loop. The inner lambda copies this and the handler pointer, because it outlives
    // the constructor.
    auto guardedSlot = [this](void (Frm_Configurare::*handler)()) {
        return [this, handler] {
            guarded([&] { (this->*handler)(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
        };
    };
    // toggled fires for setChecked in code as well as for clicks, but only when the state really
    // changes. Each such change therefore also updates the credential boxes and the shared
    // authentication flag.
    connect(WinNTSecurity, &QCheckBox::toggled, this, [this](bool ticked) { onWinNtSecurity(ticked); });
    connect(CmdConfigurare, &QPushButton::clicked, this, guardedSlot(&Frm_Configurare::onConfigurare));
    connect(CmdOk, &QPushButton::clicked, this, guardedSlot(&Frm_Configurare::onOk));
    connect(CmdInstallData, &QPushButton::clicked, this, guardedSlot(&Frm_Configurare::onInstall));
    connect(Command1, &QPushButton::clicked, this, guardedSlot(&Frm_Configurare::setConfigurationState));
}

// Defined here because the header only declares Connection, and destroying the unique_ptr members
// needs the full type.
Frm_Configurare::~Frm_Configurare() = default;

// platformId_ is 0 until onLoad sets it, so the answer is false before loading.
bool Frm_Configurare::ntFamily() const {
    return platformId_ == 2;
}

// Changes visibility only: hidden boxes keep their texts, and testServer still passes them to the
// descriptors.
void Frm_Configurare::showCredentials(bool show) {
    for (QWidget* w : {static_cast<QWidget*>(TxtUserName), static_cast<QWidget*>(TxtPassword),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setVisible(show);
}

// The shared flag follows the box at once; the stored setting is written only later, by
// storeConfiguration or onInstall.
void Frm_Configurare::onWinNtSecurity(bool ticked) {
    showCredentials(!ticked);
    core::shared().Use_Windows_Authentication = ticked;
}

void Frm_Configurare::setConfigurationState() {
    WinNTSecurity->setVisible(ntFamily());
    Label5->setVisible(ntFamily());
    CmdOk->hide();
    CmdConfigurare->show();
    for (QWidget* box : {static_cast<QWidget*>(TxtServerName), static_cast<QWidget*>(TxtDataBaseName)}) {
        // The enabled state of TxtServerName also serves as the mode: onInstall tests and stores
        // the names again only while the box is enabled.
        box->setEnabled(true);
        parts::setColors(box, ole::Black, Green);
    }
    TxtDataBaseName->setReadOnly(false);
}

void Frm_Configurare::setLoginState() {
    for (QWidget* box : {static_cast<QWidget*>(TxtServerName), static_cast<QWidget*>(TxtDataBaseName)}) {
        box->setEnabled(false);
        parts::setColors(box, ole::LightCyan, ole::Black);
    }
    TxtDataBaseName->setReadOnly(true);
    setWindowTitle(QStringLiteral("Login"));
    CmdOk->show();
    CmdConfigurare->hide();
}

// Any failing step of loading: a blank server name becomes "(local)", and the names become editable.
void Frm_Configurare::loadingFailed() {
    if (core::Is_Blank(TxtServerName->currentText()))
        TxtServerName->setEditText(QStringLiteral("(local)"));
    setConfigurationState();
}

// The order matters: the platform is read first because ntFamily depends on it, then the boxes are
// filled, and only then does testServer read them.
void Frm_Configurare::onLoad() {
    core::SharedState& s = core::shared();
    platformId_ = core::Get_Windows_Version();
    if (ntFamily()) {
        WinNTSecurity->show();
        Label5->show();
        WinNTSecurity->setChecked(s.Use_Windows_Authentication);
    } else {
        WinNTSecurity->hide();
        Label5->hide();
    }
    // The server test uses the authentication the settings ask for: the box is left as set above.

    TxtServerName->clear();
    TxtServerName->addItems({QStringLiteral("(local)"), QStringLiteral("Cautare in retea")});
    // Set after addItems, because filling an empty combo box selects its first entry and would
    // replace the text.
    TxtServerName->setEditText(core::Value_Or_Default(s.Server_Name, QStringLiteral("(local)")).toString());
    TxtDataBaseName->setText(s.Common_Database_Name);

    // One blank name is enough to ask for configuration; the login state needs both.
    if (core::Is_Blank(s.Server_Name) || core::Is_Blank(s.Common_Database_Name)) {
        showCredentials(false);
        CmdOk->hide();
        CmdConfigurare->show();
        WinNTSecurity->show();
        Label5->show();
    } else {
        setLoginState();
    }
    // Settles the credential boxes for both branches: they show only while Windows security is
    // unticked.
    showCredentials(!WinNTSecurity->isChecked());

    // Skipped when the engine did not answer, leaving the box as it was for that test. Otherwise
    // it takes the shared setting, which the branch for other platforms above had not applied.
    if (testServer() != ServerTest::EngineUnreachable)
        WinNTSecurity->setChecked(s.Use_Windows_Authentication);
}

Frm_Configurare::ServerTest Frm_Configurare::testServer() {
    // The connection descriptors from the boxes as they stand.
    const bool osAccount = WinNTSecurity->isChecked();
    const QString server = TxtServerName->currentText();
    // The descriptors are members because onInstall later works with the ones built here.
    masterDescriptor_ = serverDescriptor(server, QLatin1String(platform::db::MasterDatabase), osAccount,
                                         TxtUserName->text(), TxtPassword->text());
    commonDescriptor_ = serverDescriptor(server, QLatin1String(InstalledCommonDatabase), osAccount,
                                         TxtUserName->text(), TxtPassword->text());

    // Earlier connections are dropped before the new attempt, so after a failed one both pointers
    // are null and no connection to a previously typed server remains.
    common_.reset();
    master_.reset();
    try {
        master_ = std::make_unique<platform::db::Connection>(openMaster(masterDescriptor_));
    } catch (const Error& e) {
        // Done before the message, so that the names are already editable when the user closes it.
        loadingFailed();
        dialogs::msgBox(engineMessage(e.info()), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        CmdConfigurare->show();
        CmdInstallData->hide();
        return ServerTest::EngineUnreachable;
    }

    // An installation that stopped part-way is offered again, like a missing common database; one that
    // cannot be opened is offered too, and the installation then reports why.
    common_ = std::make_unique<platform::db::Connection>();
    try {
        // Any state but Installed falls through to the installation offer below, and so does an
        // error from the check or from opening the database.
        if (installState(masterDescriptor_, commonDescriptor_) == InstallState::Installed) {
            common_->open(commonDescriptor_);
            CmdInstallData->hide();
            CmdConfigurare->show();
            Command1->show();
            return ServerTest::Installed;
        }
    } catch (const Error&) {
    }
    // Must come before the button changes: it ends in setConfigurationState, which shows
    // CmdConfigurare, and the lines below replace that button with the installation one.
    loadingFailed();
    CmdInstallData->show();
    CmdConfigurare->hide();
    Command1->hide();
    return ServerTest::NotInstalled;
}

void Frm_Configurare::onConfigurare() {
    // Both names are checked before the decision, so a blank server name does not keep the
    // database name from being checked.
    const bool serverBlank =
        core::Is_Blank(TxtServerName->currentText(), QStringLiteral("Server Name"), true);
    const bool databaseBlank = core::Is_Blank(TxtDataBaseName->text(), QStringLiteral("DataBase Name"), true);
    if (serverBlank || databaseBlank)
        return;

    // The server as typed is tested first, so that the installation it may offer goes to that server.
    const ServerTest test = testServer();
    // Runs whatever the test found, so the typed names are kept even when the server did not
    // answer.
    if (!storeConfiguration())
        return;
    if (test == ServerTest::NotInstalled)
        return; // names stored; the installation stays offered in place of "OK"

    setLoginState();
    showCredentials(true);
    // Where the box is offered, its tick decides about the credentials. Elsewhere it is hidden,
    // and user name and password stay visible as set above.
    if (ntFamily()) {
        WinNTSecurity->show();
        Label5->show();
        showCredentials(!WinNTSecurity->isChecked());
    } else {
        WinNTSecurity->hide();
        Label5->hide();
    }
}

// Stores the two names and the authentication choice, but neither user name nor password. The key
// has to exist before values are written, and any result other than 0 counts as failure. On false
// the program is already ending, so callers must stop.
bool Frm_Configurare::storeConfiguration() {
    const quint32 root = core::Registry_Root(catalog::RootName.toString());
    if (core::Registry_Create_Key(catalog::keys::Mssql.toString(), root) != 0) {
        dialogs::msgBox(QStringLiteral("ERROR"), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("EROARE MAJORA"));
        endProgram();
        return false;
    }
    core::writeSetting(catalog::ServerName, TxtServerName->currentText());
    core::writeSetting(catalog::DataBaseName, TxtDataBaseName->text());
    core::writeSetting(catalog::WinNTSecurity,
                       WinNTSecurity->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));

    // Updated after the settings, so that an error while writing leaves this run with its former
    // names. The authentication flag needs no line here, since onWinNtSecurity has already set it.
    core::SharedState& s = core::shared();
    s.Server_Name = TxtServerName->currentText();
    s.Common_Database_Name = TxtDataBaseName->text();
    return true;
}

void Frm_Configurare::onOk() {
    registry().unload(this);
    // load can return null, in which case no login window is shown.
    if (auto* login = registry().load(QLatin1String(core::LoginForm)))
        registry().show(login);
}

void Frm_Configurare::onInstall() {
    // The installation lets events run through yieldOnce, so a second click can arrive while it is
    // working. The guard then refuses, and installing_ is released on every way out.
    platform::forms::RunGuard guard(installing_);
    if (!guard)
        return;
    if (TxtServerName->isEnabled()) {
        // Names editable: the server and the credentials as typed now are the ones installed on, and the
        // login that follows the installation works with them.
        const ServerTest test = testServer();
        if (test == ServerTest::EngineUnreachable)
            return;
        if (test == ServerTest::NotInstalled && !storeConfiguration())
            return;
    }
    // common_ is null when the engine could not be reached. Otherwise the window's own connection
    // is closed before the installation works on that database.
    if (common_)
        common_->close();
    // The first callback shows the installation's messages, the second lets pending events run so
    // that the window stays responsive.
    const InstallOutcome outcome = installDatabases(
        masterDescriptor_, commonDescriptor_,
        [](const QString& text, dialogs::Icon icon) { dialogs::msgBox(text, dialogs::Buttons::Ok, icon); },
        [] { platform::forms::yieldOnce(); });
    // Any other outcome leaves the window open with its buttons as they are, so the user can try
    // again.
    if (outcome != InstallOutcome::Completed)
        return;
    common_.reset();
    master_.reset();
    // The login goes on with the operating-system account, and so do the next starts of the workstation:
    // the setting the configuration stored before the installation follows.
    core::shared().Use_Windows_Authentication = true;
    // Caught here and not left to the slot's guard, because an error that escaped would skip the
    // lines below and the login window would not open.
    try {
        core::writeSetting(catalog::WinNTSecurity, QStringLiteral("1"));
    } catch (const Error& e) {
        onHandlerError(e.info()); // the user learns it is not remembered; the login goes on
    }
    registry().unload(this);
    if (auto* login = registry().load(QLatin1String(core::LoginForm)))
        registry().show(login);
}

} // namespace qo::login
