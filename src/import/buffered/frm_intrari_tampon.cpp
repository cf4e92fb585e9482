/*
 * Collects the header of a purchase or import invoice and starts the take-over of its lines from
 * the buffer. A table in focus order describes the controls with their places, and a second list
 * of names sets the different order in which they are checked and remembered. Opening loads the
 * lists, empties the combos, reads the remembered values and then forces a few starting values.
 * Leaving the supplier, the currency or the receipt date fills dependent controls. The take-over
 * button walks the controls up to the first blank mandatory one, writes the values file, and runs
 * the purchase take-over if nothing was blank.
 */
#include "import/buffered/frm_intrari_tampon.h"

#include "core/control_values_file.h"
#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/exchange_rate.h"
#include "documents/header_pick_lists.h"
#include "import/buffered/purchase_takeover.h"
#include "import/buffered/takeover_command.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/forms/status_label.h"
#include "platform/grid/multi_column_combo.h"
#include "purchases/purchase_header.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qo::import::buffered {

namespace look = platform::forms::look;
using platform::grid::MultiColumnCombo;

namespace {

// Unlike the export window, buttons have a kind of their own and stand in the table, so loops that
// read values must leave them out.
enum class Kind { Text, Combo, Check, Remarks, Button };

// Positions and sizes are design units that the look helpers convert, not pixels.
struct ControlDesign {
    const char* name;
    Kind kind;
    // For a button this is the caption on the button itself; for the other kinds it becomes a
    // separate label.
    const char* label; // "" for none
    // Read by rememberAndCheck() alone; nothing in the window's look marks a mandatory control.
    bool mandatory;
    int left, top, width, height;
    // The label takes the top of its control. Both are 0 where there is no label; for check boxes
    // the label stands to the right, at 8760 beside a box at 8400.
    int labelLeft, labelWidth;
};

// In tab order.
const ControlDesign Controls[] = {
    {"TXT_DocumentNumar", Kind::Text, "Document Numar", true, 1920, 120, 1900, 285, 240, 1695},
    {"TXT_DocumentData", Kind::Text, "Document Data", true, 1920, 480, 1900, 285, 240, 1695},
    {"TXT_ReceptieNumar", Kind::Text, "Receptie Numar", false, 1920, 840, 1900, 285, 240, 1695},
    {"TXT_ReceptieData", Kind::Text, "Receptie Data", true, 1920, 1200, 1900, 285, 240, 1695},
    {"Combo_TipDocument", Kind::Combo, "Fel Document", true, 1920, 1560, 1905, 345, 240, 1695},
    {"Combo_TipOperatiune", Kind::Combo, "Tip Operatiune", true, 1920, 1920, 1905, 345, 240, 1695},
    {"Combo_TipTranzactie", Kind::Combo, "Tip Tranzactie", true, 1920, 2280, 1905, 345, 240, 1695},
    {"Combo_CondLivrare", Kind::Combo, "Cond Livr.", true, 1200, 2640, 1185, 345, 240, 975},
    {"TXT_CondLivrareLoc", Kind::Text, "", false, 2400, 2640, 1515, 345, 0, 0},
    {"Combo_Furnizor", Kind::Combo, "Furnizor", true, 5880, 120, 2145, 345, 4200, 1695},
    {"TXT_VAT_ID", Kind::Text, "VAT ID Furnizor", false, 5880, 480, 2115, 285, 4200, 1455},
    {"Combo_TaraFurnizor", Kind::Combo, "Tara Furn", true, 5160, 840, 1065, 345, 4200, 975},
    {"Combo_TaraExp", Kind::Combo, "Tara Exp", true, 7200, 840, 825, 345, 6360, 855},
    {"Combo_Moneda", Kind::Combo, "Moneda", true, 5160, 1200, 1065, 345, 4200, 975},
    {"TXT_Curs", Kind::Text, "Curs", false, 6960, 1200, 1065, 345, 6360, 555},
    {"Combo_ModTransport", Kind::Combo, "Mod transport", true, 5880, 1560, 1425, 345, 4200, 1695},
    {"TXT_DocTransport", Kind::Text, "Doc. Transport Nr.", false, 5880, 1905, 2355, 285, 4200, 1695},
    {"TXT_Transportator", Kind::Text, "Transportator", false, 5880, 2160, 2355, 285, 4200, 1695},
    {"TXT_AutoNr", Kind::Text, "Auto Nr.", false, 5880, 2445, 2355, 285, 4200, 1695},
    {"TXT_DVNumar", Kind::Text, "D.V. Numar / Data", false, 5880, 2760, 1035, 285, 4200, 1695},
    {"TXT_DVData", Kind::Text, "", false, 6960, 2760, 1275, 285, 0, 0},
    {"Combo_OP_Conta", Kind::Combo, "Op Contabila", false, 5400, 3225, 2745, 345, 4200, 1215},
    {"TXT_DescSuma_1", Kind::Text, "", false, 8400, 600, 2000, 285, 0, 0},
    {"TXT_Suma_1", Kind::Text, "", false, 10440, 600, 1200, 285, 0, 0},
    {"TXT_DescSuma_2", Kind::Text, "", false, 8400, 840, 2000, 285, 0, 0},
    {"TXT_Suma_2", Kind::Text, "", false, 10440, 840, 1200, 285, 0, 0},
    {"TXT_DescSuma_3", Kind::Text, "", false, 8400, 1080, 2000, 285, 0, 0},
    {"TXT_Suma_3", Kind::Text, "", false, 10440, 1080, 1200, 285, 0, 0},
    {"TXT_Observatii", Kind::Remarks, "", false, 240, 3240, 3675, 285, 0, 0},
    {"Check_Proprietate", Kind::Check, "Devine proprietate", false, 8400, 1545, 255, 255, 8760, 2400},
    {"Check_OpTriunghiulara", Kind::Check, "Operatiune Triunghiulara", false, 8400, 1920, 255, 255, 8760,
     2400},
    {"Check_TVA_Furnizor", Kind::Check, "TVA facturat de furnizor", false, 8400, 2280, 255, 255, 8760, 2000},
    {"TXT_ProcTVA", Kind::Text, "", false, 10800, 2280, 480, 285, 0, 0},
    {"CmdPreluare", Kind::Button, "Preluare", false, 7680, 4320, 1335, 375, 0, 0},
    {"CmdRenunta", Kind::Button, "Renunta", false, 9840, 4320, 1335, 375, 0, 0},
    {"DEF_CodVamal", Kind::Text, "Cod Vamal", false, 1920, 4680, 1800, 330, 240, 1695},
    {"DEF_UM", Kind::Text, "UM", false, 1920, 5040, 1800, 330, 240, 1695},
    {"DEF_Combo_TaraOrigine", Kind::Combo, "Tara de origine", false, 1920, 4320, 1800, 345, 240, 1695},
};

// The order the take-over walks the controls in (not the tab order).
const char* const WalkOrder[] = {"DEF_UM",
                                 "DEF_CodVamal",
                                 "CmdRenunta",
                                 "CmdPreluare",
                                 "TXT_VAT_ID",
                                 "TXT_ProcTVA",
                                 "Check_TVA_Furnizor",
                                 "Check_OpTriunghiulara",
                                 "TXT_Transportator",
                                 "TXT_Observatii",
                                 "TXT_DescSuma_1",
                                 "TXT_Suma_1",
                                 "TXT_DescSuma_2",
                                 "TXT_Suma_2",
                                 "TXT_DescSuma_3",
                                 "TXT_Suma_3",
                                 "TXT_ReceptieNumar",
                                 "TXT_ReceptieData",
                                 "TXT_CondLivrareLoc",
                                 "TXT_AutoNr",
                                 "TXT_DocTransport",
                                 "TXT_DVNumar",
                                 "TXT_DVData",
                                 "Check_Proprietate",
                                 "TXT_Curs",
                                 "TXT_DocumentData",
                                 "TXT_DocumentNumar",
                                 "Combo_TipDocument",
                                 "Combo_TipOperatiune",
                                 "Combo_TipTranzactie",
                                 "Combo_Moneda",
                                 "Combo_Furnizor",
                                 "Combo_CondLivrare",
                                 "Combo_ModTransport",
                                 "Combo_TaraFurnizor",
                                 "Combo_TaraExp",
                                 "Combo_OP_Conta",
                                 "DEF_Combo_TaraOrigine"};

// Used for select-all on focus and for Enter moving on. TXT_VAT_ID gets Enter only, and the DEF_
// controls get neither.
const QStringList SelectAllBoxes = {
    "TXT_DocumentNumar", "TXT_DocumentData", "TXT_ReceptieNumar", "TXT_ReceptieData", "TXT_CondLivrareLoc",
    "TXT_Curs",          "TXT_DocTransport", "TXT_Transportator", "TXT_AutoNr",       "TXT_DVNumar",
    "TXT_DVData",        "TXT_DescSuma_1",   "TXT_Suma_1",        "TXT_DescSuma_2",   "TXT_Suma_2",
    "TXT_DescSuma_3",    "TXT_Suma_3",       "TXT_ProcTVA"};

// Finds the row without regard to case, buttons included; null means the name is not in the table.
const ControlDesign* designOf(const QString& name) {
    for (const ControlDesign& c : Controls)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// One set of rules for both directions, so that line breaks in the remarks, stored as bars, are
// turned back when the file is read.
core::ControlValuesRules valuesRules() {
    core::ControlValuesRules rules;
    rules.writeBreaksAsBars = true;
    rules.readBarsAsBreaks = true;
    rules.blankCheckState = 1;
    return rules;
}

} // namespace

// Creates and wires the widgets; anything that needs the database or the values file happens in
// onLoad().
Frm_INTRARI_TAMPON::Frm_INTRARI_TAMPON(QWidget* parent) : Form(parent) {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("PRELUARE DATE EXTERNE - ACHIZITII / FACTURI IMPORT"));
    build();
}

// The table is walked once, and its order is the focus order as well, so moving a row moves the
// control in the Tab sequence but not on the window.
void Frm_INTRARI_TAMPON::build() {
    look::setColors(this, 0xFFFFFF);
    resize(look::pixels(12105, 7395));
    QStringList tabOrder;
    for (const ControlDesign& c : Controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Text:
            w = new QLineEdit(this);
            break;
        case Kind::Remarks:
            w = new QPlainTextEdit(this);
            break;
        case Kind::Check:
            w = new QCheckBox(this);
            break;
        // The caption goes on the button here, which is why buttons are left out of the labelling
        // below.
        case Kind::Button: {
            auto* b = new QPushButton(QLatin1String(c.label), this);
            look::setBold(b);
            look::setColors(b, 0xFFFF80);
            w = b;
            break;
        }
        // The user may type a text that is not in the list; supplierLeft() therefore asks for the
        // current row before it reads columns.
        case Kind::Combo: {
            auto* m = new MultiColumnCombo(this);
            m->setTypingAllowed(true);
            m->setOpenWhileTyping(true);
            w = m;
            break;
        }
        }
        // Needed before declareControls() and the look-ups by name further down.
        w->setObjectName(QLatin1String(c.name));
        look::place(w, c.left, c.top, c.width, c.height);
        if (c.kind != Kind::Button && *c.label) {
            QLabel* l = look::label(this, "", QLatin1String(c.label), true);
            // The label height is fixed, whatever the height of the control beside it.
            look::place(l, c.labelLeft, c.top, c.labelWidth, 285);
            if (QLatin1String(c.name) == QLatin1String("Check_TVA_Furnizor"))
                look::setTextColor(l, 0x0000FF);
        }
        // Buttons are added too, so they are declared and can be found by name like the data
        // controls.
        tabOrder.append(QLatin1String(c.name));
    }
    // The headings stand over the three pairs of reason and amount, which have no labels of their
    // own in the table. They are not declared, so they stay out of the focus order.
    QLabel* sums = look::label(this, "", QStringLiteral("Sume adtionale facturate de furnizor"), true);
    look::place(sums, 8400, 120, 1995, 495);
    QLabel* sum = look::label(this, "", QStringLiteral("SUMA"), true);
    look::place(sum, 10440, 120, 1200, 495);
    for (QLabel* heading : {sums, sum}) {
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFrameShape(QFrame::Box);
    }
    // Placed right against the percentage box: 10800 + 480 = 11280.
    QLabel* percent = look::label(this, "", QStringLiteral("%"), true);
    look::place(percent, 11280, 2280, 315, 285);
    QLabel* defaults = look::label(
        this, "", QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"), true);
    look::setTextColor(defaults, 0xFF0000);
    look::place(defaults, 240, 3840, 5355, 255);
    // Carries the progress text of the check and is then handed to the take-over for its own
    // messages.
    Lbl_Msg = new platform::forms::StatusLabel(this);
    Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
    look::setBold(Lbl_Msg);
    look::setColors(Lbl_Msg, 0xC0FFC0, 0xFF0000);
    look::place(Lbl_Msg, 120, 6900, 11655, 375);
    // From here on the controls can be found by name, so the settings below depend on this call
    // coming first.
    declareControls(tabOrder);

    qobject_cast<QLineEdit*>(findControl(QStringLiteral("DEF_CodVamal")))->setMaxLength(11);
    qobject_cast<QLineEdit*>(findControl(QStringLiteral("DEF_UM")))->setMaxLength(3);
    // A starting text, set before the values file is read in onLoad(), so a remembered place can
    // replace it.
    qobject_cast<QLineEdit*>(findControl(QStringLiteral("TXT_CondLivrareLoc")))
        ->setText(QStringLiteral("Loc conditie de livrare"));
    setSelectAllOnFocus(SelectAllBoxes);
    setEnterAsTab(SelectAllBoxes);
    // These move on with Enter without having their text selected on entry through the list above.
    setEnterAsTab({QStringLiteral("TXT_VAT_ID"), QStringLiteral("Combo_TipDocument"),
                   QStringLiteral("Combo_TipOperatiune"), QStringLiteral("Combo_TipTranzactie"),
                   QStringLiteral("Combo_CondLivrare"), QStringLiteral("Combo_Furnizor"),
                   QStringLiteral("Combo_TaraFurnizor"), QStringLiteral("Combo_TaraExp"),
                   QStringLiteral("Combo_Moneda"), QStringLiteral("Combo_ModTransport"),
                   QStringLiteral("Combo_OP_Conta")});
    // The handlers ignore the flag they are given, so they do not use it to affect leaving the
    // control.
    setValidator(findControl(QStringLiteral("Combo_Furnizor")), [this](bool&) { supplierLeft(); });
    setValidator(findControl(QStringLiteral("Combo_Moneda")), [this](bool&) { fetchRate(); });
    // The rate follows the receipt date, not the document date, so leaving TXT_DocumentData starts
    // no look-up.
    setValidator(findControl(QStringLiteral("TXT_ReceptieData")), [this](bool&) { fetchRate(); });
    connect(qobject_cast<QPushButton*>(findControl(QStringLiteral("CmdPreluare"))), &QPushButton::clicked,
            this, [this] { CmdPreluare_Click(); });
    connect(qobject_cast<QPushButton*>(findControl(QStringLiteral("CmdRenunta"))), &QPushButton::clicked,
            this, [this] { platform::forms::registry().unload(this); });
}

MultiColumnCombo* Frm_INTRARI_TAMPON::combo(const char* name) const {
    return control<MultiColumnCombo>(QLatin1String(name));
}

// An absent value reads as an empty string, which the blank tests accept.
QString Frm_INTRARI_TAMPON::textOf(const char* name) const {
    return controlValue(QLatin1String(name)).toString();
}

// Looks for the file ignoring case, so one written under another casing is used again. If there is
// none, the standard name is returned for the first write.
QString Frm_INTRARI_TAMPON::valuesFilePath() {
    const QString folder = platform::paths::progPath(QStringLiteral("System/Default"));
    const QString name = QStringLiteral("Frm_Intrari_Tampon.txt");
    const QString found = platform::paths::resolveNoCase(folder, name);
    return found.isEmpty() ? folder + QLatin1Char('/') + name : found;
}

// The order counts: the combos are emptied after their lists are set, the file is read after that,
// and the forced values come last so that the file cannot change them.
void Frm_INTRARI_TAMPON::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    try {
        // The country of origin has no list of its own in the purchase header lists. It is added
        // to the one shared by two combos, the first being Combo_TaraFurnizor; if that list
        // changed its size or order, the test would fail and the origin combo would stay without a
        // list.
        auto lists = purchases::Purchase_Header_Pick_Lists();
        for (auto& list : lists)
            if (list.combos.size() == 2 &&
                QLatin1String(list.combos[0]) == QLatin1String("Combo_TaraFurnizor"))
                list.combos.push_back("DEF_Combo_TaraOrigine");
        documents::Fill_Header_Pick_Lists(
            lists, [this](const char* name) { return combo(name); }, nullptr);
    } catch (const Error&) {
        // the combos from the failed list on stay without a list
    }
    // A list given to a combo shows its first row: the boxes start empty as designed.
    for (const ControlDesign& c : Controls)
        if (c.kind == Kind::Combo)
            combo(c.name)->setText(QString());
    // A control with no entry in the file is expected to keep what was set before, such as the
    // delivery place text.
    core::Read_Control_Values(valuesFilePath(), this, valuesRules());
    // Replaces remembered amounts, since they belong to the previous invoice; the reason texts
    // beside them are kept.
    for (const char* sum : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3"})
        setControlValue(QLatin1String(sum), QStringLiteral("0"));
    // Set at each opening whatever the file holds, so a percentage changed by the user lasts only
    // while the window is open.
    setControlValue(QStringLiteral("TXT_ProcTVA"), QStringLiteral("20"));
}

// The take-over is given this shared filter by reference to the same field, so it is emptied when
// the window closes.
void Frm_INTRARI_TAMPON::onUnload() {
    core::shared().Purchase_Document_Filter = {};
}

// Names without a control are skipped, so the result holds no null pointers. The buttons are part
// of the walk.
QList<QWidget*> Frm_INTRARI_TAMPON::walkOrder() const {
    QList<QWidget*> controls;
    for (const char* name : WalkOrder)
        if (QWidget* w = findControl(QLatin1String(name)))
            controls.append(w);
    return controls;
}

// Works only from a row of the list; a supplier typed in that matches no row leaves the other
// controls alone.
void Frm_INTRARI_TAMPON::supplierLeft() {
    MultiColumnCombo* supplier = combo("Combo_Furnizor");
    if (supplier->currentRow() < 0)
        return;
    // The column numbers count from zero and depend on the order of the supplier query in the
    // purchase header lists, so a change there has to be matched here.
    const struct {
        const char* combo;
        int column;
    } countries[] = {{"Combo_TaraFurnizor", 2}, {"Combo_TaraExp", 3}};
    // A country already entered is kept. With DE in Combo_TaraExp and Combo_TaraFurnizor blank,
    // only the latter is filled from the supplier.
    for (const auto& c : countries)
        if (core::Is_Blank(combo(c.combo)->text()))
            combo(c.combo)->setText(supplier->column(c.column).toString());
    // Unlike the countries, the VAT ID is replaced each time, so it follows the supplier chosen
    // last.
    setControlValue(QStringLiteral("TXT_VAT_ID"), supplier->column(4).toString());
}

// A rate that is already there ends the method before any look-up, so no missing-rate message
// appears either. To get the rate for another currency or date, TXT_Curs has to be emptied first.
void Frm_INTRARI_TAMPON::fetchRate() {
    const QString currency = combo("Combo_Moneda")->text();
    const QString date = textOf("TXT_ReceptieData");
    if (core::Is_Blank(currency) || core::Is_Blank(date) || !core::Is_Blank(textOf("TXT_Curs")))
        return;
    // With no common connection the box stays blank and the user can type the rate.
    const auto& common = core::shared().Common_Connection;
    if (!common)
        return;
    try {
        // An empty result means that no rate exists for that currency and day, which gives a
        // warning; a database failure arrives as an Error and is shown below.
        const auto rate = documents::lookUpRateOrRaise(*common, currency, date);
        if (!rate) {
            platform::dialogs::msgBox(documents::missingRateMessage(currency, date),
                                      platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Exclamation);
            return;
        }
        // Written with the locale's decimal sign and at most 15 significant digits, so 19.5000
        // appears as 19.5 or 19,5.
        setControlValue(QStringLiteral("TXT_Curs"), QLocale().toString(rate->toDouble(), 'g', 15));
    } catch (const Error& e) {
        platform::dialogs::msgBox(core::Numbered_Error_Text(e.info()), platform::dialogs::Buttons::Ok,
                                  platform::dialogs::Icon::Critical, QStringLiteral("EROARE"));
    }
}

// Checks while collecting and writes afterwards, the reverse of the export window. The values file
// therefore gets the controls up to and including the first blank mandatory one.
bool Frm_INTRARI_TAMPON::rememberAndCheck() {
    QList<QWidget*> written;
    QWidget* blank = nullptr;
    for (QWidget* w : walkOrder()) {
        Lbl_Msg->setText(QStringLiteral("Verific si retin ...... ") + w->objectName());
        written.append(w);
        const ControlDesign* design = designOf(w->objectName());
        // The blank test is made here without a name or a flag, because the file still has to be
        // written before the user is told. With TXT_ReceptieData blank, the walk stops after 18
        // controls, and those 18 go to the writer.
        if (design && design->mandatory && core::Is_Blank(controlValue(w->objectName()))) {
            blank = w;
            break;
        }
    }
    // Makes the folder on a first run; the writer would otherwise have no place for the file.
    QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Default")));
    // Failing to write is reported in the status label but does not decide the result, which
    // depends on the blank control alone.
    if (!core::Write_Control_Values(valuesFilePath(), written, valuesRules()))
        Lbl_Msg->setText(Takeover_Error_Text(err::PathFileAccess, QStringLiteral("Path/File access error")));
    if (!blank)
        return true;
    // The part after the last underscore names the control to the user: Combo_TipDocument gives
    // TipDocument.
    const QString name = blank->objectName();
    // Called a second time for its message, now with the name and the flag. The result is dropped,
    // as the control is already known to be blank.
    core::Is_Blank(controlValue(name), name.mid(name.lastIndexOf(QLatin1Char('_')) + 1), true);
    return false;
}

// Copies the controls into plain text values, so the take-over works without access to the window.
// The company's fiscal code is not filled in here, unlike in the export window.
TakeoverInput Frm_INTRARI_TAMPON::input() const {
    TakeoverInput in;
    // Check boxes pass through here as well, and their entries are replaced just below.
    for (const ControlDesign& c : Controls)
        if (c.kind != Kind::Button)
            in.controls.insert(QLatin1String(c.name), controlValue(QLatin1String(c.name)).toString());
    // Inserting under the same name overwrites the first value, so the take-over sees "1" or "0".
    // The three names are the check boxes of the table; a new one has to be added here to be
    // passed in that form.
    for (const char* check : {"Check_Proprietate", "Check_OpTriunghiulara", "Check_TVA_Furnizor"})
        in.controls.insert(QLatin1String(check), control<QCheckBox>(QLatin1String(check))->isChecked()
                                                     ? QStringLiteral("1")
                                                     : QStringLiteral("0"));
    // The chosen structure is read from the window that opened this one; if it is not registered,
    // the field is left at its initial value.
    if (auto* opener = platform::forms::registry().find(QStringLiteral("Frm_Preluare_Tampon")))
        in.structure = opener->controlValue(QStringLiteral("TDBSelectieModPreluare")).toString();
    in.buffer = core::shared().Import_Buffer;
    return in;
}

// A click during a running take-over finds running_ set and returns, so the same buffer rows are
// not started twice from this window.
void Frm_INTRARI_TAMPON::CmdPreluare_Click() {
    platform::forms::RunGuard guard(running_);
    if (!guard)
        return;
    if (!rememberAndCheck())
        return;
    // Reached only when no mandatory control was blank. The function pointer is what makes this a
    // purchase run; the runner is shared with the export window.
    Run_Buffered_Takeover(&Purchase_Takeover, input(), Lbl_Msg, core::shared().Purchase_Document_Filter);
}

} // namespace qo::import::buffered
