/*
 * Builds and runs the dialog that spreads an additional cost over the current document of the
 * register that opened it. Opening loads the form, ties it to the register and then shows it. Each
 * activation refills the currency list, then the captions and the stored cost. A click on the
 * visible button checks the boxes, reads the register's row afresh, hands the entry to Spread_Cost
 * and unloads the dialog when that succeeds. The register is consulted through liveRegister, which
 * gives null once it has closed; the database connections come from the shared state.
 */
#include "documents/frm_calculeazavaluta.h"

#include "core/error_text.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/document_sources.h"
#include "documents/redistribution.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/number_format.h"
#include "platform/ui/colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>

namespace qo::documents {

namespace dialogs = qo::platform::dialogs;
namespace look = qo::platform::forms::look;
namespace ole = qo::platform::ui::ole;
using platform::forms::Form;
using platform::forms::registry;
using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

using qo::platform::ui::ole::Green;

// The dialog's texts, boxes and buttons: bold Arial 8.25.
void setDialogFont(QWidget* widget) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    widget->setFont(font);
}

QLabel* dialogLabel(Form* form, const char* name, const QString& text, int left, int top, int width,
                    int height) {
    QLabel* label = look::label(form, name, text);
    setDialogFont(label);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    look::place(label, left, top, width, height);
    return label;
}

QPushButton* commandButton(Form* form, const char* name, const QString& text, int top) {
    auto* button = new QPushButton(text, form);
    button->setObjectName(QLatin1String(name));
    setDialogFont(button);
    look::setColors(button, Green);
    look::place(button, 1560, top, 1575, 495);
    // A push button shows its caption on one line: it widens around its designed centre to hold it.
    const int needed = button->sizeHint().width();
    // With a needed width of 125 and a designed one of 105, the left edge moves 10 to the left and
    // the centre stays put.
    if (needed > button->width())
        button->setGeometry(button->x() - (needed - button->width()) / 2, button->y(), needed,
                            button->height());
    return button;
}

// A stored value in its box: numbers as the workstation writes them; a Null leaves the box as it is.
void fillBox(const QVariant& value, const std::function<void(const QString&)>& set) {
    if (!platform::values::isEmptyOrNull(value))
        set(platform::numbers::vbStr(value, QLocale()));
}

} // namespace

Frm_CalculeazaValuta::Frm_CalculeazaValuta() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Redistribuire costuri suplimentare."));
    look::place(this, 0, 0, 4815, 5190);

    Label8 = dialogLabel(
        this, "Label8",
        QStringLiteral("Prin acest calcul se modifica doar valoare statistica declarata in INTRASTAT"), 120,
        120, 4455, 585);
    look::setColors(Label8, ole::White, ole::Blue);
    Label1 = dialogLabel(this, "Label1",
                         QStringLiteral("Pentru anularea valorilor adaugate / scazute introduceti ZERO la "
                                        "valoare sau curs schimb"),
                         120, 600, 4455, 585);
    look::setColors(Label1, ole::White, ole::Blue);
    // Starts empty, as do Label3 and Lbl_Atentionare: followCurrentRow fills the three from the
    // register's row.
    Label2 = dialogLabel(this, "Label2", QString(), 120, 1320, 4455, 225);
    look::setTextColor(Label2, ole::Blue);
    Label3 = dialogLabel(this, "Label3", QString(), 120, 1560, 4455, 225);
    look::setTextColor(Label3, ole::Blue);
    Lbl_Atentionare = dialogLabel(this, "Lbl_Atentionare", QString(), 120, 1920, 4455, 465);
    look::setColors(Lbl_Atentionare, ole::White, ole::Red);

    dialogLabel(this, "Label9",
                QStringLiteral("Valoare de Adaugat sau Scazut astfel incat se se obtina valoarea FOB"), 240,
                2520, 2055, 615);
    TxtValoareAdaugat = new QLineEdit(this);
    TxtValoareAdaugat->setObjectName(QStringLiteral("TxtValoareAdaugat"));
    setDialogFont(TxtValoareAdaugat);
    look::place(TxtValoareAdaugat, 2400, 2760, 1815, 315);
    dialogLabel(this, "Label10", QStringLiteral("Curs de schimb"), 240, 3360, 2055, 255);
    TxtCursAdaugat = new QLineEdit(this);
    TxtCursAdaugat->setObjectName(QStringLiteral("TxtCursAdaugat"));
    setDialogFont(TxtCursAdaugat);
    look::place(TxtCursAdaugat, 2400, 3360, 1815, 315);
    dialogLabel(this, "Label11", QStringLiteral("Moneda"), 240, 3720, 2055, 255);
    TxtMonedaAdaugat = new MultiColumnCombo(this);
    TxtMonedaAdaugat->setObjectName(QStringLiteral("TxtMonedaAdaugat"));
    setDialogFont(TxtMonedaAdaugat);
    // The box's text is what gets used, not a chosen list row, so a code outside the list can be
    // entered too.
    TxtMonedaAdaugat->setTypingAllowed(true);
    TxtMonedaAdaugat->setListColumns(
        {GridColumn::forField(QStringLiteral("Moneda_COD"), QStringLiteral("COD"), 800),
         GridColumn::forField(QStringLiteral("Moneda_DESC"), QStringLiteral("DESCRIERE"), 3000)});
    TxtMonedaAdaugat->setListWidthTwips(4200);
    TxtMonedaAdaugat->setHeadingsBold(true);
    look::place(TxtMonedaAdaugat, 2400, 3720, 1785, 345);

    // The two buttons lie almost on top of each other (tops 4320 and 4440), so setRegister must
    // leave just one visible. Both run the same routine, which asks the register for the direction
    // at the click.
    CmdCalculeazaIMP =
        commandButton(this, "CmdCalculeazaIMP", QStringLiteral("Redistribuie Valori Achizitii"), 4320);
    CmdCalculeazaEXP =
        commandButton(this, "CmdCalculeazaEXP", QStringLiteral("Redistribuie Valori Livrari"), 4440);
    // These are the object names set above; a control renamed there must be renamed here as well.
    declareControls({QStringLiteral("TxtValoareAdaugat"), QStringLiteral("TxtCursAdaugat"),
                     QStringLiteral("TxtMonedaAdaugat"), QStringLiteral("CmdCalculeazaIMP"),
                     QStringLiteral("CmdCalculeazaEXP")});

    connect(CmdCalculeazaIMP, &QPushButton::clicked, this, [this] { redistribute(); });
    connect(CmdCalculeazaEXP, &QPushButton::clicked, this, [this] { redistribute(); });
}

Frm_CalculeazaValuta::~Frm_CalculeazaValuta() = default;

// Ties the dialog to its register and shows the matching button. Without a live register the
// purchase button is shown, merely as a default look: redistribute does nothing in that state.
void Frm_CalculeazaValuta::setRegister(Form* registerWindow) {
    register_ = registerWindow;
    const RegisterCurrentRow* source = liveRegister();
    const bool purchase = !source || source->isPurchaseRegister();
    CmdCalculeazaIMP->setVisible(purchase);
    CmdCalculeazaEXP->setVisible(!purchase);
}

// Gives null for a register that is missing, unloading or no longer loaded, and for a window that
// does not implement RegisterCurrentRow. That interface is not related to Form, so only a
// dynamic_cast can cross from one to the other. The result is a plain pointer without the guard of
// register_: ask again at each use instead of storing it.
const RegisterCurrentRow* Frm_CalculeazaValuta::liveRegister() const {
    // A register that has been unloaded is gone even before its window is deleted.
    if (!register_ || register_->isUnloading() || !registry().loaded().contains(register_.data()))
        return nullptr;
    return dynamic_cast<const RegisterCurrentRow*>(register_.data());
}

// None has two causes, no live register or no current row. A caller that must tell them apart, as
// followCurrentRow does, tests liveRegister itself first.
std::optional<RegisterRow> Frm_CalculeazaValuta::currentRow() const {
    const RegisterCurrentRow* source = liveRegister();
    if (!source)
        return std::nullopt;
    return source->currentRegisterRow();
}

// Runs at every activation, so a row changed in the register meanwhile is picked up; a cost stored
// for that row then replaces what the boxes hold.
void Frm_CalculeazaValuta::onActivate() {
    // Each step goes on after a failed one, without a message.
    guarded([this] { fillCurrencies(); }, [](const ErrorInfo&) {});
    guarded([this] { followCurrentRow(); }, [](const ErrorInfo&) {});
}

void Frm_CalculeazaValuta::fillCurrencies() {
    const core::SharedState& s = core::shared();
    // A new list leaves the currency as it stands, even where the list would pick its first row.
    const QString kept = TxtMonedaAdaugat->text();
    // Restores the text on every way out, including the early return and a failing query. The kept
    // text is declared before the guard and therefore still exists when the guard runs.
    const auto keep = qScopeGuard([&] { TxtMonedaAdaugat->setText(kept); });
    core::Apply_Grid_Colors(*TxtMonedaAdaugat);
    // The old list goes first, so a missing connection or a failed query leaves no list rather
    // than an outdated one.
    TxtMonedaAdaugat->setList(nullptr);
    if (!s.Common_Connection)
        return;
    auto list = s.Common_Connection->query(
        QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"));
    // The rows are there to pick from, so the list is closed to edits before the combo receives
    // it.
    list->setReadOnly();
    TxtMonedaAdaugat->setList(list);
}

// Distinguishes three states: without a live register the captions and the boxes are cleared;
// without a usable row only the captions are, and the typed values stay; with a row the captions
// are set and any stored cost is loaded.
void Frm_CalculeazaValuta::followCurrentRow() {
    if (!liveRegister()) {
        // Its register has closed: the dialog names no document and shows no amount.
        for (QLabel* label : {Label2, Label3, Lbl_Atentionare})
            label->clear();
        TxtValoareAdaugat->clear();
        TxtCursAdaugat->clear();
        TxtMonedaAdaugat->setText(QString());
        return;
    }
    const std::optional<RegisterRow> row = currentRow();
    // The key starts with the document number. For an empty key list, value(0) gives an invalid
    // variant instead of reading out of range, and that counts as blank.
    if (!row || core::Is_Blank(row->key.value(0))) {
        for (QLabel* label : {Label2, Label3, Lbl_Atentionare})
            label->clear();
        return;
    }
    Label2->setText(Document_Number_Caption(*row));
    Label3->setText(Document_Date_Caption(*row));
    Lbl_Atentionare->setText(platform::values::fromCrLf(Delivery_Terms_Warning(row->deliveryTerms)));

    // The captions need only the row, so they are already shown when a missing company connection
    // ends the work here.
    const auto& company = core::shared().Company_Connection;
    if (!company)
        return;
    const std::optional<StoredCost> stored =
        Read_Stored_Cost(*company, liveRegister()->isPurchaseRegister(), *row);
    if (!stored)
        return;
    // Each box is filled on its own: a stored cost with a rate but no currency replaces the rate
    // and leaves the currency text alone.
    fillBox(stored->rate, [this](const QString& t) { TxtCursAdaugat->setText(t); });
    fillBox(stored->currency, [this](const QString& t) { TxtMonedaAdaugat->setText(t); });
    fillBox(stored->amount, [this](const QString& t) { TxtValoareAdaugat->setText(t); });
}

void Frm_CalculeazaValuta::redistribute() {
    // The chain stops at the first blank box, so the user gets one message at a time: rate, then
    // currency, then amount. A "0" is not blank and passes, which the cancelling described in
    // Label1 depends on.
    if (core::Is_Blank(TxtCursAdaugat->text(), QStringLiteral("Curs de schimb"), true) ||
        core::Is_Blank(TxtMonedaAdaugat->text(), QStringLiteral("Moneda"), true) ||
        core::Is_Blank(TxtValoareAdaugat->text(), QStringLiteral("Valoare"), true))
        return;
    // The document is the register's current one at this moment; without a register or a current
    // document nothing happens.
    const RegisterCurrentRow* source = liveRegister();
    const std::optional<RegisterRow> row = currentRow();
    const auto& company = core::shared().Company_Connection;
    if (!source || !row || core::Is_Blank(row->key.value(0)) || !company)
        return;
    // Tested at the click and not on opening, so the dialog can still show the stored cost of such
    // a document.
    if (row->validatedOrClosed) {
        dialogs::msgBox(Validated_Document_Text(*row, source->isPurchaseRegister()), dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation, QStringLiteral("MESAJ"));
        return;
    }
    // The texts go over as typed; no number is read from them here.
    const CostEntry entry{TxtValoareAdaugat->text(), TxtMonedaAdaugat->text(), TxtCursAdaugat->text()};
    // Carries the error out of the block below. The busy cursor lasts until that block's closing
    // brace, so a message shown inside it would appear under the busy pointer.
    std::optional<ErrorInfo> failure;
    {
        platform::forms::BusyCursor busy;
        guarded(
            [&] {
                Spread_Cost(*company, source->isPurchaseRegister(), *row, entry,
                            core::shared().Decimals_Currency);
            },
            [&](const ErrorInfo& e) { failure = e; });
    }
    if (failure) {
        // The normal pointer is back; the dialog stays with what the user typed.
        dialogs::msgBox(core::Numbered_Error_Text(*failure), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("EROARE"));
        return;
    }
    // Must stay the last step: the dialog's members are not to be touched once it has been
    // unloaded.
    registry().unload(this);
}

void openCostSpreadDialog(Form& registerWindow) {
    auto* dialog = registry().load<Frm_CalculeazaValuta>(QLatin1String(Frm_CalculeazaValuta::Name));
    if (!dialog)
        return;
    // Has to come before the dialog is shown, because activation reads the register: without one,
    // followCurrentRow would clear the captions and boxes.
    dialog->setRegister(&registerWindow);
    registry().show(dialog);
}

// Has to run before openCostSpreadDialog, which loads the form by this same name.
void registerCostSpreadDialog() {
    registry().registerForm<Frm_CalculeazaValuta>(QLatin1String(Frm_CalculeazaValuta::Name));
}

} // namespace qo::documents
