/*
 * Runs the login, from the user's name to the main window. Entering the company box opens the
 * common database with the given login and fills the list. Leaving it copies the chosen company's
 * database name and fiscal code into two hidden boxes, from which confirm opens the company's
 * database and reads its row. Connections, descriptors and company data go into core::shared() for
 * the rest of the program. Errors from listing and confirming meet in failed, which keeps the
 * window for a refused login and otherwise leads to a setup window.
 */
#include "login/frm_selectie_firma.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "core/value_tests.h"
#include "login/login_logic.h"
#include "login/window_parts.h"
#include "platform/core/services.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/system_facts.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
namespace ole = qo::platform::ui::ole;
namespace catalog = qo::core::settings_catalog;
using platform::db::Connection;
using platform::forms::registry;

namespace {

using qo::platform::ui::ole::Cyan;
using qo::platform::ui::ole::Yellow;

// Accepts a null or already closed connection. The shared pointer itself stays set, so later users
// must test isOpen() and not just the pointer, as confirm does.
void closeConnection(const std::shared_ptr<Connection>& connection) {
    if (connection && connection->isOpen())
        connection->close();
}

} // namespace

Frm_Selectie_Firma::Frm_Selectie_Firma() {
    setObjectName(QStringLiteral("Frm_Selectie_Firma"));
    setWindowTitle(QStringLiteral("Selectare Firma"));
    setTitleButtons(false, false);
    parts::setColors(this, ole::Blue);
    parts::place(this, 0, 0, 5895, 3960);

    TxtUserName = new QLineEdit(this);
    TxtUserName->setObjectName(QStringLiteral("TxtUserName"));
    TxtPassword = new QLineEdit(this);
    TxtPassword->setObjectName(QStringLiteral("TxtPassword"));
    TxtPassword->setEchoMode(QLineEdit::Password);
    Cmb_Firma = new platform::grid::MultiColumnCombo(this);
    Cmb_Firma->setObjectName(QStringLiteral("Cmb_Firma"));
    // The company is picked rather than typed, because the login needs the other columns of its
    // row.
    Cmb_Firma->setTypingAllowed(false);
    {
        using platform::grid::GridColumn;
        // The order of the columns matters: keepChosenRow reads the fiscal code as column 1 and
        // the database name as column 2, and confirm tests column 2. The first hidden column is
        // therefore number 2, and new ones belong after it.
        QList<GridColumn> columns{
            GridColumn::forField(QStringLiteral("Nume_firma"), QStringLiteral("Nume"), 3500),
            GridColumn::forField(QStringLiteral("Cod_Fiscal"), QStringLiteral("Cod fiscal"), 1000)};
        for (const char* hidden :
             {"DataBaseName", "Adresa_Firma", "Oras_Firma", "CodPostal_Firma", "Tara_Firma", "Tel_Firma",
              "Fax_Firma", "Reg_No_Firma", "ValoareStatistica"}) {
            GridColumn c = GridColumn::forField(QLatin1String(hidden));
            c.visible = false;
            columns.append(c);
        }
        Cmb_Firma->setListColumns(columns);
    }
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    parts::setBold(CmdOK);
    WinNTSecurity = new QCheckBox(this);
    WinNTSecurity->setObjectName(QStringLiteral("WinNTSecurity"));
    Command1 = new QPushButton(QStringLiteral("Prima Instalare"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    parts::setColors(Command1, Yellow);
    Label3 = parts::label(this, "Label3", QStringLiteral("Nume Utilizator :"), true);
    Label4 = parts::label(this, "Label4", QStringLiteral("Parola :"), true);
    Label5 = parts::label(this, "Label5", QStringLiteral("Use Windows NT security: "), true);
    Label6 = parts::label(this, "Label6",
                          QStringLiteral("Bifati aceasta optiune daca nu aveti un utilizator definit"), true);
    Label6->setWordWrap(true);
    Label1 = parts::label(this, "Label1", QStringLiteral("Firma :"), true);
    for (QLabel* l : {Label3, Label4, Label5, Label6, Label1})
        parts::setColors(l, Cyan);
    Label7 = parts::label(this, "Label7",
                          QStringLiteral("Pentru prima pornire a programului apasati butonul din dreapta "
                                         "\"Prima Instalare\""));
    Label7->setWordWrap(true);
    {
        // Only the text colour is replaced; the label's other colours stay as they are.
        QPalette p = Label7->palette();
        p.setColor(QPalette::WindowText, platform::ui::oleToQColor(Yellow));
        Label7->setPalette(p);
    }
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    parts::setColors(line, Yellow);
    // TxtDBName and TxtCF are never shown. They keep the chosen company's database name and fiscal
    // code from keepChosenRow until confirm.
    TxtDBName = new QLineEdit(this);
    TxtDBName->setObjectName(QStringLiteral("TxtDBName"));
    TxtDBName->hide();
    TxtCF = new QLineEdit(this);
    TxtCF->setObjectName(QStringLiteral("TxtCF"));
    TxtCF->hide();
    for (QLineEdit* box : {TxtUserName, TxtPassword})
        parts::setColors(box, ole::LightCyan);

    parts::place(TxtUserName, 2040, 120, 2415, 285);
    parts::place(TxtPassword, 2040, 480, 2415, 285);
    parts::place(Cmb_Firma, 2040, 1800, 3495, 315);
    parts::place(CmdOK, 2280, 2520, 1455, 375);
    parts::place(WinNTSecurity, 2880, 1080, 255, 255);
    parts::place(Command1, 4560, 3600, 1215, 375);
    parts::place(Label3, 240, 120, 1695, 255);
    parts::place(Label4, 240, 480, 1695, 255);
    parts::place(Label5, 240, 840, 2415, 255);
    parts::place(Label6, 240, 1080, 2415, 495);
    parts::place(Label1, 240, 1845, 1695, 255);
    parts::place(line, 0, 3480, 5880, 60);
    parts::place(Label7, 0, 3600, 4455, 495);

    declareControls({QStringLiteral("TxtUserName"), QStringLiteral("TxtPassword"),
                     QStringLiteral("Cmb_Firma"), QStringLiteral("CmdOK"), QStringLiteral("WinNTSecurity"),
                     QStringLiteral("Command1")});
    setEnterAsTab(
        {QStringLiteral("Cmb_Firma"), QStringLiteral("TxtUserName"), QStringLiteral("TxtPassword")});
    // The list is read anew whenever the box gets the focus, since name, password or the Windows
    // option may have changed since the last time.
    setGotFocus(Cmb_Firma, [this] { listCompanies(); });
    setValidator(Cmb_Firma, [this](bool&) { keepChosenRow(); });

    // Qt sends toggled for setChecked too, when the state really changes. Ticking the box in
    // onLoad therefore also runs onWinNtSecurity.
    connect(WinNTSecurity, &QCheckBox::toggled, this, [this](bool ticked) {
        guarded([&] { onWinNtSecurity(ticked); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
    connect(CmdOK, &QPushButton::clicked, this,
            [this] { guarded([this] { confirm(); }, [this](const ErrorInfo& e) { onHandlerError(e); }); });
    // Leads to the same form that a failed listing opens.
    connect(Command1, &QPushButton::clicked, this, [this] {
        registry().unload(this);
        if (auto* next = registry().load(QLatin1String(EngineSetupForm)))
            registry().show(next);
    });
}

// Records the screen's measures in the shared state, offers the user name that confirm last saved,
// and sets up the choice between the Windows account and a typed login.
void Frm_Selectie_Firma::onLoad() {
    core::SharedState& s = core::shared();
    const auto& facts = platform::services().system;
    // Without system facts the metrics are worked out from an empty rectangle.
    const ScreenMetrics m = screenMetrics(facts ? facts->workAreaTwips() : QRect());
    s.Work_Area_Height = m.workHeight;
    s.Work_Area_Width = m.workWidth;
    TxtUserName->setText(core::Value_Or_Default(core::readSetting(catalog::UserName), QString()).toString());
    s.Extra_Height = m.extraHeight;
    s.Extra_Width = m.extraWidth;

    // The Windows login is offered for this one result. In the other case the box is cleared as
    // well as hidden, because takeCredentials reads it even when it can't be seen.
    if (core::Get_Windows_Version() == 2) {
        WinNTSecurity->show();
        Label5->show();
        WinNTSecurity->setChecked(s.Use_Windows_Authentication);
    } else {
        WinNTSecurity->hide();
        Label5->hide();
        WinNTSecurity->setChecked(false);
    }
    // Set here as well as in onWinNtSecurity: if setChecked doesn't change the state, no signal
    // comes and the boxes would keep their old look.
    const bool typed = !WinNTSecurity->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(TxtUserName), static_cast<QWidget*>(TxtPassword),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setEnabled(typed);
}

// The common connection was opened under the other kind of login, so it is closed; the next visit
// to the company box opens it again. The name and password boxes are usable only while the option
// is off.
void Frm_Selectie_Firma::onWinNtSecurity(bool ticked) {
    closeConnection(core::shared().Common_Connection);
    for (QWidget* w : {static_cast<QWidget*>(TxtUserName), static_cast<QWidget*>(TxtPassword),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setEnabled(!ticked);
    if (!ticked)
        TxtUserName->setFocus();
}

// Copies the chosen row into the hidden boxes. An invalid value means that there is no such column
// or row to read, and the earlier text then stays.
void Frm_Selectie_Firma::keepChosenRow() {
    const QVariant database = Cmb_Firma->column(2);
    if (database.isValid())
        TxtDBName->setText(core::Value_Or_Default(database, QString()).toString());
    const QVariant fiscal = Cmb_Firma->column(1);
    if (fiscal.isValid())
        TxtCF->setText(core::Value_Or_Default(fiscal, QString()).toString());
}

// Puts the user's name into the shared state and gives back the password. With the Windows option
// the password is left untouched, so the caller's empty string remains. False means that a field
// was blank and the shared name was not changed.
bool Frm_Selectie_Firma::takeCredentials(QString& password) {
    core::SharedState& s = core::shared();
    if (WinNTSecurity->isChecked()) {
        s.Login_User_Name = Get_User_Name();
        return true;
    }
    // Both fields are tested before the results are combined, so a blank name is noticed even when
    // the password is blank too.
    const bool passwordBlank = core::Is_Blank(TxtPassword->text(), QStringLiteral("Parola"), true);
    const bool userBlank = core::Is_Blank(TxtUserName->text(), QStringLiteral("User Name"), true);
    if (passwordBlank || userBlank)
        return false;
    s.Login_User_Name = TxtUserName->text();
    password = TxtPassword->text();
    return true;
}

// A refused login can be corrected on the spot, so the window stays. After any other error it
// gives way to another form: engine setup when the list could not be read, server configuration
// when the company could not be opened.
void Frm_Selectie_Firma::failed(const ErrorInfo& error, Stage stage) {
    if (error.number == err::LoginRefused) {
        dialogs::msgBox(QStringLiteral("Utilizator sau parola este gresita"), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, QStringLiteral("MESAJ"));
        return;
    }
    dialogs::msgBox(QString::number(error.number) + QStringLiteral("\r\n") + error.description);
    // From here on the code uses just its arguments and the registry, not the window's members.
    registry().unload(this);
    const QString next =
        QLatin1String(stage == Stage::Listing ? EngineSetupForm : core::ServerConfigurationForm);
    if (auto* form = registry().load(next))
        registry().show(form);
}

// Starts a new choice of company: the previous company's connection is closed before anything
// else, even if the credentials then turn out to be blank.
void Frm_Selectie_Firma::listCompanies() {
    core::SharedState& s = core::shared();
    closeConnection(s.Company_Connection);
    QString password;
    if (!takeCredentials(password)) {
        // Sends the user back to the missing data; the next visit to the company box tries again.
        TxtUserName->setFocus();
        return;
    }
    const bool osAccount = WinNTSecurity->isChecked();
    try {
        s.Common_Connection_Descriptor = loginDescriptor(s.Server_Name, s.Common_Database_Name, osAccount,
                                                         s.Login_User_Name, password, 15);
        // The old connection is closed first, and the new one is shared only after open has
        // succeeded. If open throws, the shared state is left with the closed old connection, not
        // a half-opened one.
        closeConnection(s.Common_Connection);
        auto common = std::make_shared<Connection>();
        common->open(s.Common_Connection_Descriptor);
        s.Common_Connection = common;
        auto list = readCompanyList(*common);
        // The first company's data goes into the shared state at once, matching the text that the
        // box falls back to below. An empty list leaves the shared data alone.
        if (list->recordCount() > 0) {
            list->moveFirst();
            copyListedCompany(*list, s);
        }
        Cmb_Firma->setList(list);
        // A text no listed company has gives way to the first company, whose data the record now holds.
        if (Cmb_Firma->currentRow() < 0 && list->recordCount() > 0)
            Cmb_Firma->setText(list->rowAt(0).value(0).toString());
    } catch (const Error& e) {
        failed(e.info(), Stage::Listing);
    }
}

// Logs in to the chosen company: checks the choice, remembers the user's name, opens the company's
// database, reads its row and hands over to the main window. A blank field ends it early with the
// window still open.
void Frm_Selectie_Firma::confirm() {
    core::SharedState& s = core::shared();
    if (core::Is_Blank(Cmb_Firma->text(), QStringLiteral("Nume firma"), true))
        return;
    // The text alone is not enough: without a chosen row there is no database name to connect to.
    // The user gets the same message in both cases.
    if (core::Is_Blank(Cmb_Firma->column(2), QStringLiteral("Nume firma"), true))
        return;
    // Filled by keepChosenRow when the focus left the company box.
    s.Company_Database_Name = TxtDBName->text();
    try {
        core::writeSetting(catalog::UserName, TxtUserName->text());
    } catch (const Error& e) {
        onHandlerError(e.info()); // the user learns the name is not remembered; the login goes on
    }
    QString password;
    if (!takeCredentials(password))
        return;
    try {
        s.Company_Connection_Descriptor =
            loginDescriptor(s.Server_Name, s.Company_Database_Name, WinNTSecurity->isChecked(),
                            s.Login_User_Name, password, 60);
        // The same order as in listCompanies: close the old one, open the new one, share it only
        // when it is open.
        closeConnection(s.Company_Connection);
        auto company = std::make_shared<Connection>();
        company->open(s.Company_Connection_Descriptor);
        s.Company_Connection = company;

        // Switching the Windows option after the list was read closes this connection. The Error
        // thrown here is caught below and goes to failed like one from the server.
        if (!s.Common_Connection || !s.Common_Connection->isOpen())
            throw Error(err::ObjectClosed, err::standardText(err::ObjectClosed),
                        QStringLiteral("Frm_Selectie_Firma"));
        // The row is read again by its fiscal code, so the login works with the company's present
        // data and not with the copy in the list.
        auto row = readCompanyRow(*s.Common_Connection, TxtCF->text());
        if (row->recordCount() == 0) {
            // The company was removed since the list was read: nothing to log in to.
            closeConnection(s.Company_Connection);
            core::Is_Blank(QString(), QStringLiteral("Nume firma"), true);
            return;
        }
        row->moveFirst();
        // Has to come before the captions below, which are built from the shared state.
        copyCompanyRow(*row, s);

        // A main window that is already loaded is used again, so choosing another company just
        // renews its captions.
        platform::forms::Form* main = registry().find(QLatin1String(MainWindowForm));
        if (!main)
            main = registry().load(QLatin1String(MainWindowForm));
        if (main) {
            // Sets a label of the main window by name and passes over one that isn't there.
            auto caption = [main](const char* name, const QString& text) {
                if (auto* label = main->control<QLabel>(QLatin1String(name)))
                    label->setText(text);
            };
            caption("Label1", QStringLiteral("Server Name: ") + s.Server_Name);
            caption("Label2", QStringLiteral("Firma selectata: ") + s.Company_Name);
            caption("Label3", QStringLiteral("User Name: ") + s.Login_User_Name);
        }
        // The main window was fetched and labelled beforehand, so after this window is gone it
        // only has to be shown.
        registry().unload(this);
        if (main)
            registry().show(main);
    } catch (const Error& e) {
        failed(e.info(), Stage::Confirming);
    }
}

} // namespace qo::login
