#include "exports/export_header_events.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "core/window_helpers.h"
#include "documents/exchange_rate.h"
#include "exports/export_document.h"
#include "exports/export_header.h"
#include "exports/frm_factura_export.h"
#include "platform/binding/binder.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_filter.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_values.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/number_format.h"

#include <QCheckBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace qo::exports {

namespace dialogs = platform::dialogs;
using platform::grid::MultiColumnCombo;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The 26 boxes that select their text on entry and move on with Enter (which never reaches them).
const char* const EnterBoxes[] = {
    "TXT_DocumentNumar",   "TXT_DocumentData",   "TXT_Data_Livrarii",  "TXT_Curs",         "TXT_InfoComanda",
    "TXT_DVNumar",         "TXT_DVData",         "TXT_Nume",           "TXT_Functie",      "TXT_CF",
    "TXT_VAT_Cumparator",  "TXT_VAT_Destinatar", "TXT_CondLivrareLoc", "TXT_DocTransport", "TXT_AutoNr",
    "TXT_TermenPlataZile", "TXT_InfoPlata",      "TXT_ProcTVA",        "TXT_DescSuma_1",   "TXT_Suma_1",
    "TXT_DescSuma_2",      "TXT_Suma_2",         "TXT_DescSuma_3",     "TXT_Suma_3",       "TXT_DescSuma_4",
    "TXT_Suma_4",
};
// Combos that move on with Enter.
const char* const EnterCombos[] = {
    "CMB_CodCumparator",    "CMB_CodDestinatar",  "Combo_TaraCumparator",
    "Combo_TaraDestinatar", "CMB_Moneda",         "Combo_TipOperatiune",
    "Combo_TipTranzactie",  "Combo_ModTransport", "CMB_CondLivrare",
};

struct PartnerControls {
    const char* combo;
    const char* block;
    const char* vat;
    const char* country;
    const char* countryField;
};
const PartnerControls Buyer{"CMB_CodCumparator", "TXT_Cumparator", "TXT_VAT_Cumparator",
                            "Combo_TaraCumparator", "Cod_Tara_Cumparator"};
const PartnerControls Consignee{"CMB_CodDestinatar", "TXT_Destinatar", "TXT_VAT_Destinatar",
                                "Combo_TaraDestinatar", "Cod_Tara_Destinatar"};

} // namespace

QString No_Payment_Block() {
    return QStringLiteral("NO PAYMENT") + CrLf + QStringLiteral("FREE DELIVERY") + CrLf +
           QStringLiteral("VALUE FOR CUSTOMS / INTRASTAT PURPOSES ONLY");
}

QString Partner_Block_Text(const QVariantList& row) {
    QString block;
    for (qsizetype i = 1; i <= row.size() - 3; ++i)
        if (!row.at(i).isNull())
            block += CrLf + row.at(i).toString();
    return block.mid(2);
}

qint64 Set_Lines_Calculation_Mode(platform::db::Connection& company, const platform::db::SqlFilter& invoice,
                                  const QString& mode) {
    if (invoice.isEmpty())
        return 0;
    QVariantList params{mode};
    params += invoice.params();
    return company.execute(
        QStringLiteral("UPDATE Factura_Export_Continut SET Mod_Calcul_Valoare = ?") + invoice.sql(), params);
}

ExportHeaderEvents::ExportHeaderEvents(Frm_Factura_Export& editor) : QObject(&editor), editor_(editor) {
    hookKeys();
    hookLeaving();
}

QWidget* ExportHeaderEvents::control(const char* name) const {
    return editor_.header().control(QLatin1String(name));
}

MultiColumnCombo* ExportHeaderEvents::combo(const char* name) const {
    return editor_.header().combo(QLatin1String(name));
}

QString ExportHeaderEvents::text(const char* name) const {
    return platform::forms::controlValue(control(name)).toString();
}

// The user changed the combo since the window showed its value.
bool ExportHeaderEvents::userChanged(MultiColumnCombo* list) const {
    const platform::binding::Binder* binder = editor_.binder();
    return list->changedSinceShown() || (binder && binder->changedSinceShown(list));
}

void ExportHeaderEvents::setHeaderField(const char* field, const QVariant& value) {
    const auto* document = editor_.document();
    if (!document)
        return;
    const auto& header = document->parent();
    if (header->bof() || header->eof() || !header->isUpdatable())
        return;
    header->setValue(header->fieldIndex(QLatin1String(field)), value);
}

void ExportHeaderEvents::hookKeys() {
    for (const char* name : EnterBoxes) {
        QWidget* box = control(name);
        editor_.setEnterAsTab(box);
        editor_.setSelectAllOnFocus(box);
    }
    for (const char* name : EnterCombos)
        editor_.setEnterAsTab(control(name));
    // The window selects the text of one-line boxes; the multi-line ones select theirs here, once more
    // after the click that gave them the focus has placed the cursor. Of these, only TXT_InfoComanda
    // moves on with Enter: the other two take it as a line break.
    for (const char* name : {"TXT_InfoComanda", "TXT_InfoTransport", "TXT_InfoAmbalare"}) {
        auto* box = qobject_cast<QPlainTextEdit*>(control(name));
        editor_.setGotFocus(box, [box] {
            core::Select_All_Text(box);
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    core::Select_All_Text(box);
            });
        });
    }
}

void ExportHeaderEvents::onLeaving(const char* name, std::function<void(bool& cancel)> handler) {
    QWidget* w = control(name);
    auto* list = qobject_cast<MultiColumnCombo*>(w);
    editor_.setValidator(w, [list, handler = std::move(handler)](bool& cancel) {
        // A look-up combo keeps the focus while it holds a code that is in none of its rows.
        if (list && !list->acceptsLeaving()) {
            cancel = true;
            return;
        }
        handler(cancel);
    });
}

void ExportHeaderEvents::hookLeaving() {
    onLeaving("CHK_Incasare", [this](bool&) { paymentLeft(); });
    onLeaving(Buyer.combo, [this](bool&) { Fill_Partner_Block(false); });
    onLeaving(Consignee.combo, [this](bool&) { Fill_Partner_Block(true); });
    onLeaving("CMB_ModCalcul", [this](bool&) { modeLeft(); });
    editor_.setGotFocus(combo("CMB_ModCalcul"), [this] { modeAtEntry_ = combo("CMB_ModCalcul")->text(); });
    onLeaving("CMB_Moneda", [this](bool&) { Look_Up_Exchange_Rate("TXT_DocumentData"); });
    onLeaving("TXT_Data_Livrarii", [this](bool&) { Look_Up_Exchange_Rate("TXT_Data_Livrarii"); });
    onLeaving("TXT_DocumentData", [this](bool&) { documentDateLeft(); });
    for (const char* sum : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3", "TXT_Suma_4"})
        onLeaving(sum, [this](bool&) { goOn([this] { editor_.Set_Footers({line_column::Valoare}); }); });
    onLeaving("Scutit_TVA", [this](bool&) { exemptionLeft(); });
    onLeaving("TXT_VAT_Destinatar", [this](bool& cancel) { cancel = !consigneeVatAccepted(); });
}

// An unchecked payment box replaces the buyer block, at every leaving; a checked one changes nothing.
void ExportHeaderEvents::paymentLeft() {
    auto* box = qobject_cast<QCheckBox*>(control("CHK_Incasare"));
    if (box->checkState() != Qt::Unchecked)
        return;
    goOn([this] { platform::forms::setControlValue(control("TXT_Cumparator"), No_Payment_Block()); });
}

void ExportHeaderEvents::Fill_Partner_Block(bool consignee) {
    const PartnerControls& c = consignee ? Consignee : Buyer;
    MultiColumnCombo* list = combo(c.combo);
    if (!userChanged(list))
        return;
    goOn([&] { list->setText(list->text()); });
    // A code in none of the rows gives no block: the combo does not let the user leave it so.
    if (core::Is_Blank(list->text()) || list->currentRow() < 0 || !list->list())
        return;
    QVariantList row;
    const int columns = list->list()->fieldCount();
    for (int i = 0; i < columns; ++i)
        row << list->column(i);
    if (columns < 3)
        return;
    goOn([&] { platform::forms::setControlValue(control(c.block), Partner_Block_Text(row)); });
    const QVariant vat = row.at(columns - 2);
    if (!vat.isNull())
        goOn([&] { platform::forms::setControlValue(control(c.vat), vat.toString()); });
    const QVariant country = row.at(columns - 1);
    goOn([&] { combo(c.country)->setText(country.toString()); });
    goOn([&] { setHeaderField(c.countryField, country); });
}

// The lines of the saved invoice take the new mode at once. The editor keeps the lines trigger quiet on
// its connection, so their values are not recomputed here: the completion run when the editor closes
// (Iesiri_Calcul_Valori) brings them in line with the mode.
void ExportHeaderEvents::modeLeft() {
    MultiColumnCombo* list = combo("CMB_ModCalcul");
    if (!userChanged(list))
        return;
    goOn([&] { list->setText(list->text()); });
    const QString mode = list->text();
    if (core::Is_Blank(mode) || mode == modeAtEntry_)
        return;
    modeAtEntry_ = mode;
    const auto& s = core::shared();
    // The view mode writes nothing.
    if (s.Document_Mode != 0 && s.Company_Connection)
        goOn([&] { Set_Lines_Calculation_Mode(*s.Company_Connection, s.Export_Document_Filter, mode); });
    goOn([&] { editor_.Apply_Lohn_Column_Rule(mode); });
}

void ExportHeaderEvents::Look_Up_Exchange_Rate(const char* dateBox) {
    const QString currency = combo("CMB_Moneda")->text();
    const QString date = text(dateBox);
    if (core::Is_Blank(currency) || core::Is_Blank(date))
        return;
    std::optional<Decimal> rate;
    if (const auto& common = core::shared().Common_Connection)
        rate = documents::lookUpRate(*common, currency, date);
    QWidget* rateBox = control("TXT_Curs");
    // A rate in the box, even 0, is the user's and stays.
    if (!core::Is_Blank(text("TXT_Curs")))
        return;
    if (!rate) {
        // The box stays empty rather than valuing the invoice at 0.
        dialogs::msgBox(documents::missingRateMessage(currency, date), dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation);
        return;
    }
    goOn([&] {
        platform::forms::setControlValue(rateBox, platform::numbers::vbStr(rate->toVariant(), QLocale()));
    });
}

// A blank delivery date takes the invoice date as typed; the rate is looked up only when the delivery
// date box itself is left.
void ExportHeaderEvents::documentDateLeft() {
    if (core::Is_Blank(text("TXT_Data_Livrarii")))
        goOn([this] {
            platform::forms::setControlValue(control("TXT_Data_Livrarii"), text("TXT_DocumentData"));
        });
}

void ExportHeaderEvents::exemptionLeft() {
    const QVariant exempt = platform::forms::controlValue(control("Scutit_TVA"));
    for (const char* sum : {"Scutit_TVA_1", "Scutit_TVA_2", "Scutit_TVA_3", "Scutit_TVA_4"})
        goOn([&] { platform::forms::setControlValue(control(sum), exempt); });
}

bool ExportHeaderEvents::consigneeVatAccepted() {
    if (Consignee_Vat_Accepted(text("TXT_VAT_Destinatar")))
        return true;
    dialogs::msgBox(QStringLiteral("Cod de TVA incorect, mimim 2 caractere cod tara + cod tva"));
    return false;
}

} // namespace qo::exports
