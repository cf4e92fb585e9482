/*
 * Turns the name of a menu item into an action or an open window. For a window the order is fixed:
 * close the others if the item asks for it, store the requests in the shared state, load the
 * target, write its controls, show it. The requests go first because the target reads them while
 * loading, and the controls come later because they exist only once it is loaded. Several commands
 * share one target and differ just in what these two steps write. Errors pass up to the outermost
 * call, which reports them against the main window.
 */
#include "login/menu_dispatch.h"

#include "core/reference_tables.h"
#include "core/reference_writers.h"
#include "core/shared_state.h"
#include "core/start_with_file.h"
#include "core/startup.h"
#include "core/window_helpers.h"
#include "login/index_maintenance.h"
#include "login/main_window.h"
#include "login/menu_requests.h"
#include "login/menu_tree.h"
#include "platform/core/error.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/target_controls.h"

#include <QComboBox>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
using core::ReferenceList;
using core::referenceList;
using core::TariffLevel;
using core::tariffLevel;
using platform::forms::Form;
namespace target = platform::forms::target;
using platform::forms::registry;

namespace {

const QString MainName = QLatin1String(Frm_Meniu_Principal::Name);

// Ignores letter case, so the spelling in the menu tree may differ in case from the names used
// here.
bool is(const QString& control, const char* name) {
    return control.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Step 2 of every command: the requests the target reads while it loads.
void setRequests(const QString& control) {
    // Each request is written only by the commands it concerns. The others leave it as it was, so
    // a value from an earlier command stays in place.
    core::SharedState& s = core::shared();
    if (const int kind = nomenclatureKindOf(control))
        s.Nomenclature_Kind = kind;
    // The flag decides, not the text of the filter, so a filter that is set but empty is still
    // stored.
    if (const ImportFilter f = importFilterOf(control); f.set)
        s.Import_Model_Filter = f.filter;
    if (is(control, "Setare_Noua"))
        s.Document_Mode = 2;
    if (const ReferenceList* list = referenceList(control))
        s.List_Sql = list->sql;
    if (const TariffLevel* level = tariffLevel(control)) {
        s.Tariff_Sql = level->sql;
        // Parameters of an earlier tariff query must not be carried over to the new statement.
        s.Tariff_Params.clear();
        s.Tariff_Has_Notes = level->hasNotes;
        s.Tariff_Column_Count = level->columnCount;
        s.Tariff_Level = level->level;
    }
    if (is(control, "CreareFirma"))
        s.Company_Create_Mode = true;
    // Both company commands write the mode explicitly, so neither inherits it from the other.
    if (is(control, "DateFirma"))
        s.Company_Create_Mode = false;
}

void setVisible(Form* f, const QStringList& names, bool visible) {
    for (const QString& n : names)
        target::setVisible(f, n, visible);
}

// Step 4: the target's controls that the command writes once it is loaded.
void writeControls(const QString& control, Form* f) {
    // List and tariff commands are recognised by their tables and return early; the chain of names
    // below is for the remaining windows.
    if (const ReferenceList* list = referenceList(control)) {
        core::target::writeReferenceList(f, *list);
        return;
    }
    if (const TariffLevel* level = tariffLevel(control)) {
        core::target::writeTariffLevel(f, *level, level->rowHeightTwips);
        return;
    }
    const QString in = QStringLiteral("CmdPreluare_IN"), out = QStringLiteral("CmdPreluare_OUT"),
                  frame = QStringLiteral("Frame1");
    // The import and export commands mirror each other: each sets all three controls, so the
    // result does not depend on how the form left them after loading.
    if (is(control, "PRL_IN_Brend")) {
        f->setWindowTitle(QStringLiteral("Preluare date externe - Importuri"));
        target::setVisible(f, in, true);
        setVisible(f, {out, frame}, false);
    } else if (is(control, "PRL_OUT_Brend")) {
        f->setWindowTitle(QStringLiteral("Preluare date externe - Exporturi"));
        target::setVisible(f, in, false);
        setVisible(f, {out, frame}, true);
    } else if (is(control, "Intrastat_Vizualizare")) {
        setVisible(f, {QStringLiteral("Cmd_Print")}, false);
        setVisible(f, {QStringLiteral("Cmd_Open")}, true);
        setVisible(f, {QStringLiteral("Cmd_File"), QStringLiteral("Cumul")}, false);
    } else if (is(control, "CautareAltele")) {
        f->setWindowTitle(QStringLiteral("Rapoarte Dinamice"));
        // The table combo's one Boolean the command clears; nothing reads it back.
        if (auto* combo = qobject_cast<QComboBox*>(target::require(f, QStringLiteral("Cmb_Tabele"))))
            combo->setDuplicatesEnabled(false);
    } else if (is(control, "CreareFirma") || is(control, "DateFirma")) {
        // One form serves both commands. Creating shows the database, account and CmdCreazaFirma
        // controls and hides CmdRetine; editing does the reverse.
        const bool create = is(control, "CreareFirma");
        setVisible(f,
                   {QStringLiteral("NumeBazaDeDate"), QStringLiteral("FisierBazaDeDate"),
                    QStringLiteral("CmdCreazaFirma"), QStringLiteral("Txt_SA"), QStringLiteral("Txt_Sa_Pass"),
                    QStringLiteral("UseWinNT"), QStringLiteral("Label15"), QStringLiteral("Label16")},
                   create);
        // Label17 is written only when creating; editing leaves it as the form has it.
        if (create)
            target::setVisible(f, QStringLiteral("Label17"), true);
        target::setVisible(f, QStringLiteral("CmdRetine"), !create);
    } else if (is(control, "SetariServer")) {
        const bool nt = core::Get_Windows_Version() == 2;
        setVisible(f, {QStringLiteral("WinNTSecurity"), QStringLiteral("Label5")}, nt);
        // Opened from the menu, the form offers CmdConfigurare in place of CmdOk and lets both
        // names be typed.
        target::setVisible(f, QStringLiteral("CmdOk"), false);
        target::setVisible(f, QStringLiteral("CmdConfigurare"), true);
        target::unlockEntry(f, QStringLiteral("TxtServerName"));
        target::unlockEntry(f, QStringLiteral("TxtDataBaseName"));
    } else if (is(control, "SetareExistenta") || is(control, "Setare_Sterge")) {
        // Exactly one of the two buttons is visible, depending on which command opened the form.
        const bool remove = is(control, "Setare_Sterge");
        target::setVisible(f, QStringLiteral("CmdSterge"), remove);
        target::setVisible(f, QStringLiteral("CmdModifica"), !remove);
    }
}

// Turns a null result into an error that carries the window's name, so the caller can use the
// pointer without a test.
Form* loadTarget(const QString& name) {
    Form* f = registry().load(name);
    if (!f)
        throw Error(err::CannotCreateObject, err::standardText(err::CannotCreateObject), name);
    return f;
}

void openWindow(const MenuNode& node) {
    // A window that refuses to close keeps its place: the command opens nothing beside it.
    if (node.way == OpenWay::Close || node.way == OpenWay::CloseModal)
        if (!core::Close_Forms_Except(MainName, QStringLiteral("d")))
            return;
    // Runs only after the other windows have closed, so a refused command leaves the shared state
    // unchanged.
    setRequests(node.control);
    // A reference list always shows the table just chosen: an open list window is loaded again.
    if (referenceList(node.control))
        if (Form* open = registry().find(node.target))
            registry().unload(open);
    Form* f = loadTarget(node.target);
    // Done before either way of showing, so the window first appears with its controls already
    // set.
    writeControls(node.control, f);
    if (node.way == OpenWay::Modal || node.way == OpenWay::CloseModal)
        registry().showModal(f, registry().find(MainName));
    else
        registry().show(f);
}

// Handles the items that open no window through the registry. A name that matches no branch does
// nothing.
void runAction(const QString& control) {
    const core::SharedState& s = core::shared();
    if (is(control, "Ajutor")) {
        dialogs::msgBox(QStringLiteral("Functie neimplementata"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information, QStringLiteral("mesaj"));
    } else if (is(control, "Explicativ_TOT_Html")) {
        core::Start_With_File(s.Browser_Found, s.Browser_Path, QStringLiteral("System/HS/Explicativ.Html"));
    } else if (is(control, "Explicativ_TOT_PDF")) {
        core::Start_With_File(s.Pdf_Reader_Found, s.Pdf_Reader_Path,
                              QStringLiteral("System/HS/Explicativ.Pdf"));
    } else if (is(control, "Reindexare")) {
        runIndexMaintenance();
    } else if (is(control, "Iesire")) {
        // Ending the program goes through the main window's own closing handlers, so another
        // window that refuses to close can still stop it.
        if (Form* main = registry().find(MainName))
            registry().unload(main);
    }
}

} // namespace

// The outcome of the closing call is not used: what is still loaded afterwards tells which windows
// refused. The main window is exempt from closing and can be in the list, so the caller has to
// leave it out.
QList<Form*> closeOtherWindows() {
    core::Close_Forms_Except(MainName, QStringLiteral("d"));
    return registry().loaded();
}

void MenuDispatcher::execute(const QString& control) {
    const MenuNode* node = findMenuNode(control);
    // Unknown names, submenus and separators are ignored without an error.
    if (!node || node->isMenu() || node->isSeparator())
        return;
    // From here on the name comes from the node, not from the argument, so later steps see the
    // spelling of the menu tree.
    if (node->way == OpenWay::Action)
        runAction(node->control);
    else
        openWindow(*node);
}

// The entry point for clicks; execute on its own lets errors through to its caller. The main
// window is looked up when an error is reported, not beforehand, since the command may have
// unloaded it.
void MenuDispatcher::run(const QString& control) {
    guarded([&] { execute(control); },
            [](const ErrorInfo& e) { platform::forms::reportHandlerError(registry().find(MainName), e); });
}

} // namespace qo::login
