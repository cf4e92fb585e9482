#include "purchases/purchase_header.h"

#include "platform/binding/binder.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form.h"
#include "platform/grid/multi_column_combo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qo::purchases {

namespace {

enum class Kind { Text, Combo, MultiLine, Check };

struct HeaderControl {
    const char* name;
    Kind kind;
    const char* column;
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
constexpr int ControlsBeforeGrid = 30;

// The mandatory controls in the order the save tests them.
const char* const MandatoryOrder[] = {
    "TXT_ReceptieData",    "TXT_DocumentData",    "TXT_DocumentNumar",  "Combo_TipDocument",
    "Combo_TipOperatiune", "Combo_TipTranzactie", "Combo_Moneda",       "Combo_Furnizor",
    "Combo_CondLivrare",   "Combo_ModTransport",  "Combo_TaraFurnizor", "Combo_TaraExp",
};

QWidget* makeControl(Kind kind, QWidget* parent) {
    switch (kind) {
    case Kind::Text:
        return new QLineEdit(parent);
    case Kind::Combo:
        return new platform::grid::MultiColumnCombo(parent);
    case Kind::MultiLine:
        return new QPlainTextEdit(parent);
    case Kind::Check:
        return new QCheckBox(parent);
    }
    return nullptr;
}

} // namespace

PurchaseHeader::PurchaseHeader(platform::forms::Form& form, QWidget* area, HeaderHooks hooks)
    : QObject(area), form_(form), hooks_(std::move(hooks)),
      binder_(std::make_unique<platform::binding::Binder>()) {
    auto* layout = new QVBoxLayout(area);
    int index = 0;
    for (const HeaderControl& c : Controls) {
        QWidget* w = makeControl(c.kind, area);
        w->setObjectName(QLatin1String(c.name));
        platform::forms::setTag(w, c.mandatory ? QStringLiteral("1")
                                               : (c.kind == Kind::Combo ? QStringLiteral("0") : QString()));
        layout->addWidget(w);
        (index++ < ControlsBeforeGrid ? beforeGrid_ : afterButtons_) << w;
    }
    buttonArea_ = new QWidget(area);
    layout->addWidget(buttonArea_);
}

PurchaseHeader::~PurchaseHeader() = default;

void PurchaseHeader::Bind_Header_Fields(const std::shared_ptr<platform::db::Recordset>& header) {
    binder_->setRecordset(header);
    for (const HeaderControl& c : Controls)
        binder_->bind(form_.findControl(QLatin1String(c.name)), QLatin1String(c.column));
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
        controls << form_.findControl(QLatin1String(name));
    return controls;
}

QWidget* PurchaseHeader::buttonArea() const {
    return buttonArea_;
}

} // namespace qo::purchases
