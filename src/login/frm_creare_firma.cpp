/*
 * Builds and runs the company window in two modes, chosen in onLoad from Company_Create_Mode. To
 * create, onCreate opens its own server connections and hands the texts of the boxes to
 * createCompany. To edit, loadForEdit binds the company's Firme row to the same boxes, and onSave
 * writes it back and refreshes the shared state. Both modes walk companyBoxes(), whose order
 * decides where a box stands and whose control names find it again. The picture's path waits in
 * the hidden FileName label until either OK handler stores it. Errors thrown in the button
 * handlers end in onHandlerError.
 */
#include "login/frm_creare_firma.h"

#include "core/letterhead.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "login/company_logic.h"
#include "login/login_logic.h"
#include "login/server_setup.h"
#include "login/window_parts.h"
#include "platform/binding/binder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/typing_limit.h"
#include "platform/ui/colors.h"
#include "server/server.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
namespace ole = qo::platform::ui::ole;
using platform::db::Connection;
using platform::forms::ActionButton;
using platform::forms::registry;

namespace {

// Places in twips: the company's identity on the left, the Intrastat person and the statistical-value
// frame below it, contact and bank data with the picture on the right, the database and the login at
// the bottom beside the OK buttons.
constexpr int RowStep = 375;
// 90 less than RowStep, which is the gap between two rows.
constexpr int BoxHeight = 285;
// The left boxes end at 2160 + 4080 = 6240, 240 short of the right column's labels.
constexpr int LeftLabel = 120, LeftBox = 2160, LeftBoxWidth = 4080;
// The right boxes end at 8400 + 3360 = 11760, inside the window's width of 12000.
constexpr int RightLabel = 6480, RightBox = 8400, RightBoxWidth = 3360;
// The last of the seven identity rows ends at 120 + 6 * 375 + 285 = 2655, so the frame at 2880
// clears it. FrameRows sets the frame's height and has to follow PersonBoxes.
constexpr int FrameTop = 2880, FrameRows = 5;
// Frame2 ends at 5895 (see frame2Top), so the bottom block starts 225 below it.
constexpr int BottomTop = 6120;

// Which boxes sit where: the identity (left), the Intrastat person (frame), the rest (right).
constexpr int IdentityBoxes = 7;
// With seven identity boxes before them, these are the indexes 7 to 11 of companyBoxes(); from 12
// on a box goes to the right column. Inserting an entry in the list shifts the later ones, so
// these counts must change with it.
constexpr int PersonBoxes = 5;

} // namespace

// buildLayout has to come first: the actions and validators below are attached to widgets that it
// creates.
Frm_Creare_Firma::Frm_Creare_Firma() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Creare Firma Noua"));
    buildLayout();

    // Wraps a member function so that an Error thrown in it goes to onHandlerError. The inner
    // lambda copies the handler pointer, because it is called long after guardedAction has
    // returned.
    auto guardedAction = [this](void (Frm_Creare_Firma::*handler)()) {
        return [this, handler] {
            guarded([&] { (this->*handler)(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
        };
    };
    CmdCreazaFirma->setAction(guardedAction(&Frm_Creare_Firma::onCreate));
    CmdRetine->setAction(guardedAction(&Frm_Creare_Firma::onSave));
    CmdLogo->setAction(guardedAction(&Frm_Creare_Firma::onChooseLogo));
    // Both validators leave their bool argument as it came; they are used just to fill the
    // database boxes when the focus moves on.
    setValidator(box("Firma_CF"), [this](bool&) { onFiscalCodeLeft(); });
    setValidator(NumeBazaDeDate, [this](bool&) { onDatabaseNameLeft(); });
}

Frm_Creare_Firma::~Frm_Creare_Firma() = default;

// Creates the widgets at fixed places and gathers their names in order, which declareControls
// receives at the end. The loop over companyBoxes() makes the data boxes; the rest is made one by
// one.
void Frm_Creare_Firma::buildLayout() {
    parts::place(this, 0, 0, 12000, 8400);
    QStringList order;

    Frame1 = new QGroupBox(QStringLiteral("Detalii Persoana responsabila INTRASTAT"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    parts::place(Frame1, LeftLabel, FrameTop, LeftBox + LeftBoxWidth - LeftLabel,
                 300 + FrameRows * RowStep + 120);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // 2880 + 300 + 5 * 375 + 240 = 5295, which is 120 below the end of Frame1 at 5175.
    const int frame2Top = FrameTop + 300 + FrameRows * RowStep + 240;
    parts::place(Frame2, LeftLabel, frame2Top, LeftBox + LeftBoxWidth - LeftLabel, 600);

    const QList<CompanyBox>& boxes = companyBoxes();
    // The index alone decides parent and column. For example, i = 3 stands on the left at 120 + 3
    // * 375 = 1245, i = 8 is the second row of Frame1 at 300 + 375 = 675, and i = 12 opens the
    // right column at 120.
    for (int i = 0; i < boxes.size(); ++i) {
        const CompanyBox& b = boxes[i];
        QWidget* parent = this;
        int labelX = LeftLabel, boxX = LeftBox, width = LeftBoxWidth, top = 120 + i * RowStep;
        // Positions here count from the frame's corner, not the window's. The box at 2160 - 120 =
        // 2040 inside a frame at 120 therefore lines up with the identity boxes at 2160.
        if (i >= IdentityBoxes && i < IdentityBoxes + PersonBoxes) {
            parent = Frame1;
            labelX = 120;
            boxX = LeftBox - LeftLabel;
            // The narrower box ends at 2040 + 3840 = 5880, leaving 240 before the frame's right
            // edge at 6120.
            width = LeftBoxWidth - 240;
            top = 300 + (i - IdentityBoxes) * RowStep;
        } else if (i >= IdentityBoxes + PersonBoxes) {
            labelX = RightLabel;
            boxX = RightBox;
            width = RightBoxWidth;
            top = 120 + (i - IdentityBoxes - PersonBoxes) * RowStep;
        }
        // A label is named after its box: the box Firma_CF gets Lbl_Firma_CF.
        const QByteArray labelName = QByteArray("Lbl_") + b.control;
        QLabel* label = parts::label(parent, labelName.constData(), QLatin1String(b.label));
        // The label stops 60 before its box, so a left label is 2160 - 120 - 60 = 1980 wide.
        parts::place(label, labelX, top, boxX - labelX - 60, BoxHeight);
        auto* edit = new QLineEdit(parent);
        // This name is the key by which box() finds the edit later.
        edit->setObjectName(QLatin1String(b.control));
        platform::forms::limitTyping(edit, b.boxLimit);
        parts::place(edit, boxX, top, width, BoxHeight);
        order << QLatin1String(b.control);
    }

    Check_ValStatistica =
        new QCheckBox(QStringLiteral(" Declarare Valoare Statistica (consultati legislatia)"), Frame2);
    Check_ValStatistica->setObjectName(QStringLiteral("Check_ValStatistica"));
    parts::setBold(Check_ValStatistica);
    parts::setTextColor(Check_ValStatistica, ole::Red);
    parts::place(Check_ValStatistica, 120, 240, LeftBox + LeftBoxWidth - 480, BoxHeight);
    order << QStringLiteral("Check_ValStatistica");

    // The first free row under the right column; with ten boxes there it would be 120 + 10 * 375 =
    // 3870.
    const int rightBottom = 120 + (boxes.size() - IdentityBoxes - PersonBoxes) * RowStep;
    CmdLogo = new ActionButton(QStringLiteral("Adauga sau modifica Logo"), this);
    CmdLogo->setObjectName(QStringLiteral("CmdLogo"));
    parts::place(CmdLogo, RightLabel, rightBottom + 120, RightBox + RightBoxWidth - RightLabel, 375);
    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setFrameShape(QFrame::Box);
    // Stretches the picture to the label's size, without keeping its proportions.
    Logo->setScaledContents(true);
    // The height is what remains: the picture starts at rightBottom + 600 and ends at 6000, 120
    // above the bottom block. One more box on the right makes it 375 lower.
    parts::place(Logo, RightLabel, rightBottom + 600, RightBox + RightBoxWidth - RightLabel,
                 BottomTop - rightBottom - 720);
    // Never shown: it holds the path of the chosen picture between onChooseLogo and the OK
    // handlers.
    FileName = new QLabel(this);
    FileName->setObjectName(QStringLiteral("FileName"));
    FileName->hide();

    Label15 = parts::label(this, "Label15", QStringLiteral("DataBaseName"), true);
    NumeBazaDeDate = new QLineEdit(this);
    NumeBazaDeDate->setObjectName(QStringLiteral("NumeBazaDeDate"));
    // The limit also cuts text put in by setText, so a name proposed by onFiscalCodeLeft obeys it
    // too.
    NumeBazaDeDate->setMaxLength(50);
    Label17 = parts::label(this, "Label17", QStringLiteral("Fara spatii si caractere speciale"));
    Label16 = parts::label(this, "Label16", QStringLiteral("DataBaseFile"), true);
    FisierBazaDeDate = new QLineEdit(this);
    FisierBazaDeDate->setObjectName(QStringLiteral("FisierBazaDeDate"));
    FisierBazaDeDate->setMaxLength(50);
    // The user can't type here, since the file name is derived from the database name by
    // dataFileName.
    FisierBazaDeDate->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(Label15), static_cast<QWidget*>(NumeBazaDeDate),
                       static_cast<QWidget*>(Label16), static_cast<QWidget*>(FisierBazaDeDate)}) {
        parts::setBold(w);
        parts::setTextColor(w, ole::Blue);
    }
    UseWinNT = new QCheckBox(QStringLiteral("Use Windows NT Security"), this);
    UseWinNT->setObjectName(QStringLiteral("UseWinNT"));
    Label18 = parts::label(this, "Label18", QStringLiteral("Nume sa"));
    Txt_SA = new QLineEdit(this);
    Txt_SA->setObjectName(QStringLiteral("Txt_SA"));
    Label19 = parts::label(this, "Label19", QStringLiteral("Parola sa"));
    Txt_Sa_Pass = new QLineEdit(this);
    Txt_Sa_Pass->setObjectName(QStringLiteral("Txt_Sa_Pass"));
    Txt_Sa_Pass->setEchoMode(QLineEdit::Password);

    parts::place(Label15, LeftLabel, BottomTop, LeftBox - LeftLabel - 60, BoxHeight);
    parts::place(NumeBazaDeDate, LeftBox, BottomTop, 2760, BoxHeight);
    parts::place(Label17, LeftBox + 2880, BottomTop, 3600, BoxHeight);
    parts::place(Label16, LeftLabel, BottomTop + RowStep, LeftBox - LeftLabel - 60, BoxHeight);
    parts::place(FisierBazaDeDate, LeftBox, BottomTop + RowStep, 2760, BoxHeight);
    parts::place(UseWinNT, LeftLabel, BottomTop + 2 * RowStep + 60, 3600, BoxHeight);
    parts::place(Label18, LeftLabel, BottomTop + 3 * RowStep + 60, LeftBox - LeftLabel - 60, BoxHeight);
    parts::place(Txt_SA, LeftBox, BottomTop + 3 * RowStep + 60, 2760, BoxHeight);
    parts::place(Label19, LeftLabel, BottomTop + 4 * RowStep + 60, LeftBox - LeftLabel - 60, BoxHeight);
    parts::place(Txt_Sa_Pass, LeftBox, BottomTop + 4 * RowStep + 60, 2760, BoxHeight);

    CmdCreazaFirma = new ActionButton(QStringLiteral("OK"), this);
    CmdCreazaFirma->setObjectName(QStringLiteral("CmdCreazaFirma"));
    CmdRetine = new ActionButton(QStringLiteral("OK"), this);
    CmdRetine->setObjectName(QStringLiteral("CmdRetine"));
    // The two OK buttons lie on the same spot; showCreateControls shows one and hides the other.
    for (QWidget* b : {static_cast<QWidget*>(CmdCreazaFirma), static_cast<QWidget*>(CmdRetine)})
        parts::place(b, RightBox, BottomTop + 3 * RowStep, 1800, 495);

    order << QStringLiteral("CmdLogo") << QStringLiteral("NumeBazaDeDate")
          << QStringLiteral("FisierBazaDeDate") << QStringLiteral("UseWinNT") << QStringLiteral("Txt_SA")
          << QStringLiteral("Txt_Sa_Pass") << QStringLiteral("CmdCreazaFirma") << QStringLiteral("CmdRetine");
    declareControls(order);
}

// The name must be that of an edit created in buildLayout, because callers use the result without
// a test.
QLineEdit* Frm_Creare_Firma::box(const char* name) const {
    return control<QLineEdit>(QLatin1String(name));
}

// Switches the database and login part together with its labels. CmdRetine gets the opposite
// value, so one OK button is visible in either mode.
void Frm_Creare_Firma::showCreateControls(bool create) {
    for (QWidget* w :
         {static_cast<QWidget*>(NumeBazaDeDate), static_cast<QWidget*>(FisierBazaDeDate),
          static_cast<QWidget*>(CmdCreazaFirma), static_cast<QWidget*>(Txt_SA),
          static_cast<QWidget*>(Txt_Sa_Pass), static_cast<QWidget*>(UseWinNT), static_cast<QWidget*>(Label15),
          static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17), static_cast<QWidget*>(Label18),
          static_cast<QWidget*>(Label19)})
        w->setVisible(create);
    CmdRetine->setVisible(!create);
}

void Frm_Creare_Firma::onLoad() {
    const core::SharedState& s = core::shared();
    // The login's name is offered; its password is kept nowhere, so the box starts empty.
    Txt_SA->setText(s.Login_User_Name);
    Txt_Sa_Pass->clear();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Kept as a copy, so the window stays in the mode it was loaded in even if the shared flag
    // changes while it is open.
    createMode_ = s.Company_Create_Mode;
    showCreateControls(createMode_);
    // In create mode row_ and binder_ stay null, which onSave and onUnload test for.
    if (!createMode_)
        loadForEdit();
}

// Fills the window from the current company's row. Each column named in companyBoxes() must also
// be in readRow's SELECT, or there is nothing to bind its box to.
void Frm_Creare_Firma::loadForEdit() {
    const core::SharedState& s = core::shared();
    // readRow dereferences this connection, so a null one has to become an Error before the call.
    if (!s.Common_Connection)
        throw Error(3704, QStringLiteral("Legatura cu baza de date comuna nu este deschisa."));
    row_ = readRow();
    binder_ = new platform::binding::Binder(row_, this);
    for (const CompanyBox& b : companyBoxes())
        binder_->bind(box(b.control), QLatin1String(b.column));
    binder_->bind(Check_ValStatistica, QStringLiteral("ValoareStatistica"));
    // The fiscal code is the key by which readRow and saveRow find the row and under which the
    // letterhead is stored, so it can't be edited here.
    QLineEdit* fiscalCode = box("Firma_CF");
    fiscalCode->setReadOnly(true);
    fiscalCode->setEnabled(false);
    const QImage picture = core::Load_Letterhead(s.Company_Fiscal_Code);
    if (!picture.isNull())
        Logo->setPixmap(QPixmap::fromImage(picture));
}

// Needs an open shared connection, which loadForEdit checks beforehand. The fiscal code is passed
// as a parameter, so quotes in it can't change the statement.
std::shared_ptr<platform::db::Recordset> Frm_Creare_Firma::readRow() const {
    const core::SharedState& s = core::shared();
    return s.Common_Connection->query(
        QStringLiteral(
            "SELECT Cod_Fiscal, Nume_Firma, Adresa_Firma, Oras_Firma, Judet_Firma, CodPostal_Firma, "
            "Tara_Firma, Tel_Firma, Fax_Firma, Persoana_Contact, Reg_No_Firma, Bank_Firma, "
            "Accont_No_Firma, Email_Firma, Observatii, Firma_Cod_SIRUTA, Firma_Forma_Juridica, "
            "Firma_Forma_Juridica_Cod, Firma_Forma_Propr, Firma_Forma_Propr_Cod, "
            "Firma_Activitate_Principala, Firma_Cod_CAEN, Persoana_Intrastat, Nume_1, Functie_1, "
            "Nume_2, Functie_2, ValoareStatistica FROM Firme WHERE Cod_Fiscal = ?"),
        {s.Company_Fiscal_Code});
}

void Frm_Creare_Firma::onUnload() {
    // An edit not saved with OK is dropped with the row.
    if (binder_)
        binder_->setRecordset(nullptr);
    // Released after the binder has let go of it. The connections are null unless a create was
    // attempted, and resetting a null pointer does nothing.
    row_.reset();
    common_.reset();
    master_.reset();
}

void Frm_Creare_Firma::onHandlerError(const ErrorInfo& error) {
    dialogs::msgBox(QStringLiteral("Eroare: ") + QString::number(error.number) + QStringLiteral("\r\n") +
                    error.description);
}

// Proposes a database name from the fiscal code, but only in create mode and while the name box is
// blank, so a name already there is kept.
void Frm_Creare_Firma::onFiscalCodeLeft() {
    if (!createMode_ || core::Is_Blank(box("Firma_CF")->text()) || !core::Is_Blank(NumeBazaDeDate->text()))
        return;
    NumeBazaDeDate->setText(defaultDatabaseName(box("Firma_CF")->text()));
    // Derived from the box rather than from the proposed name, because the box may have cut the
    // name to its limit.
    FisierBazaDeDate->setText(dataFileName(NumeBazaDeDate->text()));
}

// The cleaned name goes back into the box first, so the file name is built from the same text that
// onCreate will use.
void Frm_Creare_Firma::onDatabaseNameLeft() {
    NumeBazaDeDate->setText(cleanDatabaseName(NumeBazaDeDate->text()));
    FisierBazaDeDate->setText(dataFileName(NumeBazaDeDate->text()));
}

// Checks the input, opens the connections, lets createCompany do the work, then stores the picture
// and closes. Until the company is created, each way out leaves the window open with what was
// typed.
void Frm_Creare_Firma::onCreate() {
    // The name that reaches the server is the cleaned one, whichever way the box was left.
    onDatabaseNameLeft();
    // The results are stored before they are combined: a direct || would stop at the first blank
    // field and leave the others unchecked.
    const bool databaseBlank =
        core::Is_Blank(NumeBazaDeDate->text(), QStringLiteral("Nume Baza De Date"), true);
    const bool nameBlank = core::Is_Blank(box("Firma_Nume")->text(), QStringLiteral("Nume Firma"), true);
    const bool codeBlank = core::Is_Blank(box("Firma_CF")->text(), QStringLiteral("Cod Fiscal"), true);
    if (databaseBlank || nameBlank || codeBlank)
        return;
    // With Windows security the server takes the Windows account, so name and password may stay
    // blank.
    if (!UseWinNT->isChecked()) {
        const bool passwordBlank = core::Is_Blank(Txt_Sa_Pass->text(), QStringLiteral("Parola sa"), true);
        const bool userBlank = core::Is_Blank(Txt_SA->text(), QStringLiteral("Nume sa"), true);
        if (passwordBlank || userBlank)
            return;
    }

    const core::SharedState& s = core::shared();
    const bool osAccount = UseWinNT->isChecked();
    // Used twice: for the window's own master connection and for the Server object that
    // createCompany works through.
    const auto masterAccess = serverDescriptor(s.Server_Name, QLatin1String(platform::db::MasterDatabase),
                                               osAccount, Txt_SA->text(), Txt_Sa_Pass->text());
    // A refused or failed attempt leaves its connections here, and OK may be pressed again with
    // another login.
    common_.reset();
    master_.reset();
    master_ = std::make_unique<Connection>(openMaster(masterAccess));
    common_ = std::make_unique<Connection>();
    // This connection uses the login typed in this window; s.Common_Connection is the one the
    // program already had. createCompany needs both.
    common_->open(serverDescriptor(s.Server_Name, QLatin1String(InstalledCommonDatabase), osAccount,
                                   Txt_SA->text(), Txt_Sa_Pass->text()));
    if (!s.Common_Connection)
        throw Error(3704, QStringLiteral("Legatura cu baza de date comuna nu este deschisa."));

    NewCompany company;
    // The texts are taken as they stand on the screen, each with its control name, since no row is
    // bound in create mode.
    for (const CompanyBox& b : companyBoxes())
        company.boxes.append({QLatin1String(b.control), box(b.control)->text()});
    company.statisticalValue = Check_ValStatistica->isChecked() ? 1 : 0;
    company.databaseName = NumeBazaDeDate->text();
    const QString fiscalCode = box("Firma_CF")->text();
    server::Server server(masterAccess);
    // A fiscal code or database name already in use comes back as an outcome, not as an Error. The
    // user is told which one it was and can correct it, as the window stays open.
    switch (createCompany(server, *common_, *s.Common_Connection, company)) {
    case CreateOutcome::FiscalCodeTaken:
        dialogs::msgBox(QStringLiteral("Exista deja firma cu codul fiscal : ") + fiscalCode,
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
        return;
    case CreateOutcome::DatabaseTaken:
        dialogs::msgBox(QStringLiteral("Exista baza de date cu numele : ") + company.databaseName,
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
        return;
    case CreateOutcome::Created:
        break;
    }
    // Reached only once the company exists. Without a chosen picture there is no file, and the
    // step is skipped.
    if (core::File_Exists(FileName->text()))
        core::Save_Letterhead(fiscalCode, FileName->text());
    dialogs::msgBox(QStringLiteral("FIRMA A FOST CREATA"), dialogs::Buttons::Ok, dialogs::Icon::Information,
                    QStringLiteral("MESAJ"));
    registry().unload(this);
}

// Without a bound row there is nothing to save, so the click does nothing.
void Frm_Creare_Firma::onSave() {
    if (!row_)
        return;
    // A refused save is reported (onHandlerError) and the window stays with the user's edits.
    saveRow();
    core::SharedState& s = core::shared();
    // A copy, because copyCompanyRow writes into the same shared state below.
    const QString fiscalCode = s.Company_Fiscal_Code;
    // Read after saveRow, which may have put a new recordset in row_. The rest of the program then
    // sees the saved data without a new login.
    copyCompanyRow(*row_, s);
    // The edit can't change the key, so the shared code stays what it was before the copy.
    s.Company_Fiscal_Code = fiscalCode;
    if (core::File_Exists(FileName->text()))
        core::Save_Letterhead(fiscalCode, FileName->text());
    dialogs::msgBox(QStringLiteral("Actualizare Terminata"), dialogs::Buttons::Ok,
                    dialogs::Icon::Information);
    registry().unload(this);
}

// An updatable row already holds the edits through the binder and needs just update(). Otherwise
// an UPDATE statement is built from the boxes.
void Frm_Creare_Firma::saveRow() {
    if (row_->isUpdatable()) {
        row_->update();
        return;
    }
    // A connection that may only read takes no edit into the row: the boxes are written as they stand,
    // so that the engine's own refusal is what the user sees. Should the write go through, the row is read
    // again with what it wrote.
    const auto& common = core::shared().Common_Connection;
    // The two lists grow in step, because the question marks are matched by position. The text
    // ends in "ValoareStatistica = ? WHERE Cod_Fiscal = ?", so the check box and the key are the
    // last two values, in that order.
    QStringList sets;
    QVariantList values;
    for (const CompanyBox& b : companyBoxes()) {
        // The key is not written; it serves only in the WHERE clause.
        if (qstrcmp(b.control, "Firma_CF") == 0)
            continue;
        sets << QLatin1String(b.column) + QStringLiteral(" = ?");
        values << box(b.control)->text();
    }
    sets << QStringLiteral("ValoareStatistica = ?");
    values << (Check_ValStatistica->isChecked() ? 1 : 0);
    values << core::shared().Company_Fiscal_Code;
    common->execute(QStringLiteral("UPDATE Firme SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE Cod_Fiscal = ?"),
                    values);
    // The old recordset still has the values from before the UPDATE, and onSave copies row_ into
    // the shared state next. The binder must follow to the new one.
    row_ = readRow();
    binder_->setRecordset(row_);
}

// Only notes the path and shows a preview; the picture is stored when OK succeeds.
void Frm_Creare_Firma::onChooseLogo() {
    dialogs::OpenFileRequest request;
    request.title = QStringLiteral("Open Image File....");
    request.vbFilter = QStringLiteral("Image Files (*.gif; *.bmp ; *.jpg)| *.gif;*.bmp;*.jpg");
    const std::optional<QString> chosen = dialogs::openFile(request);
    if (!chosen)
        return; // cancelled: the file chosen before stays
    // Unlike a cancelled dialog, an empty name also forgets the earlier choice, so OK then stores
    // no picture.
    if (chosen->isEmpty()) {
        dialogs::msgBox(QStringLiteral("Nume fisier invalid sau nu este tip imagine"), dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation, QStringLiteral("Eroare"));
        FileName->clear();
        return;
    }
    FileName->setText(*chosen);
    const QImage picture = QImageReader(*chosen).read();
    if (!picture.isNull())
        Logo->setPixmap(QPixmap::fromImage(picture));
}

} // namespace qo::login
