/*
 * One table of control descriptions drives an entry window: it gives the widgets, their places,
 * the focus order, the mandatory check and the values handed on. Opening fills the pick lists,
 * empties the combos, sets the seller and then lays the remembered values over them, so that order
 * matters. Leaving certain controls fills others: a partner gives its address, VAT ID and country,
 * while currency and date give the rate. The take-over button writes the values file, stops at the
 * first blank mandatory control, and otherwise passes a snapshot of the controls and the shared
 * document filter to the take-over.
 */
#include "import/buffered/frm_factura_export_tampon.h"

#include "core/control_values_file.h"
#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/exchange_rate.h"
#include "documents/header_pick_lists.h"
#include "exports/export_header.h"
#include "exports/export_header_events.h"
#include "exports/new_invoice.h"
#include "import/buffered/export_takeover.h"
#include "import/buffered/takeover_command.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/forms/status_label.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/multi_column_combo.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace qo::import::buffered {

namespace look = platform::forms::look;
using platform::grid::MultiColumnCombo;

namespace {

// The kind picks the widget class in build(): a one-line edit, a multi-line edit, a combo or a
// check box. It also decides how input() reads the value and exempts check boxes from the blank
// test.
enum class ExportKind { Text, Lines, Combo, Check };

// One row per data control. The two buttons have no row, and controlOrder() relies on that to keep
// them out of the values file.
struct ExportControl {
    const char* name;
    ExportKind kind;
    const char* label; // "" for none
    // An empty tag is not set on the widget at all. Combo_OP_Conta carries "0", which is set as a
    // tag but counts as optional, because the checks compare with "1".
    const char* tag;   // "1" mandatory
    // build() uses page + 1 as an index into its six slot counters, so a value outside -1 to 4
    // would run past that array.
    int page;          // 0 to 4; -1 below the pages
    // Independent of the placing order: CMB_ModCalcul is placed ninth on its page but has number
    // 85, so it gets the focus after the controls numbered 1 to 44.
    int tab;           // focus order
};

// By page, in the order they are placed.
const ExportControl ExportControls[] = {
    {"CHK_Incasare", ExportKind::Check, "<--- Se incaseaza", "1", 0, 1},
    {"TXT_DocumentNumar", ExportKind::Text, "Document Nr.", "1", 0, 2},
    {"TXT_DocumentData", ExportKind::Text, "Document Data", "1", 0, 3},
    {"TXT_Data_Livrarii", ExportKind::Text, "Data Livrarii", "1", 0, 4},
    {"Combo_TipOperatiune", ExportKind::Combo, "Tip Operatiune", "1", 0, 5},
    {"Combo_TipTranzactie", ExportKind::Combo, "Tip Tranzactie", "1", 0, 6},
    {"CMB_Moneda", ExportKind::Combo, "Moneda:", "1", 0, 7},
    {"TXT_Curs", ExportKind::Text, "Curs :", "1", 0, 8},
    {"CMB_ModCalcul", ExportKind::Combo, "Mod calcul valoare statistica", "1", 0, 85},
    {"TXT_InfoComanda", ExportKind::Lines, "Informatii Comanda", "", 0, 9},
    {"TXT_DVNumar", ExportKind::Text, "DVE Nr :", "", 0, 10},
    {"TXT_DVData", ExportKind::Text, "DVE Data :", "", 0, 11},
    {"TXT_Nume", ExportKind::Text, "Nume :", "", 0, 12},
    {"TXT_Functie", ExportKind::Text, "Functie :", "", 0, 13},
    {"TXT_Vanzator", ExportKind::Lines, "  Expeditor /  Vanzator", "1", 1, 14},
    {"TXT_CF", ExportKind::Text, "VAT ID", "1", 1, 15},
    {"CMB_CodCumparator", ExportKind::Combo, " Cumparator", "", 1, 16},
    {"TXT_Cumparator", ExportKind::Lines, "", "1", 1, 17},
    {"TXT_VAT_Cumparator", ExportKind::Text, "VAT ID", "1", 1, 18},
    {"Combo_TaraCumparator", ExportKind::Combo, "Tara Cumparator", "1", 1, 19},
    {"CMB_CodDestinatar", ExportKind::Combo, " Destinatar", "", 1, 20},
    {"TXT_Destinatar", ExportKind::Lines, "", "1", 1, 21},
    {"TXT_VAT_Destinatar", ExportKind::Text, "VAT ID", "1", 1, 22},
    {"Combo_TaraDestinatar", ExportKind::Combo, "Tara Destinatar", "1", 1, 23},
    {"Combo_ModTransport", ExportKind::Combo, "Mod transport", "1", 2, 24},
    {"CMB_CondLivrare", ExportKind::Combo, "Incoterms", "1", 2, 25},
    {"TXT_CondLivrareLoc", ExportKind::Text, "", "", 2, 26},
    {"TXT_DocTransport", ExportKind::Text, "Nr Doc Transp", "", 2, 27},
    {"TXT_AutoNr", ExportKind::Text, "AUTO:", "", 2, 28},
    {"TXT_InfoTransport", ExportKind::Lines, "Alte informatii referitoare la transport", "", 2, 29},
    {"TXT_InfoAmbalare", ExportKind::Lines, "Mod de ambalare", "", 2, 30},
    {"TXT_TermenPlataZile", ExportKind::Text, "Termen Plata Zile", "", 3, 31},
    {"TXT_InfoPlata", ExportKind::Text, "", "", 3, 32},
    {"Scutit_TVA", ExportKind::Check, "Scutit TVA", "", 3, 33},
    {"TXT_Scutit_TVA_Explicatie", ExportKind::Lines, "", "", 3, 34},
    {"TXT_ProcTVA", ExportKind::Text, "Procent TVA", "1", 3, 35},
    {"Check_OpTriunghiulara", ExportKind::Check, "Operatiune Triunghiulara", "", 3, 86},
    {"Combo_OP_Conta", ExportKind::Combo, "Op Contabila", "0", 3, 95},
    {"TXT_DescSuma_1", ExportKind::Text, "SUME care se adauga - MOTIV", "", 3, 36},
    {"TXT_Suma_1", ExportKind::Text, "SUMA", "", 3, 37},
    {"Scutit_TVA_1", ExportKind::Check, "Scutit TVA", "", 3, 89},
    {"TXT_DescSuma_2", ExportKind::Text, "", "", 3, 38},
    {"TXT_Suma_2", ExportKind::Text, "", "", 3, 39},
    {"Scutit_TVA_2", ExportKind::Check, "", "", 3, 90},
    {"TXT_DescSuma_3", ExportKind::Text, "", "", 3, 40},
    {"TXT_Suma_3", ExportKind::Text, "", "", 3, 41},
    {"Scutit_TVA_3", ExportKind::Check, "", "", 3, 91},
    {"TXT_DescSuma_4", ExportKind::Text, "SUME care se scad - MOTIV", "", 3, 42},
    {"TXT_Suma_4", ExportKind::Text, "SUMA (cu minus)", "", 3, 43},
    {"Scutit_TVA_4", ExportKind::Check, "", "", 3, 92},
    {"TXT_AlteComentarii", ExportKind::Lines, "Alte comentarii / explicatii", "", 4, 44},
    {"TXT_TextStandard", ExportKind::Lines, "Text Standard Factura", "", 4, 93},
    {"DEF_UM", ExportKind::Text, "UM", "", -1, 100},
    {"DEF_CodVamal", ExportKind::Text, "Cod Vamal", "", -1, 101},
};

// The mandatory controls in the order the take-over checks them.
const char* const Tagged[] = {"CMB_ModCalcul",        "TXT_Curs",
                              "TXT_Data_Livrarii",    "CHK_Incasare",
                              "TXT_DocumentNumar",    "TXT_DocumentData",
                              "CMB_Moneda",           "Combo_TipTranzactie",
                              "Combo_TipOperatiune",  "TXT_ProcTVA",
                              "CMB_CondLivrare",      "Combo_ModTransport",
                              "TXT_Cumparator",       "TXT_VAT_Cumparator",
                              "TXT_Destinatar",       "TXT_VAT_Destinatar",
                              "TXT_Vanzator",         "TXT_CF",
                              "Combo_TaraCumparator", "Combo_TaraDestinatar"};

// These boxes get both behaviours, select-all on focus and Enter moving on. TXT_InfoComanda is the
// one multi-line box among them; the other multi-line boxes are left out, so Enter is not turned
// into Tab there.
const QStringList EnterBoxes = {
    "TXT_VAT_Cumparator",  "TXT_VAT_Destinatar", "TXT_CF",           "TXT_ProcTVA",
    "TXT_TermenPlataZile", "TXT_InfoPlata",      "TXT_DescSuma_1",   "TXT_DescSuma_2",
    "TXT_DescSuma_3",      "TXT_DescSuma_4",     "TXT_Suma_1",       "TXT_Suma_2",
    "TXT_Suma_3",          "TXT_Suma_4",         "TXT_InfoComanda",  "TXT_Curs",
    "TXT_Data_Livrarii",   "TXT_DocumentNumar",  "TXT_DocumentData", "TXT_DVNumar",
    "TXT_DVData",          "TXT_Functie",        "TXT_Nume",         "TXT_CondLivrareLoc",
    "TXT_DocTransport",    "TXT_AutoNr"};
// CMB_ModCalcul and Combo_OP_Conta are not in this list, so Enter is not made to move on from
// them.
const QStringList EnterCombos = {"CMB_CodCumparator",    "CMB_CodDestinatar", "Combo_TaraCumparator",
                                 "Combo_TaraDestinatar", "CMB_Moneda",        "Combo_TipTranzactie",
                                 "Combo_TipOperatiune",  "CMB_CondLivrare",   "Combo_ModTransport"};

// The position here is the page number used in the control table, so the entries cannot be
// reordered without renumbering the controls.
const struct {
    const char* caption;
    const char* tip;
} Pages[] = {{"General", "Informatii Generale"},
             {"Cumparator", "Vanzator, Cumparator, Destinatar"},
             {"Transport", "Mod Transport, Cond. Livrare, Ambalare"},
             {"Financiar", "Termen plata, TVA, Alte Sume"},
             {"Altele", "Alte informatii"}};

// A linear search that ignores case. The result points into the static table and stays valid for
// the whole run.
const ExportControl* exportDesignOf(const QString& name) {
    for (const ExportControl& c : ExportControls)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    // The buttons end here, as they have no row; callers must test for null before reading the tag
    // or the kind.
    return nullptr;
}

// Writing and reading share these rules, so the two break settings have to change together: a
// multi-line address stored with bars must come back with its line breaks.
core::ControlValuesRules exportValuesRules() {
    core::ControlValuesRules rules;
    rules.writeBreaksAsBars = true;
    rules.readBarsAsBreaks = true;
    rules.blankCheckState = 1;
    return rules;
}

// The window's lists: the export editor's, with the partner list in this window's eleven columns.
std::vector<documents::HeaderPickList> pickLists() {
    // The column order of the replaced query is a contract with partnerLeft(), which takes the VAT
    // ID from the last column but one and the country code from the last. The same query goes to
    // each list marked as being on the company database.
    auto lists = exports::Export_Header_Pick_Lists();
    for (auto& list : lists)
        if (list.onCompany)
            list.sql =
                QStringLiteral("SELECT Cod_Partener, Nume_Partener, Adresa_Partener, Cod_Postal_Partener, "
                               "Oras_Partener, Tara_Partener, Tel_Partener, Fax_Partener, "
                               "Persoana_Contact, VAT_No, Cod_Tara_Partener FROM Furnizori "
                               "ORDER BY Cod_Partener");
    return lists;
}

} // namespace

// The constructor makes the widgets and their wiring only; lists, seller and remembered values
// wait for onLoad().
Frm_Factura_Export_Tampon::Frm_Factura_Export_Tampon(QWidget* parent) : Form(parent) {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("PRELUARE DATE EXTERNE // Facturi Export"));
    build();
}

// Widgets come first, then the declaration of their names, then the settings and handlers that
// look controls up by name. Moving the last part ahead of declareControls() would make those
// look-ups run before the controls are declared.
void Frm_Factura_Export_Tampon::build() {
    look::setColors(this, 0xFFFFFF);
    resize(look::pixels(12105, 6600));
    TabStrip1 = new platform::forms::TabPages(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    look::place(TabStrip1, 120, 120, 11655, 3855);
    QWidget* frames[5];
    // The frames are created without a parent and handed to the tab pages; the controls placed
    // later take them as parents.
    for (int i = 0; i < 5; ++i) {
        frames[i] = new QWidget;
        frames[i]->setObjectName(QStringLiteral("Frame%1").arg(i));
        TabStrip1->addPage(QLatin1String(Pages[i].caption), frames[i]);
        TabStrip1->tabBar()->setTabToolTip(i, QLatin1String(Pages[i].tip));
    }
    // Counts the controls placed so far, per area: slot[0] serves those below the pages, slot[1]
    // to slot[5] serve pages 0 to 4.
    int slot[6] = {};
    for (const ExportControl& c : ExportControls) {
        QWidget* parent = c.page < 0 ? static_cast<QWidget*>(this) : frames[c.page];
        QWidget* w = nullptr;
        switch (c.kind) {
        case ExportKind::Text:
            w = new QLineEdit(parent);
            break;
        case ExportKind::Lines: {
            auto* box = new QPlainTextEdit(parent);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w = box;
            break;
        }
        // The box gets no text of its own here; its caption is a separate label on the left,
        // except for CHK_Incasare.
        case ExportKind::Check:
            w = new QCheckBox(parent);
            break;
        // Free typing means the text may match no row of the list, which is why partnerLeft()
        // tests the current row before it reads columns.
        case ExportKind::Combo: {
            auto* m = new MultiColumnCombo(parent);
            m->setTypingAllowed(true);
            m->setOpenWhileTyping(true);
            w = m;
            break;
        }
        }
        // The name is the key for everything that follows: look-ups, the focus order, the design
        // search and the entries made by input().
        w->setObjectName(QLatin1String(c.name));
        if (c.tag[0])
            platform::forms::setTag(w, QLatin1String(c.tag));
        // Two columns of ten rows on a page; the defaults one under the other below the pages.
        const int n = slot[c.page + 1]++;
        // TXT_DVNumar is the eleventh control of page 0, so n is 10, giving column 1 and row 0.
        // The fullest page, Financiar, has 19 controls; a twenty-first would open a third column
        // that starts at 11640, at the right edge of the strip.
        const int column = c.page < 0 ? 0 : n / 10, row = c.page < 0 ? n : n % 10;
        // For that same control left is 120 + 5760 = 5880 and top is 60, and the widget itself
        // stands at 8840, past its label. DEF_CodVamal, second below the pages, gets 4440 + 360 =
        // 4800.
        const int left = 120 + column * 5760, top = c.page < 0 ? 4440 + row * 360 : 60 + row * 320;
        look::place(w, left + 2960, top, c.kind == ExportKind::Check ? 255 : 2500, 300);
        // This check box shows its caption as its own text, so it is placed a second time at full
        // width and gets no separate label.
        if (QLatin1String(c.name) == QLatin1String("CHK_Incasare")) {
            auto* box = static_cast<QCheckBox*>(w);
            box->setText(QLatin1String(c.label));
            look::setBold(box);
            look::setTextColor(box, 0x000080);
            look::place(box, left + 2960, top, 2500, 300);
        } else if (*c.label) {
            QLabel* l = look::label(parent, "", QLatin1String(c.label), true);
            look::place(l, left, top, 2940, 300);
        }
    }
    for (const char* name :
         {"TXT_DocumentNumar", "TXT_DocumentData", "TXT_Data_Livrarii", "TXT_Curs", "TXT_ProcTVA"})
        look::setColors(findChild<QWidget*>(QLatin1String(name)), 0xFFFF80);
    // A heading only: it is not named in the focus order and holds no value.
    QLabel* defaults = look::label(
        this, "", QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"), true);
    look::setTextColor(defaults, 0xFF0000);
    look::place(defaults, 120, 4080, 5355, 255);
    // Both buttons share look, size and height on the window; the name given here is the one the
    // focus order uses below.
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        look::setBold(b);
        look::setColors(b, 0xFFFF80);
        look::place(b, left, 4800, 1335, 375);
        return b;
    };
    QPushButton* take = button("CmdPreluare", "Preluare", 7680);
    QPushButton* cancel = button("CmdRenunta", "Renunta", 9840);
    Lbl_Msg = new platform::forms::StatusLabel(this);
    Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
    look::setBold(Lbl_Msg);
    look::setColors(Lbl_Msg, 0xC0FFC0, 0xFF0000);
    look::place(Lbl_Msg, 120, 6120, 11655, 375);

    // Pointers are sorted instead of the table, because the table order is still the placing order
    // and the order input() walks.
    std::vector<const ExportControl*> byTab;
    for (const ExportControl& c : ExportControls)
        byTab.push_back(&c);
    std::stable_sort(byTab.begin(), byTab.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
    QStringList tabOrder;
    for (const ExportControl* c : byTab) {
        tabOrder.append(QLatin1String(c->name));
        // The buttons enter the focus order right after Combo_OP_Conta, ahead of DEF_UM and
        // DEF_CodVamal (100 and 101). If no control had number 95, they would not be declared at
        // all.
        if (c->tab == 95)
            tabOrder << QStringLiteral("CmdRenunta") << QStringLiteral("CmdPreluare");
    }
    // declaredControls() gives controlOrder() this sequence back, so the focus order also sets the
    // order of the optional controls in the values file.
    declareControls(tabOrder);
    // The pages overlap, all shown, so that Enter and Tab reach the controls of a page not chosen.
    TabStrip1->setKeepAllVisible(true);

    control<QLineEdit>(QStringLiteral("DEF_CodVamal"))->setMaxLength(11);
    control<QLineEdit>(QStringLiteral("DEF_UM"))->setMaxLength(3);
    // The two extra boxes are multi-line: their text is selected on entry, but Enter is not made
    // to leave them.
    setSelectAllOnFocus(EnterBoxes +
                        QStringList{QStringLiteral("TXT_InfoTransport"), QStringLiteral("TXT_InfoAmbalare")});
    setEnterAsTab(EnterBoxes + EnterCombos);
    // The handlers below leave the flag they are given untouched, so none of them uses it to
    // affect leaving the control; they just fill other controls.
    setValidator(findControl(QStringLiteral("CMB_CodCumparator")), [this](bool&) { partnerLeft(false); });
    setValidator(findControl(QStringLiteral("CMB_CodDestinatar")), [this](bool&) { partnerLeft(true); });
    // Currency and date both start the look-up, since either may be filled in last; fetchRate()
    // returns at once while the other is blank.
    setValidator(findControl(QStringLiteral("CMB_Moneda")), [this](bool&) { fetchRate(); });
    setValidator(findControl(QStringLiteral("TXT_DocumentData")), [this](bool&) { fetchRate(); });
    setValidator(findControl(QStringLiteral("CHK_Incasare")), [this](bool&) { collectionLeft(); });
    setValidator(findControl(QStringLiteral("Scutit_TVA")), [this](bool&) { exemptionLeft(); });
    connect(take, &QPushButton::clicked, this, [this] { CmdPreluare_Click(); });
    // Closing goes through the form registry, the same place input() searches for the window that
    // opened this one.
    connect(cancel, &QPushButton::clicked, this, [this] { platform::forms::registry().unload(this); });
}

MultiColumnCombo* Frm_Factura_Export_Tampon::combo(const char* name) const {
    return control<MultiColumnCombo>(QLatin1String(name));
}

// A value that is absent becomes an empty string, so callers can compare it or test it for blank
// directly.
QString Frm_Factura_Export_Tampon::textOf(const char* name) const {
    return controlValue(QLatin1String(name)).toString();
}

// An existing file is used under whatever casing it has, which avoids a second file beside it on a
// case-sensitive disk. When none is found, the path names the file still to be written.
QString Frm_Factura_Export_Tampon::valuesFilePath() {
    const QString folder = platform::paths::progPath(QStringLiteral("System/Default"));
    const QString name = QStringLiteral("Frm_Factura_Export_Tampon.txt");
    const QString found = platform::paths::resolveNoCase(folder, name);
    return found.isEmpty() ? folder + QLatin1Char('/') + name : found;
}

// Each step may overwrite what the one before it set: lists, empty combos, seller, remembered
// values, seller again if needed, zero sums.
void Frm_Factura_Export_Tampon::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    try {
        documents::Fill_Header_Pick_Lists(
            pickLists(), [this](const char* name) { return combo(name); }, nullptr);
    } catch (const Error&) {
        // the combos from the failed list on stay without a list
    }
    // Must come before the values file is read, or it would wipe the remembered combo texts. It
    // also runs when filling the lists failed.
    for (const ExportControl& c : ExportControls)
        if (c.kind == ExportKind::Combo)
            combo(c.name)->setText(QString());
    const auto& state = core::shared();
    // Kept in a variable because it may be needed twice, before and after the remembered values
    // are read.
    const QString seller = exports::Seller_Block(state, exports::SellerForm::Full);
    // Set ahead of the file, so that the seller is present on a first run when there is no file
    // yet.
    setControlValue(QStringLiteral("TXT_Vanzator"), seller);
    setControlValue(QStringLiteral("TXT_CF"), state.Company_Fiscal_Code);
    core::Read_Control_Values(valuesFilePath(), this, exportValuesRules());
    // A seller remembered for another company gives way to the current one.
    if (textOf("TXT_CF") != state.Company_Fiscal_Code) {
        setControlValue(QStringLiteral("TXT_Vanzator"), seller);
        setControlValue(QStringLiteral("TXT_CF"), state.Company_Fiscal_Code);
    }
    // Amounts belong to one invoice, so whatever the file held for them is replaced with zero; the
    // texts giving their reasons stay as remembered.
    for (const char* sum : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3", "TXT_Suma_4"})
        setControlValue(QLatin1String(sum), QStringLiteral("0"));
    TabStrip1->setCurrentIndex(0);
}

// CmdPreluare_Click() hands this same shared filter to the take-over, so closing the window leaves
// no filter behind from its last run.
void Frm_Factura_Export_Tampon::onUnload() {
    core::shared().Export_Document_Filter = {};
}

// The tagged names come in their fixed checking order, followed by the rest in focus order. No
// control appears twice, because the second loop skips those with tag "1" and the same twenty make
// up the fixed list.
QList<QWidget*> Frm_Factura_Export_Tampon::controlOrder() const {
    QList<QWidget*> controls;
    for (const char* name : Tagged)
        controls.append(findControl(QLatin1String(name)));
    for (QWidget* w : declaredControls())
        if (const ExportControl* d = exportDesignOf(w->objectName()); d && qstrcmp(d->tag, "1") != 0)
            controls.append(w);
    // A name that was not found left a null pointer in the list; these go here, so callers can use
    // each entry without a test.
    controls.removeAll(nullptr);
    return controls;
}

// Serves buyer and consignee alike; the flag picks the whole set of target controls. Text already
// in them is replaced.
void Frm_Factura_Export_Tampon::partnerLeft(bool consignee) {
    MultiColumnCombo* list = combo(consignee ? "CMB_CodDestinatar" : "CMB_CodCumparator");
    // Nothing is filled for an empty box, for typed text that matches no row, or when the combo
    // has no list because loading failed.
    if (core::Is_Blank(list->text()) || list->currentRow() < 0 || !list->list())
        return;
    QVariantList row;
    const int columns = list->list()->fieldCount();
    for (int i = 0; i < columns; ++i)
        row << list->column(i);
    // Keeps the two positions counted from the end valid and leaves at least one column before
    // them.
    if (columns < 3)
        return;
    setControlValue(QLatin1String(consignee ? "TXT_Destinatar" : "TXT_Cumparator"),
                    exports::Partner_Block_Text(row));
    // With the eleven columns of the partner query this is index 9, VAT_No; the country code below
    // is index 10.
    setControlValue(QLatin1String(consignee ? "TXT_VAT_Destinatar" : "TXT_VAT_Cumparator"),
                    row.at(columns - 2).toString());
    combo(consignee ? "Combo_TaraDestinatar" : "Combo_TaraCumparator")
        ->setText(row.at(columns - 1).toString());
}

// The look-up runs even when a rate is already entered, so a missing rate for the new currency or
// date is still reported. An entered rate is not replaced.
void Frm_Factura_Export_Tampon::fetchRate() {
    const QString currency = combo("CMB_Moneda")->text();
    const QString date = textOf("TXT_DocumentData");
    if (core::Is_Blank(currency) || core::Is_Blank(date))
        return;
    // Without the common connection the rate is left to the user, with no message.
    const auto& common = core::shared().Common_Connection;
    if (!common)
        return;
    try {
        // There are three outcomes: a rate, no rate for that day, which gives a warning, and a
        // database error, which the handler below shows. None of them closes the window.
        const auto rate = documents::lookUpRateOrRaise(*common, currency, date);
        if (!rate) {
            platform::dialogs::msgBox(documents::missingRateMessage(currency, date),
                                      platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Exclamation);
            return;
        }
        // Up to 15 significant digits without trailing zeros, in the user's locale: 4.9750 appears
        // as 4.975 or 4,975.
        if (core::Is_Blank(textOf("TXT_Curs")))
            setControlValue(QStringLiteral("TXT_Curs"), QLocale().toString(rate->toDouble(), 'g', 15));
    } catch (const Error& e) {
        platform::dialogs::msgBox(core::Numbered_Error_Text(e.info()), platform::dialogs::Buttons::Ok,
                                  platform::dialogs::Icon::Critical, QStringLiteral("EROARE"));
    }
}

// Replaces the buyer's text but not the VAT ID or the country. Ticking the box again does not
// bring the earlier text back.
void Frm_Factura_Export_Tampon::collectionLeft() {
    if (!control<QCheckBox>(QStringLiteral("CHK_Incasare"))->isChecked())
        setControlValue(QStringLiteral("TXT_Cumparator"), exports::No_Payment_Block());
}

// Copies the state both ways, ticked and unticked. The four boxes can then be set one by one,
// until leaving Scutit_TVA levels them again.
void Frm_Factura_Export_Tampon::exemptionLeft() {
    const bool on = control<QCheckBox>(QStringLiteral("Scutit_TVA"))->isChecked();
    for (const char* box : {"Scutit_TVA_1", "Scutit_TVA_2", "Scutit_TVA_3", "Scutit_TVA_4"})
        control<QCheckBox>(QLatin1String(box))->setChecked(on);
}

// The file is written before the check, so entries are remembered even when a blank control stops
// the run.
bool Frm_Factura_Export_Tampon::rememberAndCheck() {
    const QList<QWidget*> controls = controlOrder();
    // Creates the folder with any missing parents; an existing one is left as it is.
    QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Default")));
    // A failed write does not stop the run, as the remembered values are a convenience for the
    // next opening.
    if (!core::Write_Control_Values(valuesFilePath(), controls, exportValuesRules()))
        Lbl_Msg->setText(Takeover_Error_Text(err::PathFileAccess, QStringLiteral("Path/File access error")));
    for (QWidget* w : controls) {
        Lbl_Msg->setText(QStringLiteral("Verific si retin ...... ") + w->objectName());
        const ExportControl* design = exportDesignOf(w->objectName());
        // Check boxes are passed over even when mandatory, because unticked is a valid answer.
        if (!design || qstrcmp(design->tag, "1") != 0 || design->kind == ExportKind::Check)
            continue;
        // Is_Blank gets the part after the first underscore: TXT_VAT_Cumparator becomes
        // VAT_Cumparator. The tagged controls come first, so the first blank one in their fixed
        // order ends the check.
        const QString name = w->objectName();
        if (core::Is_Blank(controlValue(name), name.mid(name.indexOf(QLatin1Char('_')) + 1), true))
            return false;
    }
    return true;
}

// Takes a copy of the control values as text, keyed by control name, so the take-over does not
// need the widgets.
TakeoverInput Frm_Factura_Export_Tampon::input() const {
    TakeoverInput in;
    // Check boxes are written out as "1" or "0"; the other kinds give their value as text, blank
    // ones as an empty string.
    for (const ExportControl& c : ExportControls)
        in.controls.insert(QLatin1String(c.name),
                           c.kind == ExportKind::Check
                               ? (control<QCheckBox>(QLatin1String(c.name))->isChecked()
                                      ? QStringLiteral("1")
                                      : QStringLiteral("0"))
                               : controlValue(QLatin1String(c.name)).toString());
    // The structure was chosen in the window that opened this one. If that window is no longer
    // registered, the field keeps its initial value.
    if (auto* opener = platform::forms::registry().find(QStringLiteral("Frm_Preluare_Tampon")))
        in.structure = opener->controlValue(QStringLiteral("TDBSelectieModPreluare")).toString();
    in.buffer = core::shared().Import_Buffer;
    in.companyFiscalCode = core::shared().Company_Fiscal_Code;
    return in;
}

// The guard lives to the end of the method, so a second click that arrives during the check or the
// take-over returns at once.
void Frm_Factura_Export_Tampon::CmdPreluare_Click() {
    platform::forms::RunGuard guard(running_);
    if (!guard)
        return;
    if (!rememberAndCheck())
        return;
    // The controls are read here, after the check has passed, so the take-over gets the same
    // values that were checked.
    Run_Buffered_Takeover(&Export_Takeover, input(), Lbl_Msg, core::shared().Export_Document_Filter);
}

} // namespace qo::import::buffered
