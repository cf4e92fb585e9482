/*
 * Connects a lines grid's events to the rules shared by the document windows. The constructor
 * installs the handlers, which call back into the host for totals and messages and into the
 * derived class through columnStored, lineDropped and ButtonClick. Look-ups run on a request that
 * the caller has already placed in shared state, and leave their result text there for the status
 * line.
 */
#include "documents/lines_grid_behaviour.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/lines_grid_steps.h"
#include "platform/core/go_on.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form.h"
#include "platform/grid/grid.h"
#include "reference/grid_code_lookup.h"

#include <QLabel>

namespace qo::documents {

namespace dialogs = platform::dialogs;

LinesGridBehaviour::LinesGridBehaviour(platform::grid::Grid& grid, LinesGridHost& host, StatusLine statusLine)
    : grid_(grid), host_(host) {
    attach(statusLine);
}

LinesGridBehaviour::~LinesGridBehaviour() {
    // The handlers capture `this`, so none may stay on the grid. This clears the whole set,
    // including those a derived class has added.
    grid_.events() = {};
}

void LinesGridBehaviour::attach(StatusLine statusLine) {
    auto& e = grid_.events();
    e.keyDown = [this](int& keyCode, int) { KeyDown(keyCode); };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(host_.ownerForm(), grid_, dataError, text, response);
    };
    e.beforeDelete = [this](bool& cancel) { BeforeDelete(cancel); };
    e.afterUpdate = [this] { goOn([this] { host_.afterLinesChange(); }); };
    e.afterDelete = [this] { goOn([this] { host_.afterLinesChange(); }); };
    e.afterColEdit = [](int) { goOn([] { lines::closeLeftoverPickList(); }); };
    const bool currentCell = statusLine == StatusLine::CurrentCell;
    // The column's own rule runs first, so the status line shows the cell as that rule left it.
    e.afterColUpdate = [this, currentCell](int c) {
        columnStored(c);
        if (currentCell)
            core::Show_Stored_Cell(grid_, host_.messageLabel(), c);
    };
    if (currentCell)
        e.rowColChange = [this](int, int) { core::Show_Current_Cell(grid_, host_.messageLabel()); };
}

// Esc then Esc: the grid undoes a changed cell itself; an Esc without one drops the line's pending values
// and the main rows' pending edit or add, and is consumed.
void LinesGridBehaviour::KeyDown(int& keyCode) {
    if (keyCode != 27)
        return;
    const auto header = host_.mainRecordset();
    // Noted before the Esc is handled, because that may end the add; the comparison further down
    // needs the state from before.
    const bool adding = header && header->editMode() == platform::db::EditMode::Add;
    core::Grid_Escape_Key(grid_, header ? header.get() : grid_.recordset().get(), keyCode);
    // A code of 0 means the Esc was consumed, so the line's pending values are gone. After an Esc
    // that only undoes a cell the code is still 27.
    if (keyCode == 0)
        lineDropped();
    if (adding && header->editMode() != platform::db::EditMode::Add)
        goOn([this] { host_.newHeaderCancelled(); });
}

void LinesGridBehaviour::BeforeDelete(bool& cancel) {
    // No and Cancel both keep the line; only Yes lets the deletion go on.
    cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                             dialogs::Icon::Question) != dialogs::Answer::Yes;
    if (!cancel)
        lineDropped();
}

QString LinesGridBehaviour::cellText(int c) const {
    return reference::Lookup_Cell_Text(grid_, c);
}

bool LinesGridBehaviour::cellBlank(int c) const {
    return lines::blank(grid_.cellValue(c));
}

void LinesGridBehaviour::write(int c, const QVariant& value) {
    grid_.setCellValueOrRaise(c, value);
}

void LinesGridBehaviour::fillBlank(int c, const QVariant& value) {
    // The blank test is inside goOn too, so a cell that cannot be read is passed over like one
    // that refuses the value.
    goOn([&] {
        if (cellBlank(c))
            write(c, value);
    });
}

bool LinesGridBehaviour::missingMandatory(int c, const QString& caption) {
    try {
        return core::Is_Blank(grid_.cellValue(c), caption, true);
    } catch (const std::exception&) {
        // Repeats the test with an empty value, so an unreadable cell brings the same message as a
        // blank one.
        return core::Is_Blank(QVariant(), caption, true);
    }
}

void LinesGridBehaviour::showMessage(const QString& text) {
    reference::Show_Status_Text(host_.messageLabel(), text);
}

bool LinesGridBehaviour::lookUpTyped(int c) {
    const bool found = reference::Lookup_Fill_Grid_Reported();
    // Not found: the pick list decides what the cell takes.
    if (!found)
        ButtonClick(c);
    // Read after ButtonClick, so a pick list's result replaces that of the failed look-up. The
    // return value still tells only whether the typed code was found.
    showMessage(core::shared().Lookup_Result_Message);
    return found;
}

void LinesGridBehaviour::openPickList(bool customsCodes) {
    reference::Open_Lookup_Pick_List(host_.ownerForm(), customsCodes);
    showMessage(core::shared().Lookup_Result_Message);
}

} // namespace qo::documents
