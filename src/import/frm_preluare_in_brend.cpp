/*
 * Builds a dialog that picks a company from another server's list and then runs a take-over for a
 * period into the current company database. Focus on the combo loads the list through
 * Source_Connection, and validation copies the chosen row's fiscal code and database name into two
 * read-only boxes. Both buttons lead to takeOver, which reads those boxes and not the combo, so a
 * company has to be chosen before a run can start. running_ covers the whole run: it refuses a
 * second one and keeps the window from unloading while brend::run yields.
 */
#include "import/frm_preluare_in_brend.h"

#include "core/error_text.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "import/brend_companies.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/ui/colors.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qo::import {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
namespace ole = platform::ui::ole;
using platform::forms::registry;
using platform::grid::GridColumn;

namespace {

constexpr quint32 ChosenBack = 0xC0FFFF;
constexpr quint32 PurchasesBack = 0x80FF80;
constexpr quint32 DeliveriesBack = 0x00FFFF;

// The parent owns the box, as Qt deletes child widgets with it, so the form keeps plain pointers
// and deletes none of them.
QLineEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Both take-over buttons get the same caption and the same rectangle, so they cover one another
// when both are visible.
QPushButton* takeOverButton(QWidget* parent, const char* name, quint32 back) {
    auto* button = new QPushButton(QStringLiteral("OK - Preluare Date"), parent);
    button->setObjectName(QLatin1String(name));
    look::setBold(button);
    look::setColors(button, back);
    look::place(button, 1800, 3960, 2400, 495);
    return button;
}

// The companies of the customs-management program's common database; null when it cannot be read.
std::shared_ptr<platform::db::Recordset> readCompanyList(platform::db::Connection& source,
                                                         const QString& server, const QString& user,
                                                         const QString& password) {
    try {
        // A connection still open from an earlier attempt may belong to another server or login,
        // so it is closed before the list is loaded through it again.
        if (source.isOpen())
            source.close();
        auto list = loadBrendCompanies(source, server, user, password);
        list->setReadOnly();
        return list;
    } catch (const Error&) {
        // Only Error becomes a null list; an exception of another type goes on to the caller.
        return nullptr;
    }
}

} // namespace

Frm_Preluare_IN_Brend::Frm_Preluare_IN_Brend() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Preluare date externe"));
    look::place(this, 0, 0, 6285, 5295);

    const struct {
        const char* label;
        const char* caption;
        int top;
    } labels[] = {{"Label1", "Server Name :", 120},   {"Label2", "User Name :", 480},
                  {"Label3", "Password :", 840},      {"Label4", "DataBaseName :", 1200},
                  {"Label5", "Data inceput :", 2160}, {"Label6", "Data sfarsit :", 2520}};
    // Each label's top equals that of the control beside it, for example 2160 for both Label5 and
    // TXT_PerioadaInceput, so the two must be moved together.
    for (const auto& l : labels)
        look::place(look::label(this, l.label, QLatin1String(l.caption)), 120, l.top, 1560, 285);

    TXT_ServerName = textBox(this, "TXT_ServerName");
    look::place(TXT_ServerName, 1800, 120, 4200, 285);
    TXT_UserName = textBox(this, "TXT_UserName");
    // Set only here: onActivate puts the server name back but leaves the user name as typed.
    TXT_UserName->setText(QStringLiteral("sa"));
    look::place(TXT_UserName, 1800, 480, 4200, 285);
    // The password is typed each time: it lives in the box and the source connection only.
    TXT_Password = textBox(this, "TXT_Password");
    TXT_Password->setEchoMode(QLineEdit::Password);
    look::place(TXT_Password, 1800, 840, 4200, 285);

    Cmb_Firma = new platform::grid::MultiColumnCombo(this);
    Cmb_Firma->setObjectName(QStringLiteral("Cmb_Firma"));
    // The database name is hidden from the user but stays a list column, because
    // Cmb_Firma_Validate reads it by position: 0 is the name, 1 the fiscal code, 2 the database.
    GridColumn database = GridColumn::forField(QStringLiteral("DataBaseName"));
    database.visible = false;
    Cmb_Firma->setListColumns(
        {GridColumn::forField(QStringLiteral("Nume_firma"), QStringLiteral("Nume"), 3500),
         GridColumn::forField(QStringLiteral("Cod_Fiscal"), QStringLiteral("Cod fiscal"), 1000), database});
    Cmb_Firma->setTypingAllowed(true);
    Cmb_Firma->setListWidthTwips(4800); // both shown columns without scrolling
    look::place(Cmb_Firma, 1800, 1200, 4200, 315);

    TxtCF = textBox(this, "TxtCF");
    TxtDBName = textBox(this, "TxtDBName");
    // Read-only, so the database name that takeOver uses comes from a row of the list and not from
    // typing.
    for (QLineEdit* box : {TxtCF, TxtDBName}) {
        box->setReadOnly(true);
        look::setColors(box, ChosenBack);
    }
    look::place(TxtCF, 1800, 1560, 1320, 285);
    look::place(TxtDBName, 3180, 1560, 2820, 285);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setLineWidth(3);
    look::place(Line1, 120, 1980, 5880, 60);

    TXT_PerioadaInceput = textBox(this, "TXT_PerioadaInceput");
    look::place(TXT_PerioadaInceput, 1800, 2160, 1560, 285);
    TXT_PerioadaSfarsit = textBox(this, "TXT_PerioadaSfarsit");
    look::place(TXT_PerioadaSfarsit, 1800, 2520, 1560, 285);

    Frame1 = new QGroupBox(QStringLiteral("Sursa preluare facturi export"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    look::setBold(Frame1);
    look::setTextColor(Frame1, ole::Blue);
    look::place(Frame1, 1800, 2940, 3360, 900);
    // Both radio buttons have Frame1 as parent, which makes Qt treat them as one exclusive group:
    // checking one clears the other.
    Liv = new QRadioButton(QStringLiteral("Livrari"), Frame1);
    Liv->setObjectName(QStringLiteral("Liv"));
    look::place(Liv, 120, 270, 3000, 255);
    Fact = new QRadioButton(QStringLiteral("Facturi export"), Frame1);
    Fact->setObjectName(QStringLiteral("Fact"));
    look::place(Fact, 120, 570, 3000, 255);

    CmdPreluare_IN = takeOverButton(this, "CmdPreluare_IN", PurchasesBack);
    CmdPreluare_OUT = takeOverButton(this, "CmdPreluare_OUT", DeliveriesBack);

    declareControls({QStringLiteral("TXT_ServerName"), QStringLiteral("TXT_UserName"),
                     QStringLiteral("TXT_Password"), QStringLiteral("Cmb_Firma"), QStringLiteral("TxtCF"),
                     QStringLiteral("TxtDBName"), QStringLiteral("TXT_PerioadaInceput"),
                     QStringLiteral("TXT_PerioadaSfarsit"), QStringLiteral("Liv"), QStringLiteral("Fact"),
                     QStringLiteral("CmdPreluare_IN"), QStringLiteral("CmdPreluare_OUT")});

    // A list with at least one company is kept; focus reads again only while there is no list or
    // it has no rows.
    setGotFocus(Cmb_Firma, [this] {
        if (!Company_List || Company_List->recordCount() == 0)
            Load_Company_List();
    });
    // The choice never keeps the focus: a text naming no company changes neither box.
    setValidator(Cmb_Firma, [this](bool&) { Cmb_Firma_Validate(); });
    // The handler runs inside guarded because Qt does not support exceptions leaving a slot;
    // onHandlerError receives the error instead.
    connect(CmdPreluare_IN, &QPushButton::clicked, this, [this] {
        guarded([this] { CmdPreluare_IN_Click(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
    connect(CmdPreluare_OUT, &QPushButton::clicked, this, [this] {
        guarded([this] { CmdPreluare_OUT_Click(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
}

Frm_Preluare_IN_Brend::~Frm_Preluare_IN_Brend() = default;

// Each call overwrites a server name typed by hand with the stored setting and puts the source
// back to Liv.
void Frm_Preluare_IN_Brend::onActivate() {
    const QString server =
        core::readSetting(core::settings_catalog::CustomsProgramServerName).toString().trimmed();
    TXT_ServerName->setText(server.isEmpty() ? QStringLiteral("(local)") : server);
    Liv->setChecked(true);
    Fact->setChecked(false);
}

void Frm_Preluare_IN_Brend::Load_Company_List() {
    bool blank = core::Is_Blank(TXT_UserName->text(), QStringLiteral("User Name"), true);
    // Is_Blank stands to the left of || so that each box is tested even after an earlier one was
    // blank; the other way round, the short circuit would skip the call.
    blank = core::Is_Blank(TXT_ServerName->text(), QStringLiteral("Server Name"), true) || blank;
    blank = core::Is_Blank(TXT_Password->text(), QStringLiteral("Parola"), true) || blank;
    if (blank) {
        // Focus goes to the user name whichever box was blank. It also leaves the combo, so
        // entering the combo again retries the load.
        TXT_UserName->setFocus();
        return;
    }
    // The combo lets go of the old list first, because readCompanyList closes the connection that
    // list was read through.
    Cmb_Firma->setList(nullptr);
    Company_List.reset();
    // A server that cannot be reached, a refused login or an unreadable list leave the combo empty,
    // without a message; the next focus tries again.
    Company_List = readCompanyList(Source_Connection, TXT_ServerName->text(), TXT_UserName->text(),
                                   TXT_Password->text());
    if (Company_List)
        Cmb_Firma->setList(Company_List);
}

void Frm_Preluare_IN_Brend::Cmb_Firma_Validate() {
    if (Cmb_Firma->currentRow() < 0)
        return;
    TxtDBName->setText(core::Value_Or_Default(Cmb_Firma->column(2), QString()).toString());
    // This box is for display only: the request in takeOver carries the current company's own
    // fiscal code from the shared state.
    TxtCF->setText(
        brend::shownFiscalCode(core::Value_Or_Default(Cmb_Firma->column(1), QString()).toString()));
}

// The window closes only after a completed run; a blank field or an error leaves it open with its
// input intact.
void Frm_Preluare_IN_Brend::CmdPreluare_IN_Click() {
    if (takeOver(brend::Source::Purchases))
        registry().unload(this);
}

// After deliveries the window stays open for the next period.
void Frm_Preluare_IN_Brend::CmdPreluare_OUT_Click() {
    // Read once before the run, since the run yields and the radio buttons may change meanwhile;
    // the same answer must pick the source and decide whether to close.
    const bool deliveries = Liv->isChecked();
    if (takeOver(deliveries ? brend::Source::Deliveries : brend::Source::ExportInvoices) && !deliveries)
        registry().unload(this);
}

bool Frm_Preluare_IN_Brend::takeOver(brend::Source source) {
    // The yields inside brend::run can let a second click in, which then finds the guard false and
    // returns. The guard clears running_ on leaving takeOver, so the click handlers can unload the
    // window afterwards without onQueryUnload refusing.
    platform::forms::RunGuard guard(running_);
    if (!guard)
        return false;
    // Only blankness is tested here; the period goes on as typed text. User name and password are
    // not needed, because the copying runs over the company connection.
    bool blank = core::Is_Blank(TXT_PerioadaSfarsit->text(), QStringLiteral("Perioada sfarsit"), true);
    blank = core::Is_Blank(TXT_PerioadaInceput->text(), QStringLiteral("Perioada de inceput"), true) || blank;
    blank = core::Is_Blank(TXT_ServerName->text(), QStringLiteral("Server Name"), true) || blank;
    blank = core::Is_Blank(TxtDBName->text(), QStringLiteral("DataBase Name"), true) || blank;
    if (blank)
        return false;
    const core::SharedState& s = core::shared();
    // Filled by position: current server and database, source server and database, period start
    // and end, fiscal code. The order must follow the declaration of Request.
    const brend::Request request{
        s.Server_Name,        s.Company_Database_Name,     TXT_ServerName->text(),
        TxtDBName->text(),    TXT_PerioadaInceput->text(), TXT_PerioadaSfarsit->text(),
        s.Company_Fiscal_Code};
    try {
        // Lives only inside the try block, so the busy cursor is gone before either message box
        // opens.
        platform::forms::BusyCursor busy;
        // Thrown inside the try block so that a missing connection gets the same numbered message
        // as a failed run.
        if (!s.Company_Connection)
            throw Error(err::ObjectClosed, err::standardText(err::ObjectClosed));
        brend::run(*s.Company_Connection, source, request, [] { platform::forms::yieldOnce(); });
    } catch (const Error& e) {
        dialogs::msgBox(core::Numbered_Error_Text(e.info()), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("EROARE"));
        return false;
    }
    dialogs::msgBox(QStringLiteral("Preluare terminata"));
    return true;
}

// Unloading during a run would take the form away while takeOver is still on the call stack.
void Frm_Preluare_IN_Brend::onQueryUnload(bool& cancel) {
    if (running_)
        cancel = true;
}

// Released from user to source: the combo drops the list, the form drops its reference, and only
// then is the connection closed.
void Frm_Preluare_IN_Brend::onUnload() {
    Cmb_Firma->setList(nullptr);
    Company_List.reset();
    if (Source_Connection.isOpen())
        Source_Connection.close();
}

} // namespace qo::import
