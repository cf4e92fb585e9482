/*
 * Builds the controls above the lines grid from one table and ties each to its header column, its
 * keyboard behaviour and its check on leaving. The constructor makes and names the controls, has
 * them laid out, then hooks keys and validators, which find them by name. Bind_Header_Fields
 * connects them to a header row afterwards and fills the combos' lists. From then on, leaving a
 * control runs its validator, which may fill other controls and the header row, or call out to the
 * window through the hooks. The binder is shared by these steps: it holds the header row and tells
 * whether a bound control has changed.
 */
#include "purchases/purchase_header.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/exchange_rate.h"
#include "platform/binding/binder.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/number_format.h"
#include "purchases/purchase_header_layout.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace qo::purchases {

using platform::grid::MultiColumnCombo;
namespace dialogs = platform::dialogs;

namespace {

enum class Kind { Text, Combo, MultiLine, Check };

struct HeaderControl {
    const char* name;
    Kind kind;
    const char* column;
    // Sets only the control's tag. mandatoryControls() goes by MandatoryOrder, so the two must
    // name the same controls, twelve at present.
    bool mandatory;
};

// The header controls in tab order, with the header column each one shows.
const HeaderControl Controls[] = {
    {"TXT_DocumentNumar", Kind::Text, "Document_Numar", true},
    {"TXT_DocumentData", Kind::Text, "Document_Data", true},
    {"TXT_ReceptieNumar", Kind::Text, "Document_Intern_Numar", false},
    {"TXT_ReceptieData", Kind::Text, "Document_Intern_Data", true},
    {"Combo_TipDocument", Kind::Combo, "Tip_Document", true},
    {"Combo_TipOperatiune", Kind::Combo, "Tip_Operatiune", true},
    {"Combo_TipTranzactie", Kind::Combo, "Tip_Tranzactie", true},
    {"Combo_CondLivrare", Kind::Combo, "Incoterms_COD", true},
    {"TXT_CondLivrareLoc", Kind::Text, "Incoterms_Loc", false},
    {"Combo_Furnizor", Kind::Combo, "Cod_Furnizor", true},
    {"TXT_VAT_ID", Kind::Text, "VAT_No_Vanzator", false},
    {"Combo_TaraFurnizor", Kind::Combo, "Tara_Furnizor", true},
    {"Combo_TaraExp", Kind::Combo, "Tara_Expeditie", true},
    {"Combo_Moneda", Kind::Combo, "Moneda", true},
    {"TXT_Curs", Kind::Text, "Curs_Schimb", false},
    {"Combo_ModTransport", Kind::Combo, "Mod_Transport", true},
    {"TXT_DocTransport", Kind::Text, "Doc_Transport", false},
    {"TXT_Transportator", Kind::Text, "Transportator", false},
    {"TXT_AutoNr", Kind::Text, "Auto_Nr", false},
    {"TXT_DVNumar", Kind::Text, "DV_Numar", false},
    {"TXT_DVData", Kind::Text, "DV_Data", false},
    {"Combo_OP_Conta", Kind::Combo, "TIP_OP_CONTA", false},
    {"TXT_DescSuma_1", Kind::Text, "Val_desc_1", false},
    {"TXT_Suma_1", Kind::Text, "Val_1", false},
    {"TXT_DescSuma_2", Kind::Text, "Val_desc_2", false},
    {"TXT_Suma_2", Kind::Text, "Val_2", false},
    {"TXT_DescSuma_3", Kind::Text, "Val_desc_3", false},
    {"TXT_Suma_3", Kind::Text, "Val_3", false},
    {"TXT_Observatii", Kind::MultiLine, "Observatii", false},
    {"Check_Proprietate", Kind::Check, "Proprietate", false},
    // After the lines grid and the window's buttons.
    {"Check_OpTriunghiulara", Kind::Check, "Op_Triunghiulara", false},
    {"Check_TVA_Furnizor", Kind::Check, "Factura_TVA", false},
    {"TXT_ProcTVA", Kind::Text, "Proc_TVA", false},
};
// Entries 0 to 29 end with Check_Proprietate; the last three form the second run. An entry added
// before the grid must raise this number, or Check_Proprietate slips into the run after the
// buttons.
constexpr int ControlsBeforeGrid = 30;

// The mandatory controls in the order the save tests them.
const char* const MandatoryOrder[] = {
    "TXT_ReceptieData",    "TXT_DocumentData",    "TXT_DocumentNumar",  "Combo_TipDocument",
    "Combo_TipOperatiune", "Combo_TipTranzactie", "Combo_Moneda",       "Combo_Furnizor",
    "Combo_CondLivrare",   "Combo_ModTransport",  "Combo_TaraFurnizor", "Combo_TaraExp",
};

// The one-line boxes whose whole text is selected when they take the focus and where Enter moves on.
const char* const EditBoxes[] = {
    "TXT_DocumentNumar", "TXT_DocumentData", "TXT_ReceptieNumar", "TXT_ReceptieData", "TXT_CondLivrareLoc",
    "TXT_Curs",          "TXT_DocTransport", "TXT_Transportator", "TXT_AutoNr",       "TXT_DVNumar",
    "TXT_DVData",        "TXT_DescSuma_1",   "TXT_DescSuma_2",    "TXT_DescSuma_3",   "TXT_Suma_1",
    "TXT_Suma_2",        "TXT_Suma_3",       "TXT_ProcTVA",
};

QWidget* makeControl(Kind kind, QWidget* parent) {
    switch (kind) {
    case Kind::Text:
        return new QLineEdit(parent);
    case Kind::Combo:
        return new MultiColumnCombo(parent);
    case Kind::MultiLine: {
        auto* box = new QPlainTextEdit(parent);
        box->setTabChangesFocus(true); // Enter starts a new line; Tab goes on
        return box;
    }
    case Kind::Check:
        return new QCheckBox(parent);
    }
    return nullptr;
}

// Goes through the control's QVariant value, so a control without a value gives an empty string.
QString textOf(const QWidget* control) {
    return platform::forms::controlValue(control).toString();
}

} // namespace

// Qt parentage makes `area` own both this object and the controls. The validators hooked here
// capture `this`, so the header must exist for as long as the form can call them.
PurchaseHeader::PurchaseHeader(platform::forms::Form& form, QWidget* area, HeaderHooks hooks)
    : QObject(area), form_(form), hooks_(std::move(hooks)),
      binder_(std::make_unique<platform::binding::Binder>()) {
    int index = 0;
    QWidget* previous = nullptr;
    for (const HeaderControl& c : Controls) {
        QWidget* w = makeControl(c.kind, area);
        w->setObjectName(QLatin1String(c.name));
        // Mandatory controls get "1", an optional combo such as Combo_OP_Conta gets "0", and the
        // other optional controls get an empty tag.
        platform::forms::setTag(w, c.mandatory ? QStringLiteral("1")
                                               : (c.kind == Kind::Combo ? QStringLiteral("0") : QString()));
        // At index 30 the first control enters afterButtons_, whose size is then 1, so it is not
        // linked to Check_Proprietate. The two after it are each linked to their predecessor.
        const bool beforeGrid = index++ < ControlsBeforeGrid;
        (beforeGrid ? beforeGrid_ : afterButtons_) << w;
        // Tab order within each run of controls; the window links the runs through the grid and buttons.
        if (previous && (beforeGrid || afterButtons_.size() > 1))
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // Layout finds the controls as named children of `area`, and the two hook steps look them up
    // in the lists filled above, so all three must follow the loop.
    buttonArea_ = header_layout::layOut(area);
    hookKeys();
    hookValidators();
}

// Defined here because the header only forward-declares Binder, and unique_ptr needs the complete
// type to delete it.
PurchaseHeader::~PurchaseHeader() = default;

QSize PurchaseHeader::sizeTwips() {
    return header_layout::sizeTwips();
}

MultiColumnCombo* PurchaseHeader::combo(const char* name) const {
    return qobject_cast<MultiColumnCombo*>(box(name));
}

// Matches the exact name, letter case included, and gives null for a name not in the table. Most
// callers use the result untested, so renaming a control means changing each place that names it.
QWidget* PurchaseHeader::box(const char* name) const {
    const QString wanted = QLatin1String(name);
    for (const QList<QWidget*>* run : {&beforeGrid_, &afterButtons_})
        for (QWidget* w : *run)
            if (w->objectName() == wanted)
                return w;
    return nullptr;
}

// TXT_VAT_ID moves on with Enter but is not selected on focus, which is why it is missing from
// EditBoxes. The remarks box is left out of both, since Enter must start a new line there.
void PurchaseHeader::hookKeys() {
    for (const char* name : EditBoxes) {
        form_.setEnterAsTab(box(name));
        form_.setSelectAllOnFocus(box(name));
    }
    form_.setEnterAsTab(box("TXT_VAT_ID"));
    for (const HeaderControl& c : Controls)
        if (c.kind == Kind::Combo)
            form_.setEnterAsTab(box(c.name));
}

void PurchaseHeader::hookValidators() {
    // Every combo keeps the focus while it holds a typed code that is not in its list; the supplier,
    // the currency and the operation kind then run their own checks.
    for (const HeaderControl& c : Controls) {
        if (c.kind != Kind::Combo)
            continue;
        MultiColumnCombo* list = combo(c.name);
        // Stays empty for combos without a check of their own; the validator tests for that before
        // calling it.
        std::function<void()> left;
        const QLatin1String name(c.name);
        if (name == QLatin1String("Combo_Furnizor"))
            left = [this] { supplierLeft(); };
        else if (name == QLatin1String("Combo_Moneda"))
            left = [this] { fetchRate(false); };
        else if (name == QLatin1String("Combo_TipOperatiune"))
            left = [this] { operationKindLeft(); };
        // The order matters: a refused code cancels and returns before anything else runs, then
        // the spelling is corrected, and only then does the combo's own check read the text. The
        // lambda copies `list` and `left` because both go out of scope with this loop pass.
        form_.setValidator(list, [list, left](bool& cancel) {
            if (!list->acceptsLeaving()) {
                cancel = true;
                return;
            }
            // A code typed in other letters becomes the list's own spelling of it.
            if (list->changedSinceShown() && list->currentRow() >= 0) {
                // If the list holds "EUR" and "eur" was typed, the box now shows "EUR". The same
                // step gives operationKindLeft the list's capitals for its case-sensitive "RO"
                // test.
                const QString code = list->column(list->boundColumn()).toString();
                if (code != list->text())
                    goOn([&] { list->setText(code); });
            }
            if (left)
                left();
        });
    }
    // This validator never sets cancel, so a missing rate does not hold the focus on the date.
    form_.setValidator(box("TXT_ReceptieData"), [this](bool&) { fetchRate(true); });
    for (const char* name : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3"})
        form_.setValidator(box(name), [this](bool&) {
            if (hooks_.sumsValidated)
                goOn(hooks_.sumsValidated);
        });
}

// The recordset goes in before the controls are bound to its columns, and the lists are filled
// last because fillLookups also works with the binder.
void PurchaseHeader::Bind_Header_Fields(const std::shared_ptr<platform::db::Recordset>& header) {
    binder_->setRecordset(header);
    for (const HeaderControl& c : Controls)
        binder_->bind(box(c.name), QLatin1String(c.column));
    fillLookups();
}

platform::binding::Binder& PurchaseHeader::binder() const {
    return *binder_;
}

QList<QWidget*> PurchaseHeader::controlsBeforeGrid() const {
    return beforeGrid_;
}

QList<QWidget*> PurchaseHeader::controlsAfterButtons() const {
    return afterButtons_;
}

QList<QWidget*> PurchaseHeader::mandatoryControls() const {
    QList<QWidget*> controls;
    for (const char* name : MandatoryOrder)
        controls << box(name);
    return controls;
}

QWidget* PurchaseHeader::buttonArea() const {
    return buttonArea_;
}

// Writes nothing when there is no recordset, no current row or a read-only one, so a document
// opened for viewing keeps its header untouched.
void PurchaseHeader::setHeaderValue(const char* field, const QVariant& value) {
    const auto& header = binder_->recordset();
    if (!header || header->bof() || header->eof() || !header->isUpdatable())
        return;
    header->setValue(header->fieldIndex(QLatin1String(field)), value);
}

// Runs only after a change seen by either the binder or the combo itself, so tabbing through does
// not overwrite countries or a VAT number corrected by hand.
void PurchaseHeader::supplierLeft() {
    MultiColumnCombo* supplier = combo("Combo_Furnizor");
    if (!binder_->changedSinceShown(supplier) && !supplier->changedSinceShown())
        return;
    // A code that is in no row of the list changes nothing.
    if (supplier->currentRow() < 0)
        return;
    const QString domestic = QStringLiteral("RO");
    const struct {
        const char* combo;
        const char* field;
        int column;
    } countries[] = {{"Combo_TaraFurnizor", "Tara_Furnizor", 2}, {"Combo_TaraExp", "Tara_Expeditie", 3}};
    // Columns count from 0 in the supplier query of Purchase_Header_Pick_Lists: 2 is
    // Cod_Tara_Partener, 3 Cod_Tara_Expeditie and, below, 4 VAT_No. Reordering that SELECT would
    // put the wrong values here. "RO" is the fallback for either country.
    for (const auto& c : countries) {
        const QString code = core::Value_Or_Default(supplier->column(c.column), domestic).toString();
        goOn([&] { combo(c.combo)->setText(code); });
        goOn([&] { setHeaderValue(c.field, code); });
    }
    // The VAT number as the supplier has it: none empties the field.
    const QVariant vat = supplier->column(4);
    goOn([&] { platform::forms::setControlValue(box("TXT_VAT_ID"), vat); });
    goOn([&] { setHeaderValue("VAT_No_Vanzator", vat); });
}

void PurchaseHeader::operationKindLeft() {
    MultiColumnCombo* kind = combo("Combo_TipOperatiune");
    if (!binder_->changedSinceShown(kind) && !kind->changedSinceShown())
        return;
    // Only the two letters "RO", in capitals, make an operation domestic.
    const bool domestic = kind->text().startsWith(QLatin1String("RO"));
    if (hooks_.operationKindValidated)
        goOn([&] { hooks_.operationKindValidated(domestic); });
}

// Needs both the date and the currency; with either blank it ends silently. The rate is looked up
// first, but a filled rate box ends the call before any message, so a rate typed by hand brings
// neither a notice nor a warning.
void PurchaseHeader::fetchRate(bool announce) {
    const QString date = textOf(box("TXT_ReceptieData"));
    const QString currency = combo("Combo_Moneda")->text();
    if (core::Is_Blank(date) || core::Is_Blank(currency))
        return;
    std::optional<Decimal> rate;
    // Without a common connection `rate` stays empty and is handled below like a rate that was not
    // found.
    if (const auto& common = core::shared().Common_Connection)
        rate = documents::lookUpRate(*common, currency, date);
    QWidget* rateBox = box("TXT_Curs");
    // A rate already in the box is never replaced.
    if (!core::Is_Blank(textOf(rateBox)))
        return;
    if (!rate) {
        // The box stays empty rather than valuing the document at 0. The reception date tells it each
        // time; the currency only when the user was not just told for the same currency and date.
        const QString asked = currency.toUpper() + QLatin1Char('\n') + date;
        // Suppose the date check has just warned about USD. Leaving the currency box with "usd"
        // builds the same key, because the code is upper-cased, and stays quiet; another currency
        // or date warns again. Finding a rate clears the key, so a later gap is reported anew.
        if (announce || asked != lastMissingRate_)
            dialogs::msgBox(documents::missingRateMessage(currency, date), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation);
        lastMissingRate_ = asked;
        return;
    }
    lastMissingRate_.clear();
    if (announce)
        dialogs::msgBox(QStringLiteral("Se va actualiza cursul de schimb"));
    // The number is turned into text with the default locale, as the box holds text.
    goOn([&] {
        platform::forms::setControlValue(rateBox, platform::numbers::vbStr(rate->toVariant(), QLocale()));
    });
}

} // namespace qo::purchases
