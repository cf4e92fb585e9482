/*
 * Builds and runs the window that lists the export invoices in a grid, with a column of command
 * buttons and a search row. The constructor makes the controls, hands the grid and its label to
 * the base class and lets ExportRegisterCommands connect the buttons. Loading passes the shared
 * filter, the select and the order to loadRegister, which is also given the buttons. After that
 * the window answers questions about the list: which fields form a row's key, what the current row
 * holds and where the grid's layout is kept.
 */
#include "exports/frm_lista_fact_exp.h"

#include "core/shared_state.h"
#include "exports/export_register_commands.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/core/values.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QLabel>
#include <QPushButton>

namespace qo::exports {

namespace look = qo::platform::forms::look;
namespace ui = qo::platform::ui;
using documents::RegisterColumn;
using platform::grid::Grid;

namespace {

using qo::platform::ui::ole::LightRed;
using qo::platform::ui::ole::Purple;
constexpr quint32 LightGreen = qo::platform::ui::ole::MintGreen;
using qo::platform::ui::ole::PaleGreen;

} // namespace

// Has no condition or order of its own: the filter and the sort order are handed to loadRegister
// separately.
QString exportRegisterSelect() {
    return QStringLiteral("SELECT * FROM Lista_FactEXP");
}

// Newest documents first. Of two invoices with the same document date, the one with the later
// delivery date comes first, and the number decides when both dates are equal.
QString exportRegisterOrder() {
    return QStringLiteral("Document_Data DESC, Data_Livrarii DESC, Document_Numar DESC");
}

const QList<RegisterColumn>& Frm_Lista_Fact_EXP::columns() const {
    using namespace documents::register_column;
    using namespace documents::register_column;
    // Built once at the first call, so the returned reference stays valid. The captions "Nr TVA"
    // and "Moneda" each occur twice; the field name is what tells the columns apart.
    static const QList<RegisterColumn> list = {
        {"Document_Numar", "Doc Numar", 1300, General, "", false, true},
        {"Document_Data", "Doc Data", 1000, Centre, "", false, true},
        {"Data_Livrarii", "Data Livrarii", 1000, Centre, "", false, true},
        {"Tip_Operatiune", "Tip Operatiune", 1000, Centre, "", false, true},
        {"Nume_Destinatar", "Destinatar", 1200, General, "", false, true},
        {"VAT_No_Destinatar", "Nr TVA", 800, General, "", false, true},
        {"Nume_Cumparator", "Cumparator", 1200, General, "", false, true},
        {"VAT_No_Cumparator", "Nr TVA", 800, General, "", false, true},
        {"Scutit_TVA", "Scutit TVA", 900, Centre, "", true, true},
        {"SeIncaseaza", "Se Incaseaza", 900, Centre, "", true, true},
        {"Cond_Livrare", "Incoterms", 700, Centre, "", false, true},
        {"Numar_Doc_Transport", "Nr doc. transp.", 1200, General, "", false, true},
        {"AutoNumar", "AUTO Nr", 1200, General, "", false, true},
        {"Moneda", "Moneda", 900, Centre, "", false, true},
        {"Curs_Schimb", "Curs", 900, General, "", false, true},
        {"Anulata", "Anulata", 700, Centre, "", true, true},
        {"Inchisa", "Inchisa", 700, Centre, "", true, true},
        {"Tip_Tranzactie", "Nat Tranzactie", 800, Centre, "", false, true},
        {"Mod_Calcul", "Mod Calcul", 800, Centre, "", false, true},
        {"Valoare_Valuta", "Valoare Valuta", 700, Right, Amount, false, true},
        {"Valoare_Materiale", "Valoare Materiale", 700, Right, Amount, false, true},
        {"Valoare_Lei", "Valoare LEI", 700, Right, Amount, false, true},
        {"Valoare_Stat", "Valoare Stat", 800, Right, Amount, false, true},
        {"Moneda_Stat", "Moneda", 800, Centre, "", false, true},
    };
    return list;
}

Frm_Lista_Fact_EXP::Frm_Lista_Fact_EXP() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Lista FACTURILOR DE EXPORT"));
    look::place(this, 0, 0, 11880, 8490);

    ListaFactEXP = new Grid(this);
    ListaFactEXP->setObjectName(QStringLiteral("ListaFactEXP"));
    look::place(ListaFactEXP, 600, 600, 9615, 6735);

    Label2 = look::label(this, "Label2", QString(), true);
    look::setTextColor(Label2, Purple);
    look::place(Label2, 600, 240, 5055, 240);

    CmdSortDoc = sortButton(8520);
    look::setColors(CmdSortDoc, PaleGreen);

    buildCommandButtons();

    buildSearchRow();

    // Comes after the controls have been built. The names must match their object names, so a
    // control renamed above has to be renamed here as well.
    declareControls(
        {QStringLiteral("ListaFactEXP"), QStringLiteral("CmdAdauga"), QStringLiteral("CmdModificare"),
         QStringLiteral("CmdVizualizare"), QStringLiteral("CmdPack"), QStringLiteral("CmdCalculeaza"),
         QStringLiteral("CmdInchide"), QStringLiteral("CmdRapoarte"), QStringLiteral("CmdSterge"),
         QStringLiteral("CmdListaExcel"), QStringLiteral("Combo_Field"), QStringLiteral("Txt_SearchValue"),
         QStringLiteral("CmdCautare"), QStringLiteral("CmdFilter"), QStringLiteral("CmdSortDoc")});

    setListControls(ListaFactEXP, Label2);
    // Made last, because connectButtons needs the buttons to exist.
    commands_ = std::make_unique<ExportRegisterCommands>(*this);
    commands_->connectButtons();
}

// Defaulted here, where ExportRegisterCommands is a complete type, as deleting it through a
// unique_ptr requires.
Frm_Lista_Fact_EXP::~Frm_Lista_Fact_EXP() = default;

void Frm_Lista_Fact_EXP::buildCommandButtons() {
    CmdAdauga = commandButton("CmdAdauga", "Adauga", "Adauga un document nou", 600);
    CmdModificare = commandButton("CmdModificare", "Modificare", "Modifica documentul selectat", 1080);
    CmdVizualizare = commandButton("CmdVizualizare", "Vizualizare", "", 1560);
    CmdPack = commandButton("CmdPack", "PackingList", "", 2160);
    CmdCalculeaza =
        commandButton("CmdCalculeaza", "Calcul FOB", "Calcul valoare statistica la frontiera romana", 2640);
    // This button gets its action here; the others made in this method are left for
    // connectButtons.
    CmdListaExcel = commandButton("CmdListaExcel", "Exporta Excel", "", 6480);
    CmdListaExcel->setAction([this] { exportToExcel(); });

    CmdInchide = plainButton("CmdInchide", "Inchide Factura", LightRed, 3240, 375);
    CmdRapoarte = plainButton("CmdRapoarte", "Rapoarte", LightGreen, 3720, 495);
    CmdSterge = plainButton("CmdSterge", "Sterge", LightRed, 4320, 375);
}

void Frm_Lista_Fact_EXP::onLoad() {
    // The filter is the shared one, which onUnload passes to unloadRegister again.
    loadRegister(core::shared().Export_Document_Filter, exportRegisterSelect(), exportRegisterOrder(),
                 {CmdAdauga, CmdModificare, CmdVizualizare, CmdPack, CmdCalculeaza, CmdInchide, CmdRapoarte,
                  CmdSterge, CmdListaExcel, CmdSortDoc});
}

// The invoice editor leaves Document_Mode as it was when it closes, so the mode still tells here
// what the editor was opened for. It also means that later activations refresh the list too, until
// the mode is set to 0.
void Frm_Lista_Fact_EXP::onActivate() {
    // Back from an editor that changed or added an invoice: the list shows it. Not after viewing.
    if (core::shared().Document_Mode != 0)
        goOn([this] { refreshRows(); });
}

void Frm_Lista_Fact_EXP::onUnload() {
    unloadRegister(core::shared().Export_Document_Filter);
}

// Changes the shared state, not the window, which is why it can be const. The invoice editor
// empties both fields when it closes. The order is stored in upper case here, while onLoad passes
// it as written, so the two texts are not equal character by character.
void Frm_Lista_Fact_EXP::setInitialQuery() const {
    core::SharedState& s = core::shared();
    s.Register_Sql = exportRegisterSelect();
    s.Register_Order = exportRegisterOrder().toUpper();
}

// The number and the date together identify an invoice. currentRegisterRow fills its key in this
// same order, and the two must stay in step.
QStringList Frm_Lista_Fact_EXP::keyFields() const {
    return {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")};
}

std::optional<documents::RegisterRow> Frm_Lista_Fact_EXP::currentRegisterRow() const {
    // Without a list or a current row there is nothing to describe, and callers get nullopt; they
    // must test for it before using the key.
    const auto& rows = registerRows();
    if (!rows || rows->bof() || rows->eof())
        return std::nullopt;
    documents::RegisterRow row;
    row.key << rows->value(QStringLiteral("Document_Numar")) << rows->value(QStringLiteral("Document_Data"));
    const QVariant closed = rows->value(QStringLiteral("Inchisa"));
    // An empty or null Inchisa counts as not closed; it is tested first, so flag() is not asked
    // about a missing value.
    row.validatedOrClosed = !platform::values::isEmptyOrNull(closed) && platform::values::flag(closed);
    row.deliveryTerms = rows->value(QStringLiteral("Cond_Livrare")).toString();
    return row;
}

QString Frm_Lista_Fact_EXP::layoutFile() {
    return platform::paths::progPath(QStringLiteral("System/Layout/Frm_Lista_Fact_EXP_ListaFactEXP.grx"));
}

// Follows the pattern the invoice editor uses for its lines grid, "Save_" and the grid's object
// name, but written out; renaming the grid does not change it.
QString Frm_Lista_Fact_EXP::layoutName() {
    return QStringLiteral("Save_ListaFactEXP");
}

void registerExportRegister() {
    platform::forms::registry().registerForm<Frm_Lista_Fact_EXP>(QLatin1String(Frm_Lista_Fact_EXP::Name));
}

} // namespace qo::exports
