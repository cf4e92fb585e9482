/*
 * Reads a whole package from one source file, a set of header rows and a set of position rows, and
 * hands both to PackageTakeOver. One class serves export and purchase; Destination selects the
 * names, one of the default boxes and the seller data. Choosing a structure copies its fields into
 * ten hidden boxes, which then steer the file dialog and the reader. CmdCitesteTOT_Click opens the
 * two row sets and offers the take-over only when both have rows; CmdPreluareTOT_Click moves them
 * out and runs it. showTakeOver is the one switch for the controls that belong to a finished read.
 */
#include "import/packages/frm_preluare_tampon_tot.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/header_pick_lists.h"
#include "exports/new_invoice.h"
#include "import/buffer_read.h"
#include "import/preluare_fisiere.h"
#include "import/structure_list.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/status_label.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/readers/copy_path.h"
#include "platform/ui/colors.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace qo::import::packages {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
namespace ole = platform::ui::ole;
using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

const QString LogBreak = QStringLiteral("\r\n");
constexpr quint32 DarkBlue = ole::Navy;

MultiColumnCombo* lookupCombo(QWidget* parent, const char* name, int top) {
    auto* combo = new MultiColumnCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setOpenWhileTyping(true);
    look::place(combo, 2760, top, 1455, 315);
    return combo;
}

} // namespace

// destination_ is set before the body runs because buildControls and buildDefaultsGroup branch on
// it. The object name is the same constant that registerPackageForms registers the window under.
Frm_Preluare_Tampon_TOT::Frm_Preluare_Tampon_TOT(Destination destination) : destination_(destination) {
    const bool exporting = destination == Destination::Export;
    setObjectName(QLatin1String(exporting ? ExportName : PurchaseName));
    setWindowTitle(QLatin1String(exporting ? "EXPORT" : "IMPORT") +
                   QStringLiteral(" - Preluare Date Externe - Pachete Intregi (SAP, AS400, Navision, etc)"));
    buildControls();
}

Frm_Preluare_Tampon_TOT::~Frm_Preluare_Tampon_TOT() = default;

// Much of the window starts hidden: the sheet name waits for an EXCEL structure, the defaults,
// counts, log, message line and take-over button for a successful read, and CmdExit for a
// take-over that has run.
void Frm_Preluare_Tampon_TOT::buildControls() {
    look::place(this, 0, 0, 14025, 9120);
    look::place(look::label(this, "Label1", QStringLiteral("Mod preluare :"), true), 240, 360, 1335, 255);
    TDBSelectieModPreluare = new MultiColumnCombo(this);
    TDBSelectieModPreluare->setObjectName(QStringLiteral("TDBSelectieModPreluare"));
    look::place(TDBSelectieModPreluare, 1680, 360, 2295, 315);
    look::place(look::label(this, "Label2", QStringLiteral("Fisierul sursa :"), true), 240, 780, 1335, 255);
    Txt_Fisier = new QLineEdit(this);
    Txt_Fisier->setObjectName(QStringLiteral("Txt_Fisier"));
    look::place(Txt_Fisier, 1680, 780, 5895, 285);
    Cmd_Browse = new QPushButton(QStringLiteral(">>>"), this);
    Cmd_Browse->setObjectName(QStringLiteral("Cmd_Browse"));
    Cmd_Browse->setToolTip(QStringLiteral("Rasfoire Fisiere"));
    look::place(Cmd_Browse, 7620, 780, 615, 285);
    Label3 = look::label(this, "Label3", QStringLiteral("Sheet Name :"), true);
    look::place(Label3, 240, 1200, 1335, 255);
    Txt_Sheet = new QLineEdit(QStringLiteral("Sheet1"), this);
    Txt_Sheet->setObjectName(QStringLiteral("Txt_Sheet"));
    look::place(Txt_Sheet, 1680, 1200, 1935, 285);
    Label3->hide();
    Txt_Sheet->hide();

    LblAntet = look::label(this, "LblAntet", {}, true);
    look::place(LblAntet, 240, 1680, 6255, 285);
    LblContinut = look::label(this, "LblContinut", {}, true);
    look::place(LblContinut, 240, 2040, 6255, 285);
    for (QLabel* l : {LblAntet, LblContinut}) {
        look::setColors(l, ole::PaleYellow, DarkBlue);
        l->hide();
    }
    buildDefaultsGroup();

    Txt_Log = new QPlainTextEdit(this);
    Txt_Log->setObjectName(QStringLiteral("Txt_Log"));
    Txt_Log->setReadOnly(true);
    Txt_Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look::setColors(Txt_Log, ole::LightGrey, DarkBlue);
    look::place(Txt_Log, 6720, 1680, 7065, 5655);
    Txt_Log->hide();

    CmdCitesteTOT = new QPushButton(QStringLiteral("1. Citeste Pachet de Date"), this);
    CmdCitesteTOT->setObjectName(QStringLiteral("CmdCitesteTOT"));
    look::place(CmdCitesteTOT, 240, 7560, 3255, 495);
    CmdPreluareTOT = new QPushButton(QStringLiteral("2. Preluare Date"), this);
    CmdPreluareTOT->setObjectName(QStringLiteral("CmdPreluareTOT"));
    look::place(CmdPreluareTOT, 3720, 7560, 3255, 495);
    CmdPreluareTOT->hide();
    CmdExit = new QPushButton(QStringLiteral("3. Inchide fereastra"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    look::place(CmdExit, 7200, 7560, 3255, 495);
    CmdExit->hide();
    for (QPushButton* b : {Cmd_Browse, CmdCitesteTOT, CmdPreluareTOT, CmdExit}) {
        look::setBold(b);
        look::setColors(b, ole::Yellow);
    }
    Lbl_Msg = new platform::forms::StatusLabel(this);
    Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
    look::setBold(Lbl_Msg);
    look::setColors(Lbl_Msg, ole::Blue, ole::White);
    look::place(Lbl_Msg, 240, 8280, 13545, 315);
    Lbl_Msg->hide();

    // Ten boxes hold the fields of the chosen structure and stay hidden; the handlers read them
    // through col. They are appended in order, so box i sits at index i - 1. The fifth is named
    // col5 with a small c, which matters to a lookup by name.
    for (int i = 1; i <= 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(i == 5 ? QStringLiteral("col5") : QStringLiteral("Col%1").arg(i));
        look::place(box, 8280, 240 * i, 1815, 285);
        box->hide();
        Cols.append(box);
    }
    declareControls({QStringLiteral("TDBSelectieModPreluare"), QStringLiteral("Txt_Fisier"),
                     QStringLiteral("Cmd_Browse"), QStringLiteral("Txt_Sheet"),
                     QStringLiteral("CmdCitesteTOT"), QStringLiteral("Combo_TipOperatiune"),
                     QStringLiteral("Combo_TipTranzactie"), QStringLiteral("Combo_ModTransport"),
                     QStringLiteral("CMB_CondLivrare"),
                     QLatin1String(destination_ == Destination::Export ? "CMB_ModCalcul" : "Combo_TaraExp"),
                     QStringLiteral("DEF_CodVamal"), QStringLiteral("DEF_UM"),
                     QStringLiteral("CmdPreluareTOT"), QStringLiteral("CmdExit"), QStringLiteral("Txt_Log")});
    setValidator(TDBSelectieModPreluare, [this](bool&) { TDBSelectieModPreluare_Validate(); });
    auto wire = [this](QPushButton* button, void (Frm_Preluare_Tampon_TOT::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            guarded([this, handler] { (this->*handler)(); },
                    [this](const ErrorInfo& e) { onHandlerError(e); });
        });
    };
    wire(Cmd_Browse, &Frm_Preluare_Tampon_TOT::Cmd_Browse_Click);
    wire(CmdCitesteTOT, &Frm_Preluare_Tampon_TOT::CmdCitesteTOT_Click);
    wire(CmdPreluareTOT, &Frm_Preluare_Tampon_TOT::CmdPreluareTOT_Click);
    connect(CmdExit, &QPushButton::clicked, this, [this] { platform::forms::registry().unload(this); });
}

// Labels and boxes line up by arithmetic: label i is at 960 + 480 * i, so the fifth row (i = 4) is
// at 2880, the top given to the box that depends on the destination. Just one of CMB_ModCalcul and
// Combo_TaraExp is created, and code that reads them has to test the pointer or the destination.
void Frm_Preluare_Tampon_TOT::buildDefaultsGroup() {
    const bool exporting = destination_ == Destination::Export;
    Frame1 = new QGroupBox(QStringLiteral("Valori Implicite "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    look::place(Frame1, 240, 2520, 6255, 4695);
    Frame1->hide();
    auto* title = look::label(
        Frame1, "LblTitlu",
        QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"), true);
    title->setWordWrap(true);
    look::place(title, 120, 300, 6015, 495);
    struct Row {
        const char* label;
        const char* caption;
    };
    const QList<Row> rows = {{"Label4", "Tip Operatiune"},
                             {"Label5", "Tip Tranzactie"},
                             {"Label6", "Mod transport"},
                             {"Label7", "Incoterms"},
                             {"Label8", exporting ? "Mod calcul valoare statistica" : "Tara Origine"},
                             {"Label9", "Cod Vamal"},
                             {"Label10", "UM"}};
    for (int i = 0; i < rows.size(); ++i)
        look::place(look::label(Frame1, rows[i].label, QLatin1String(rows[i].caption)), 120, 960 + 480 * i,
                    2535, 255);
    Combo_TipOperatiune = lookupCombo(Frame1, "Combo_TipOperatiune", 960);
    Combo_TipTranzactie = lookupCombo(Frame1, "Combo_TipTranzactie", 1440);
    Combo_ModTransport = lookupCombo(Frame1, "Combo_ModTransport", 1920);
    CMB_CondLivrare = lookupCombo(Frame1, "CMB_CondLivrare", 2400);
    if (exporting)
        CMB_ModCalcul = lookupCombo(Frame1, "CMB_ModCalcul", 2880);
    else
        Combo_TaraExp = lookupCombo(Frame1, "Combo_TaraExp", 2880);
    DEF_CodVamal = new QLineEdit(QStringLiteral("00000000"), Frame1);
    DEF_CodVamal->setObjectName(QStringLiteral("DEF_CodVamal"));
    DEF_CodVamal->setMaxLength(11);
    look::place(DEF_CodVamal, 2760, 3360, 1455, 285);
    DEF_UM = new QLineEdit(QStringLiteral("BUC"), Frame1);
    DEF_UM->setObjectName(QStringLiteral("DEF_UM"));
    DEF_UM->setMaxLength(3);
    look::place(DEF_UM, 2760, 3840, 1455, 285);
}

// Each entry joins a combo's object name with its query and its columns. The finder at the end
// looks for the names among the children of Frame1, so a combo created elsewhere is not found, and
// the entry for the fifth box is chosen to fit the one that exists.
void Frm_Preluare_Tampon_TOT::Load_Lookup_Combos() {
    using documents::HeaderPickList;
    std::vector<HeaderPickList> lists;
    if (destination_ == Destination::Export)
        lists.push_back({{"CMB_ModCalcul"},
                         QStringLiteral("SELECT * FROM Mod_Calcul"),
                         false,
                         {{"Cod", 1000}, {"Descriere", 4500}},
                         6000});
    else
        lists.push_back({{"Combo_TaraExp"},
                         QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
                         false,
                         documents::CodeAndName});
    lists.push_back({{"Combo_TipOperatiune"},
                     QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY COD_OP"),
                     false,
                     {{"Cod", 1000},
                      {"Denumire", 3500},
                      {"INTRASTAT", 1000},
                      {"UE_RAPORT", 1000},
                      {"NON Transfer", 1000}},
                     5000});
    // The two codes are joined into a single value: 1 and 1 give 1.1, the form onLoad sets as the
    // default.
    lists.push_back({{"Combo_TipTranzactie"},
                     QStringLiteral("SELECT TR1_COD || '.' || TR2_COD AS ") +
                         platform::db::Dialect::quoted(QStringLiteral("COD_Tranz")) +
                         QStringLiteral(", TR_DESC FROM Tranzactii ORDER BY TR1_COD, TR2_COD"),
                     false,
                     documents::CodeAndName});
    lists.push_back(
        {{"Combo_ModTransport"},
         QStringLiteral("SELECT COD_MOD_TRANS, DESC_MOD_TRANS FROM MOD_TRANS ORDER BY COD_MOD_TRANS"),
         false,
         documents::CodeAndName});
    lists.push_back(
        {{"CMB_CondLivrare"},
         QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"),
         false,
         documents::CodeAndName});
    documents::Fill_Header_Pick_Lists(
        lists, [this](const char* name) { return Frame1->findChild<MultiColumnCombo*>(QLatin1String(name)); },
        nullptr);
}

// The lists are loaded before the defaults are written, so that filling a combo cannot wipe its
// default. Without a common connection the lookup combos are not filled, but the default texts are
// still set.
void Frm_Preluare_Tampon_TOT::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    const core::SharedState& s = core::shared();
    Structure_List = Open_Structure_List();
    Set_Up_Structure_Combo(*TDBSelectieModPreluare, Structure_List);
    if (s.Common_Connection)
        Load_Lookup_Combos();
    const bool exporting = destination_ == Destination::Export;
    Combo_TipOperatiune->setText(QStringLiteral("UE"));
    CMB_CondLivrare->setText(QLatin1String(exporting ? "EXW" : "CIP"));
    if (exporting)
        CMB_ModCalcul->setText(QStringLiteral("1"));
    else
        Combo_TaraExp->setText(QStringLiteral("DE"));
    Combo_ModTransport->setText(QStringLiteral("3"));
    Combo_TipTranzactie->setText(QStringLiteral("1.1"));
}

void Frm_Preluare_Tampon_TOT::onUnload() {
    // The targets of a take-over live inside it; what stays open here are the row sets and the lists.
    Package_Header_Rows.reset();
    Package_Detail_Rows.reset();
    TDBSelectieModPreluare->setList(nullptr);
    Structure_List.reset();
    // The buffer lives in the shared state, not in this window, so this reset is seen by
    // everything that reads core::shared().
    core::shared().Import_Buffer.reset();
}

// Numbers run from 1 to 10 as in the box names; col(3) reads Cols.at(2). Other numbers are out of
// range.
QString Frm_Preluare_Tampon_TOT::col(int index) const {
    return Cols.at(index - 1)->text();
}

// Copies the chosen structure into the hidden boxes, from which the rest of the window reads: 2 is
// the kind, 3 a proposed file, 4 a proposed sheet, 6 the text layout, and 7 and 10 go into the
// file dialog's filter. Proposals fill blank boxes only, so a path already entered outlives a
// change of structure.
void Frm_Preluare_Tampon_TOT::TDBSelectieModPreluare_Validate() {
    for (int i = 1; i <= 10; ++i)
        Cols.at(i - 1)->setText(
            core::Value_Or_Default(TDBSelectieModPreluare->column(i), QString()).toString());
    if (core::Is_Blank(Txt_Fisier->text()))
        Txt_Fisier->setText(col(3));
    // The comparison is exact, so the stored kind must be EXCEL in capitals. Any other kind also
    // empties the sheet name, and a later EXCEL structure then takes its own from col(4).
    if (col(2) != QLatin1String("EXCEL")) {
        Label3->hide();
        Txt_Sheet->hide();
        Txt_Sheet->clear();
        return;
    }
    Label3->show();
    Txt_Sheet->show();
    if (core::Is_Blank(Txt_Sheet->text()))
        Txt_Sheet->setText(col(4));
}

void Frm_Preluare_Tampon_TOT::Cmd_Browse_Click() {
    goOn([this] {
        dialogs::OpenFileRequest request;
        request.vbFilter =
            buffer::fileDialogFilter(col(2), col(10), core::Is_Blank(col(7)) ? QString() : col(7));
        request.filterIndex = 2;
        if (!core::Is_Blank(Txt_Fisier->text()))
            request.initialPath = Txt_Fisier->text();
        // A cancelled dialog changes nothing. A new file hides the take-over controls, since rows
        // still held came from an earlier read; the rows themselves stay until the next read.
        if (const auto chosen = dialogs::openFile(request)) {
            Txt_Fisier->setText(*chosen);
            showTakeOver(false);
        }
    });
}

// Replaces the whole log, so a caller that wants to add passes log_ plus its text. The copy made
// by QString(text) is what replace changes, as it works in place. Scrolling to the maximum keeps
// the newest line in view, and repaint draws at once instead of waiting for the event loop.
void Frm_Preluare_Tampon_TOT::setLog(const QString& text) {
    log_ = text;
    Txt_Log->setPlainText(QString(text).replace(LogBreak, QStringLiteral("\n")));
    Txt_Log->verticalScrollBar()->setValue(Txt_Log->verticalScrollBar()->maximum());
    Txt_Log->repaint();
}

// CmdExit is not in the list, because it appears only after a take-over. Txt_Log is, so a failed
// read has to show the log again after this has hidden it.
void Frm_Preluare_Tampon_TOT::showTakeOver(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Frame1, CmdPreluareTOT, Lbl_Msg, Txt_Log, LblAntet, LblContinut})
        w->setVisible(on);
}

// Drops the rows and their counts together and withdraws the offer, so nothing of an earlier read
// can be taken over after a failed one.
void Frm_Preluare_Tampon_TOT::discardRows() {
    Package_Header_Rows.reset();
    Package_Detail_Rows.reset();
    Package_Header_Count = 0;
    Package_Detail_Count = 0;
    showTakeOver(false);
}

// A missing file stops before anything is changed, and the rows of an earlier read stay. Past that
// point each outcome replaces or discards them.
void Frm_Preluare_Tampon_TOT::CmdCitesteTOT_Click() {
    const QString file = Txt_Fisier->text();
    if (!core::File_Exists(file)) {
        dialogs::msgBox(QStringLiteral("Nu exista fisierul: ") + file, dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, QStringLiteral("Mesaj"));
        return;
    }
    const QString structure = TDBSelectieModPreluare->text();
    const QString kind = col(2);
    const QString layout = col(6);
    // Three forms can be read: TEXT with DELIMITATA, TEXT with FIXA, and EXCEL whatever its
    // layout. TEXT with any other layout falls into the branch below and is reported in the log.
    const bool delimited = kind == QLatin1String("TEXT") && layout == QLatin1String("DELIMITATA");
    const bool fixed = kind == QLatin1String("TEXT") && layout == QLatin1String("FIXA");
    const bool excel = kind == QLatin1String("EXCEL");
    if (!delimited && !fixed && !excel) {
        // A structure this window cannot read: nothing of an earlier read stays on offer.
        discardRows();
        Txt_Log->show();
        setLog(log_ + QStringLiteral("Structura \"") + structure +
               QStringLiteral("\" nu poate fi citita aici (tip fisier \"") + kind +
               QStringLiteral("\", structura \"") + layout + QStringLiteral("\")") + LogBreak);
        return;
    }
    // Both sets are opened into locals, and the members change only once both are there. If the
    // details fail after the header has opened, no half package is left behind.
    std::shared_ptr<platform::db::Recordset> header, detail;
    try {
        if (delimited) {
            // The delimited file is prepared first, and the rows are then opened from the copy
            // whose path is derived from the source, not from the source itself.
            Prepare_Delimited_Text(file, structure);
            const QString copy = platform::readers::normalisedCopyPath(file);
            header = Open_Text_Header_Rows(copy, {}, structure);
            detail = Open_Text_Detail_Rows(copy, {}, structure);
        } else if (fixed) {
            // The schema is written before the opens that depend on it; here the source file
            // itself is read.
            Write_Fixed_Schema_Ini(file, structure);
            header = Open_Text_Header_Rows(file, {}, structure);
            detail = Open_Text_Detail_Rows(file, {}, structure);
        } else {
            header = Open_Excel_Header_Rows(file, Txt_Sheet->text(), {}, structure);
            detail = Open_Excel_Detail_Rows(file, Txt_Sheet->text(), {}, structure);
        }
    } catch (const Error& e) {
        // A failed read leaves no rows of it or of an earlier read on offer.
        discardRows();
        dialogs::msgBox(QStringLiteral("EROARE Citire date"), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        Txt_Log->show();
        setLog(log_ + QStringLiteral("EROARE ") + QString::number(e.number()) + LogBreak + e.description() +
               LogBreak + e.source());
        return;
    }
    Package_Header_Rows = std::move(header);
    Package_Detail_Rows = std::move(detail);
    Package_Header_Count = int(Package_Header_Rows->recordCount());
    Package_Detail_Count = int(Package_Detail_Rows->recordCount());
    LblAntet->setText(QStringLiteral("Antet (Numar de facturi) ce au fost citite : ") +
                      QString::number(Package_Header_Count));
    LblContinut->setText(QStringLiteral("Continut (Numar de pozitii) ce au fost citite : ") +
                         QString::number(Package_Detail_Count));
    // Both sets need at least one row. With 12 header rows and no positions the offer and the
    // counts stay hidden, as the two labels are among the controls showTakeOver switches.
    const bool ready = Package_Header_Count >= 1 && Package_Detail_Count >= 1;
    showTakeOver(ready);
    if (ready)
        CmdPreluareTOT->setFocus();
}

void Frm_Preluare_Tampon_TOT::CmdPreluareTOT_Click() {
    // The rows of a read serve one take-over; a further click before a new read does nothing.
    if (!Package_Header_Rows || !Package_Detail_Rows)
        return;
    core::SharedState& s = core::shared();
    PackageDefaults defaults;
    defaults.tipOperatiune = Combo_TipOperatiune->text();
    defaults.tipTranzactie = Combo_TipTranzactie->text();
    defaults.modTransport = Combo_ModTransport->text();
    defaults.condLivrare = CMB_CondLivrare->text();
    // Only one of the two boxes exists for a destination; the field of the other keeps what
    // PackageDefaults starts with.
    if (CMB_ModCalcul)
        defaults.modCalcul = CMB_ModCalcul->text();
    if (Combo_TaraExp)
        defaults.taraOrigine = Combo_TaraExp->text();
    defaults.codVamal = DEF_CodVamal->text();
    defaults.um = DEF_UM->text();
    SellerValues seller;
    if (destination_ == Destination::Export)
        seller = {exports::Seller_Block(s, exports::SellerForm::Full), s.Company_Fiscal_Code};
    PackageTakeOver takeOver(*s.Company_Connection, destination_, defaults, seller);
    takeOver.setProgress([this](const QString& text) { Lbl_Msg->setText(text); });
    // Moving the pointers out empties the members before the run starts. That is what makes a
    // second click return at the top, and it holds even if run throws. The locals release the row
    // sets when the handler ends.
    auto header = std::move(Package_Header_Rows);
    auto detail = std::move(Package_Detail_Rows);
    const TakeOverResult result = takeOver.run(*header, *detail);
    setLog(result.log);
    // CmdExit appears whether or not the package was stored; the rows are used up in both cases,
    // and another try needs a new read.
    CmdExit->show();
    if (result.stored)
        dialogs::msgBox(QStringLiteral("PRELUARE TERMINATA"), dialogs::Buttons::Ok, dialogs::Icon::None);
    else
        dialogs::msgBox(QStringLiteral("PRELUAREA NU S-A FACUT: nimic din pachet nu a fost salvat"),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
    CmdExit->setFocus();
}

// One class is registered under two names, and its constructor takes an argument, so factories are
// used in place of registerForm. Each name must go with its own destination, because the
// constructor derives the object name from the destination.
void registerPackageForms() {
    auto& reg = platform::forms::registry();
    reg.registerFactory(QLatin1String(Frm_Preluare_Tampon_TOT::ExportName),
                        [] { return new Frm_Preluare_Tampon_TOT(Destination::Export); });
    reg.registerFactory(QLatin1String(Frm_Preluare_Tampon_TOT::PurchaseName),
                        [] { return new Frm_Preluare_Tampon_TOT(Destination::Purchase); });
}

} // namespace qo::import::packages
