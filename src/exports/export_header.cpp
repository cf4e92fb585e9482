/*
 * Builds the invoice header's controls from one table and places them on the pages of the editor's
 * tab strip. The constructor first makes sure the pages exist, then creates, names and tags the
 * controls, and lays the pages out last. Binding follows as a separate step, which connects the
 * controls to their columns and then fills the pick lists. Lookups by name, the control order and
 * the view mode all work on the list of controls kept from construction.
 */
#include "exports/export_header.h"

#include "core/shared_state.h"
#include "exports/export_header_layout.h"
#include "platform/binding/binder.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qo::exports {

using platform::grid::MultiColumnCombo;

namespace {

// Decides which widget class makeControl creates, and with it how setReadOnly closes the control.
enum class Kind { Text, MultiLine, Combo, Check };

// One row describes a control completely; the constructor uses the name, kind, page and tag, while
// the column waits for Bind_Header_Fields.
struct HeaderControl {
    // Becomes the object name, by which the rest of the editor finds the control, so it must be
    // unique even when letter case is ignored.
    const char* name;
    Kind kind;
    // Indexes the constructor's frames array without a check, so it must lie between 0 and
    // PageCount - 1.
    int page;
    const char* column;
    // Only "1" makes the control mandatory for First_Blank_Mandatory; "0" and the empty tag are
    // both optional there.
    const char* tag;
};

// The header controls page by page, with the column each one shows and its tag ("1" mandatory).
const HeaderControl Controls[] = {
    {"TXT_DocumentNumar", Kind::Text, 0, "Document_Numar", "1"},
    {"TXT_DocumentData", Kind::Text, 0, "Document_Data", "1"},
    {"TXT_Data_Livrarii", Kind::Text, 0, "Data_Livrarii", "1"},
    {"Combo_TipOperatiune", Kind::Combo, 0, "Tip_Operatiune", "1"},
    {"Combo_TipTranzactie", Kind::Combo, 0, "Tip_Tranzactie", "1"},
    {"CMB_Moneda", Kind::Combo, 0, "Moneda", "1"},
    {"TXT_Curs", Kind::Text, 0, "Curs_Schimb", "1"},
    {"CHK_Incasare", Kind::Check, 0, "SeIncaseaza", "1"},
    {"CMB_ModCalcul", Kind::Combo, 0, "Mod_Calcul", "1"},
    {"TXT_InfoComanda", Kind::MultiLine, 0, "Info_Comanda", ""},
    {"TXT_DVNumar", Kind::Text, 0, "Nr_DVE", ""},
    {"TXT_DVData", Kind::Text, 0, "Data_DVE", ""},
    {"TXT_Nume", Kind::Text, 0, "Nume", ""},
    {"TXT_Functie", Kind::Text, 0, "Functie", ""},
    {"TXT_Vanzator", Kind::MultiLine, 1, "Vanzator", "1"},
    {"TXT_CF", Kind::Text, 1, "VAT_No_Vanzator", "1"},
    {"CMB_CodCumparator", Kind::Combo, 1, "Cod_Cumparator", ""},
    {"TXT_Cumparator", Kind::MultiLine, 1, "Cumparator", "1"},
    {"TXT_VAT_Cumparator", Kind::Text, 1, "VAT_No_Cumparator", "1"},
    {"Combo_TaraCumparator", Kind::Combo, 1, "Cod_Tara_Cumparator", "1"},
    {"CMB_CodDestinatar", Kind::Combo, 1, "Cod_Destinatar", ""},
    {"TXT_Destinatar", Kind::MultiLine, 1, "Destinatar", "1"},
    {"TXT_VAT_Destinatar", Kind::Text, 1, "VAT_No_Destinatar", "1"},
    {"Combo_TaraDestinatar", Kind::Combo, 1, "Cod_Tara_Destinatar", "1"},
    {"Combo_ModTransport", Kind::Combo, 2, "Mod_Transport", "1"},
    {"CMB_CondLivrare", Kind::Combo, 2, "Cond_Livrare", "1"},
    {"TXT_CondLivrareLoc", Kind::Text, 2, "Loc_Livrare", ""},
    {"TXT_DocTransport", Kind::Text, 2, "Numar_Doc_Transport", ""},
    {"TXT_AutoNr", Kind::Text, 2, "AutoNumar", ""},
    {"TXT_Delegat", Kind::Text, 2, "Nume_Delegat", ""},
    {"TXT_Buletin", Kind::Text, 2, "Document_Delegat", ""},
    {"TXT_InfoTransport", Kind::MultiLine, 2, "Info_Transport", ""},
    {"TXT_InfoAmbalare", Kind::MultiLine, 2, "Info_Ambalare", ""},
    {"TXT_TermenPlataZile", Kind::Text, 3, "Termen_Plata_Zile", ""},
    {"TXT_InfoPlata", Kind::Text, 3, "Info_Plata", ""},
    {"Scutit_TVA", Kind::Check, 3, "Scutit_TVA", ""},
    {"TXT_Scutit_TVA_Explicatie", Kind::MultiLine, 3, "Explicatii_TVA", ""},
    {"TXT_ProcTVA", Kind::Text, 3, "Proc_TVA", "1"},
    {"Check_OpTriunghiulara", Kind::Check, 3, "Op_Triunghiulara", ""},
    {"Combo_OP_Conta", Kind::Combo, 3, "TIP_OP_CONTA", "0"},
    {"TXT_DescSuma_1", Kind::Text, 3, "Adauga_desc_1", ""},
    {"TXT_Suma_1", Kind::Text, 3, "Adauga_valoare_1", ""},
    {"Scutit_TVA_1", Kind::Check, 3, "Scutit_TVA_1", ""},
    {"TXT_DescSuma_2", Kind::Text, 3, "Adauga_desc_2", ""},
    {"TXT_Suma_2", Kind::Text, 3, "Adauga_valoare_2", ""},
    {"Scutit_TVA_2", Kind::Check, 3, "Scutit_TVA_2", ""},
    {"TXT_DescSuma_3", Kind::Text, 3, "Adauga_desc_3", ""},
    {"TXT_Suma_3", Kind::Text, 3, "Adauga_valoare_3", ""},
    {"Scutit_TVA_3", Kind::Check, 3, "Scutit_TVA_3", ""},
    {"TXT_DescSuma_4", Kind::Text, 3, "Scade_desc", ""},
    {"TXT_Suma_4", Kind::Text, 3, "Scade_valoare", ""},
    {"Scutit_TVA_4", Kind::Check, 3, "Scutit_TVA_4", ""},
    {"TXT_AlteComentarii", Kind::MultiLine, 4, "Alte_Comentarii", ""},
    {"TXT_TextStandard", Kind::MultiLine, 4, "Text_Standard", ""},
};

// The order in which the controls are bound to their columns.
const char* const BindingOrder[] = {
    "CHK_Incasare",
    "TXT_Curs",
    "TXT_AlteComentarii",
    "TXT_TextStandard",
    "TXT_Functie",
    "TXT_Nume",
    "TXT_Suma_4",
    "TXT_DescSuma_4",
    "TXT_Suma_3",
    "TXT_DescSuma_3",
    "TXT_Suma_2",
    "TXT_DescSuma_2",
    "TXT_Suma_1",
    "TXT_DescSuma_1",
    "TXT_DVNumar",
    "TXT_DVData",
    "TXT_InfoAmbalare",
    "TXT_InfoComanda",
    "TXT_InfoTransport",
    "TXT_InfoPlata",
    "TXT_TermenPlataZile",
    "TXT_ProcTVA",
    "Scutit_TVA",
    "Scutit_TVA_1",
    "Scutit_TVA_2",
    "Scutit_TVA_3",
    "Scutit_TVA_4",
    "TXT_Scutit_TVA_Explicatie",
    "TXT_AutoNr",
    "TXT_DocTransport",
    "TXT_CondLivrareLoc",
    "TXT_Cumparator",
    "TXT_Destinatar",
    "TXT_Vanzator",
    "TXT_DocumentData",
    "TXT_Data_Livrarii",
    "TXT_DocumentNumar",
    "CMB_CodDestinatar",
    "CMB_ModCalcul",
    "CMB_Moneda",
    "CMB_CondLivrare",
    "CMB_CodCumparator",
    "TXT_CF",
    "TXT_VAT_Cumparator",
    "TXT_VAT_Destinatar",
    "Combo_ModTransport",
    "Combo_TaraCumparator",
    "Combo_TaraDestinatar",
    "Combo_TipOperatiune",
    "Combo_TipTranzactie",
    "Check_OpTriunghiulara",
    "Combo_OP_Conta",
    "TXT_Delegat",
    "TXT_Buletin",
};

// The mandatory controls lead the window's control order, in the order the save tests them.
const char* const MandatoryOrder[] = {
    "CMB_ModCalcul",        "TXT_Curs",
    "TXT_Data_Livrarii",    "CHK_Incasare",
    "TXT_DocumentNumar",    "TXT_DocumentData",
    "CMB_Moneda",           "Combo_TipTranzactie",
    "Combo_TipOperatiune",  "TXT_ProcTVA",
    "TXT_Cumparator",       "TXT_VAT_Cumparator",
    "TXT_Destinatar",       "TXT_VAT_Destinatar",
    "TXT_Vanzator",         "TXT_CF",
    "Combo_TaraCumparator", "Combo_TaraDestinatar",
    "CMB_CondLivrare",      "Combo_ModTransport",
};

// The position in Pages is the page number, which has to agree with the page numbers in Controls.
struct PageCaption {
    const char* caption;
    const char* tip;
};

// The fixed size rejects a surplus entry at compile time, but a missing one would leave null
// captions, so raise PageCount and add the entry together.
const PageCaption Pages[ExportHeader::PageCount] = {
    {"General", "Informatii Generale"},
    {"Cumparator", "Vanzator, Cumparator, Destinatar"},
    {"Transport", "Mod Transport, Cond. Livrare, Ambalare"},
    {"Financiar", "Termen plata, TVA, Alte Sume"},
    {"Altele", "Alte informatii"},
};

// The page frame passed as parent owns the new widget; the header keeps only a plain pointer to
// it.
QWidget* makeControl(Kind kind, QWidget* parent) {
    switch (kind) {
    case Kind::Text:
        return new QLineEdit(parent);
    case Kind::MultiLine: {
        auto* box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setTabChangesFocus(true); // Enter starts a new line; Tab goes on
        return box;
    }
    case Kind::Combo: {
        auto* list = new MultiColumnCombo(parent);
        // Typing is allowed in the list, which is why the constructor attaches a validation to
        // each combo.
        list->setTypingAllowed(true);
        list->setOpenWhileTyping(true);
        return list;
    }
    case Kind::Check:
        return new QCheckBox(parent);
    }
    // Reached only by a value outside the enumerators. The constructor uses the result without a
    // null test, so a new Kind needs its own case above.
    return nullptr;
}

// The page frame `index` of the tab strip, added with its caption and tip when the strip lacks it.
QWidget* pageFrame(platform::forms::TabPages& pages, int index) {
    // Pages already in the strip keep their captions and tips. With two pages present and index 3
    // asked for, the loop adds pages 2 and 3, so no number is skipped.
    while (pages.count() <= index) {
        // Taken before addPage raises the count, so the frame's name, caption and tip all use the
        // same number.
        const int next = pages.count();
        auto* frame = new QWidget;
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(next));
        const int tab = pages.addPage(QLatin1String(Pages[next].caption), frame);
        pages.tabBar()->setTabToolTip(tab, QLatin1String(Pages[next].tip));
    }
    return pages.page(index);
}

} // namespace

// The tab strip is the QObject parent and deletes the header with itself. The form is held by
// reference and must outlive every use of it here.
ExportHeader::ExportHeader(platform::forms::Form& form, platform::forms::TabPages& pages)
    : QObject(&pages), form_(form) {
    QWidget* frames[PageCount] = {};
    // The frames come first because each control needs its frame as parent when it is created.
    for (int p = 0; p < PageCount; ++p)
        frames[p] = pageFrame(pages, p);
    for (const HeaderControl& c : Controls) {
        QWidget* w = makeControl(c.kind, frames[c.page]);
        w->setObjectName(QLatin1String(c.name));
        platform::forms::setTag(w, QLatin1String(c.tag));
        if (auto* list = qobject_cast<MultiColumnCombo*>(w))
            list->attachValidation(form_); // a typed code that is in no row keeps the focus
        // Both lists grow together, one entry per control, because pageOf reads the page at the
        // control's index; adding to just one would shift the pages of later controls.
        controls_ << w;
        pages_ << c.page;
    }
    // Runs after the loop, when each frame holds all its controls under their final names.
    for (int p = 0; p < PageCount; ++p)
        header_layout::layOutPage(p, frames[p]);
}

ExportHeader::~ExportHeader() = default;

// Searches the list from the start and returns the first match, so "txt_curs" finds TXT_Curs. The
// page frames keep ownership of the result.
QWidget* ExportHeader::control(const QString& name) const {
    for (QWidget* w : controls_)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

MultiColumnCombo* ExportHeader::combo(const QString& name) const {
    // Also null for a header control that is not a combo, such as TXT_Curs, since qobject_cast
    // passes null through and rejects other classes.
    return qobject_cast<MultiColumnCombo*>(control(name));
}

int ExportHeader::pageOf(const QString& name) const {
    QWidget* w = control(name);
    // For "TXT_Suma_1" the index found in controls_ leads to 3 in pages_. The null test comes
    // first because indexOf would give -1, which at() does not accept.
    return w ? pages_.at(controls_.indexOf(w)) : -1;
}

// The twenty names of MandatoryOrder come first and the other 34 controls follow in table order.
// CMB_ModCalcul therefore leads although it is ninth in the table, and TXT_InfoComanda is the
// first of the rest.
QList<QWidget*> ExportHeader::controlOrder() const {
    QList<QWidget*> order;
    // A name that matches no control would put a null in the list, which First_Blank_Mandatory
    // skips, so a misspelling here shows no error.
    for (const char* name : MandatoryOrder)
        order << control(QLatin1String(name));
    for (QWidget* w : controls_)
        if (!order.contains(w))
            order << w;
    return order;
}

// BindingOrder gives the sequence and Controls the column, so a new control needs an entry in
// both; one absent from BindingOrder is created but never bound.
void ExportHeader::Bind_Header_Fields(platform::binding::Binder& binder) {
    // Held in a QPointer, which becomes null by itself when the binder is destroyed.
    binder_ = &binder;
    for (const char* name : BindingOrder)
        for (const HeaderControl& c : Controls)
            if (qstrcmp(c.name, name) == 0)
                binder.bind(control(QLatin1String(name)), QLatin1String(c.column));
    // Comes last, so a binding that raises leaves the pick lists unfilled.
    Fill_Pick_Lists();
}

void ExportHeader::setReadOnly(bool on) {
    readOnly_ = on;
    // The const view keeps the loop from detaching, and so copying, the shared list.
    for (QWidget* w : std::as_const(controls_)) {
        // A read-only text box still lets the user select and copy its text, which a disabled one
        // would not.
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setReadOnly(on);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            text->setReadOnly(on);
        else
            w->setEnabled(!on); // combos and check boxes take no choice
    }
}

// The growth is added to the present sizes, not to stored design sizes, so each further call
// enlarges the grid and moves the label again.
void ExportHeader::Resize_To_Screen() {
    const core::SharedState& s = core::shared();
    const int dw = platform::ui::twipsToPixels(s.Extra_Width);
    const int dh = platform::ui::twipsToPixels(s.Extra_Height);
    // A form without this control is left as it is; the label below is handled independently.
    if (QWidget* grid = form_.findControl(QStringLiteral("GridFactCon")))
        grid->resize(grid->width() + dw, grid->height() + dh);
    if (QWidget* label = form_.findControl(QStringLiteral("Lbl_Mesaj")))
        label->setGeometry(label->x(), label->y() + dh, label->width() + dw, label->height());
}

// Static, so the strip can be sized before a header exists; the figure comes from the same layout
// code that places the controls.
QSize ExportHeader::pageSizeTwips() {
    return header_layout::pageSizeTwips();
}

} // namespace qo::exports
