/*
 * Lists the stored import structures of the company database in a combo, and opens the named one
 * in the structure editor or deletes it. Both handlers go by the combo's text, not by its current
 * row, and stop when it is blank. Modifying passes the choice on through the shared state and
 * closes this window; deleting keeps it open and calls loadList again, the same method that filled
 * the list at load.
 */
#include "import/frm_selectie_mod_preluare.h"

#include "core/error_text.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "import/frm_structura_fisiere.h"
#include "import/structure_editor.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/multi_column_combo.h"

#include <QPushButton>

namespace qo::import {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
using platform::forms::registry;
using platform::grid::GridColumn;

namespace {

constexpr quint32 ModifyBack = 0xFFFF80;
constexpr quint32 DeleteBack = 0x8080FF;

} // namespace

Frm_Selectie_Mod_Preluare::Frm_Selectie_Mod_Preluare() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Selectie Mod Preluare"));
    look::place(this, 0, 0, 4680, 2820);
    TDBSelectieModPreluare = new platform::grid::MultiColumnCombo(this);
    TDBSelectieModPreluare->setObjectName(QStringLiteral("TDBSelectieModPreluare"));
    TDBSelectieModPreluare->setListColumns(
        {GridColumn::forField(QStringLiteral("Nume_Structura"), QStringLiteral("Nume"), 1500),
         GridColumn::forField(QStringLiteral("Destinatia"), QStringLiteral("Destinatia"), 3300)});
    TDBSelectieModPreluare->setHeadingsBold(true);
    look::place(TDBSelectieModPreluare, 360, 480, 3855, 315);
    CmdModifica = new QPushButton(QStringLiteral("Modifica"), this);
    CmdModifica->setObjectName(QStringLiteral("CmdModifica"));
    CmdSterge = new QPushButton(QStringLiteral("Sterge Fisa"), this);
    CmdSterge->setObjectName(QStringLiteral("CmdSterge"));
    // Both buttons share one rectangle, so they cover one another when both are visible.
    for (auto [button, back] : {std::pair{CmdModifica, ModifyBack}, std::pair{CmdSterge, DeleteBack}}) {
        look::setBold(button);
        look::setColors(button, back);
        look::place(button, 1320, 1440, 1935, 495);
    }
    declareControls({QStringLiteral("TDBSelectieModPreluare"), QStringLiteral("CmdModifica"),
                     QStringLiteral("CmdSterge")});
    connect(CmdModifica, &QPushButton::clicked, this, [this] {
        guarded([this] { CmdModifica_Click(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
    connect(CmdSterge, &QPushButton::clicked, this, [this] {
        guarded([this] { CmdSterge_Click(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
}

Frm_Selectie_Mod_Preluare::~Frm_Selectie_Mod_Preluare() = default;

void Frm_Selectie_Mod_Preluare::onLoad() {
    if (QWidget* main = registry().find(QStringLiteral("Frm_Meniu_Principal")))
        setWindowIcon(main->windowIcon());
    loadList();
}

void Frm_Selectie_Mod_Preluare::loadList() {
    // Dropped first, so without a connection or after a failed query Structure_List is null and
    // does not hold outdated rows.
    Structure_List.reset();
    const auto& company = core::shared().Company_Connection;
    if (!company)
        return;
    // There is no WHERE, so structures of each destination appear, and no ORDER BY, so the code
    // must not rely on their order.
    auto list =
        company->query(QStringLiteral("SELECT Nume_Structura, Destinatia FROM StructuraFisiereAntet"));
    list->setReadOnly();
    Structure_List = std::move(list);
    core::Apply_Grid_Colors(*TDBSelectieModPreluare);
    TDBSelectieModPreluare->setList(Structure_List);
}

// The combo releases the list before the form drops its own reference.
void Frm_Selectie_Mod_Preluare::onUnload() {
    TDBSelectieModPreluare->setList(nullptr);
    Structure_List.reset();
}

void Frm_Selectie_Mod_Preluare::CmdModifica_Click() {
    core::SharedState& s = core::shared();
    s.Document_Mode = 1;
    const QString name = TDBSelectieModPreluare->text();
    if (core::Is_Blank(name, QStringLiteral("Nume structura"), true))
        return;
    // load receives only the window's name, so the chosen structure travels in
    // Import_Model_Filter, which must be set before the editor is loaded.
    s.Import_Model_Filter = structure::nameFilter(name);
    if (platform::forms::Form* editor = registry().load(QLatin1String(Frm_Structura_Fisiere::Name)))
        registry().show(editor);
    // Reached even when no editor could be loaded, so this window closes in either case.
    registry().unload(this);
}

void Frm_Selectie_Mod_Preluare::CmdSterge_Click() {
    const QString name = TDBSelectieModPreluare->text();
    if (core::Is_Blank(name, QStringLiteral("Nume"), true))
        return;
    try {
        // Used only in the question; the deletion itself goes by name alone.
        const QString destination =
            core::Value_Or_Default(TDBSelectieModPreluare->column(1), QString()).toString();
        const dialogs::Answer answer = dialogs::msgBox(
            QStringLiteral("Stergeti modul de preluare ? \r\n") + name + QStringLiteral(" - ") + destination,
            dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, QStringLiteral("CONFIRMARE STERGERE"));
        // Only Yes deletes. No and Cancel do not return: they go on to reload the list and empty
        // the box, just as after a deletion. The name is bound as a parameter, so an apostrophe in
        // it cannot break the statement.
        if (answer == dialogs::Answer::Yes)
            core::shared().Company_Connection->execute(
                QStringLiteral("DELETE FROM StructuraFisiereAntet WHERE Nume_Structura = ?"), {name});
    } catch (const Error& e) {
        // The database refuses the deletion while other records depend on the structure, which
        // gets a plain message; other errors show their number and text.
        if (e.number() == err::ConstraintRefused)
            dialogs::msgBox(QStringLiteral("Exista inregistrari legate\r\nNu se poate sterge"),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("MESAJ"));
        else
            dialogs::msgBox(core::Numbered_Error_Text(e.info()), dialogs::Buttons::Ok,
                            dialogs::Icon::Critical, QStringLiteral("EROARE"));
        // After a refusal the list and the typed name stay as they were.
        return;
    }
    goOn([this] { loadList(); });
    // Emptied so that the name just deleted is not left standing for the next click.
    TDBSelectieModPreluare->setText(QString());
}

} // namespace qo::import
