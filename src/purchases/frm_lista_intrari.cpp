/*
 * Builds the window that lists the purchase documents and leaves the list work itself to the
 * shared register form it derives from. The constructor makes the grid, labels and buttons, hands
 * the grid and Label2 to the base form, and then creates the command object that connects the
 * buttons. Loading and unloading pass the same shared filter object to the base, while activation
 * looks at the shared document mode to decide on a refresh. The commands learn which document they
 * act on through currentRegisterRow, which reads the base form's recordset.
 */
#include "purchases/frm_lista_intrari.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/register_query.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QLabel>
#include <QPushButton>

namespace qo::purchases {

namespace look = qo::platform::forms::look;
namespace ui = qo::platform::ui;
using platform::db::Recordset;
using platform::db::RecordsetEvent;
using platform::grid::Grid;

namespace {

using qo::platform::ui::ole::Green;
using qo::platform::ui::ole::Purple;

} // namespace

Frm_Lista_Intrari::Frm_Lista_Intrari() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(
        QStringLiteral("Lista Intrari Materii Prime / Materiale / Produse Finite / Diverse marfuri"));
    look::place(this, 0, 0, 11880, 8490);

    ListaIntrari = new Grid(this);
    ListaIntrari->setObjectName(QStringLiteral("ListaIntrari"));
    look::place(ListaIntrari, 600, 600, 9615, 6735);

    Label2 = look::label(this, "Label2", QString(), true);
    look::setTextColor(Label2, Purple);
    look::place(Label2, 600, 105, 5055, 240);
    Label3 = look::label(this, "Label3",
                         QStringLiteral("*) click pe capul coloanei pentru sortare dupa acea coloana"));
    look::setTextColor(Label3, ui::ole::Blue);
    look::place(Label3, 600, 360, 5055, 240);
    // The placed width may be too small for the text in the current font, so the label grows to
    // its size hint. It never shrinks below the placed width, and the height stays as placed.
    Label3->resize(std::max(Label3->width(), Label3->sizeHint().width()), Label3->height());

    CmdSortDoc = sortButton(8160);

    buildCommandButtons();

    buildSearchRow();

    // These are plain strings, so the compiler does not notice when a control is renamed and its
    // entry here is not. The two labels are not in the list.
    declareControls(
        {QStringLiteral("ListaIntrari"), QStringLiteral("CmdAdauga"), QStringLiteral("CmdModificare"),
         QStringLiteral("CmdVizualizare"), QStringLiteral("CmdCalculeaza"), QStringLiteral("CmdTaxare"),
         QStringLiteral("CmdRapoarte"), QStringLiteral("CmdValidare"), QStringLiteral("CmdSterge"),
         QStringLiteral("CmdListaExcel"), QStringLiteral("Combo_Field"), QStringLiteral("Txt_SearchValue"),
         QStringLiteral("CmdCautare"), QStringLiteral("CmdFilter"), QStringLiteral("CmdSortDoc")});

    setListControls(ListaIntrari, Label2);
    // Kept until the end because connectButtons is handed this form and needs the button pointers,
    // which are null until buildCommandButtons has run.
    commands_ = std::make_unique<RegisterCommands>(*this);
    commands_->connectButtons(*this);
}

Frm_Lista_Intrari::~Frm_Lista_Intrari() = default;

void Frm_Lista_Intrari::buildCommandButtons() {
    // The document commands get their work with the document editor; until then they stand in place.
    CmdAdauga = commandButton("CmdAdauga", "Adauga", "Adauga un document nou", 600);
    CmdModificare = commandButton("CmdModificare", "Modificare", "Modifica documentul selectat", 1080);
    CmdVizualizare = commandButton("CmdVizualizare", "Vizualizare", "", 1560);
    CmdCalculeaza =
        commandButton("CmdCalculeaza", "Calcul CIF", "Calcul valoare statistica la frontiera romana", 2160);
    CmdTaxare = commandButton("CmdTaxare", "Taxare", "", 2640);
    CmdValidare = commandButton("CmdValidare", "Validare", "", 4200);
    CmdListaExcel = commandButton("CmdListaExcel", "Exporta Excel", "", 6480);
    // The only action set in this method. The eight other buttons made here are the document
    // commands and are left to connectButtons.
    CmdListaExcel->setAction([this] { exportToExcel(); });

    CmdRapoarte = plainButton("CmdRapoarte", "Rapoarte", Green, 3120, 495);
    CmdSterge = plainButton("CmdSterge", "Sterge", ui::ole::Red, 4800, 375);
}

void Frm_Lista_Intrari::onLoad() {
    // The filter is the shared object itself, the same one that onUnload passes back. The list
    // holds the nine buttons made by buildCommandButtons, without the sort button.
    loadRegister(core::shared().Purchase_Document_Filter, registerSelect(), registerDefaultOrder(),
                 {CmdAdauga, CmdModificare, CmdVizualizare, CmdCalculeaza, CmdTaxare, CmdRapoarte,
                  CmdValidare, CmdSterge, CmdListaExcel});
}

void Frm_Lista_Intrari::onActivate() {
    // Back from an editor that changed a document: the list shows its new values. Not after viewing.
    if (core::shared().Document_Mode != 0)
        goOn([this] { Refresh_Register(); });
}

void Frm_Lista_Intrari::onUnload() {
    unloadRegister(core::shared().Purchase_Document_Filter);
}

std::optional<documents::RegisterRow> Frm_Lista_Intrari::currentRegisterRow() const {
    const auto& rowsHeld = registerRows();
    // Without a recordset, or with the position before the first or after the last row, there is
    // no current document. An empty recordset falls under this too, so callers must test the
    // result before using the key.
    if (!rowsHeld || rowsHeld->bof() || rowsHeld->eof())
        return std::nullopt;
    const Recordset& rows = *rowsHeld;
    documents::RegisterRow row;
    // The key values are told apart by position alone. Their order is number, document date,
    // intern date and supplier, the same as in the key columns that tie a document's header to its
    // lines.
    for (const char* field : {"Document_Numar", "Document_Data", "Document_Intern_Data", "Cod_Furnizor"})
        row.key << rows.value(QLatin1String(field));
    const QVariant validated = rows.value(QStringLiteral("Validat"));
    // The blank test comes first, so flag is asked only about a real value and a document with an
    // empty or null Validat counts as not validated.
    row.validatedOrClosed = !platform::values::isEmptyOrNull(validated) && platform::values::flag(validated);
    row.deliveryTerms = rows.value(QStringLiteral("Incoterms_COD")).toString();
    return row;
}

void Frm_Lista_Intrari::setInitialQuery() const {
    // Although the method is const, it changes state shared with the rest of the program: an order
    // chosen earlier is replaced by the default one.
    core::shared().Register_Order = registerDefaultOrder();
}

QString Frm_Lista_Intrari::layoutFile() {
    return platform::paths::progPath(QStringLiteral("System/Layout/Frm_Lista_Intrari_ListaIntrari.grx"));
}

QString Frm_Lista_Intrari::layoutName() {
    return QStringLiteral("Save_ListaIntrari");
}

void registerPurchaseRegister() {
    // Registers the class under the same constant that the constructor uses as object name, so the
    // two names cannot drift apart.
    platform::forms::registry().registerForm<Frm_Lista_Intrari>(QLatin1String(Frm_Lista_Intrari::Name));
}

} // namespace qo::purchases
