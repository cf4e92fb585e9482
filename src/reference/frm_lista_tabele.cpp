/*
 * Shows the rows of a query chosen elsewhere in a maximized read-only grid, with typed search,
 * print preview and Excel export. onLoad prepares the grid and then runs the query text held in
 * the shared state, so List_Sql and the common connection must be set before the window loads. The
 * resulting recordset feeds the grid, the search, the export and the row count in the title. It
 * stays null when the query cannot be opened, so the handlers that use it test it first. onUnload
 * releases it and clears the shared search text.
 */
#include "reference/frm_lista_tabele.h"

#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"
#include "reference/list_caption.h"

#include <QLabel>

namespace qo::reference {

namespace look = qo::platform::forms::look;
namespace ui = qo::platform::ui;
using platform::forms::ActionButton;
using platform::forms::registry;
using platform::grid::Grid;

namespace {
using qo::platform::ui::ole::Green;
}

Frm_Lista_tabele::Frm_Lista_tabele() {
    setObjectName(QLatin1String(Name));
    look::place(this, 0, 0, 11880, 7800);

    ListaDate = new Grid(this);
    ListaDate->setObjectName(QStringLiteral("ListaDate"));
    look::place(ListaDate, 240, 360, 11295, 6495);

    Label2 = look::label(this, "Label2", QString(), true);
    look::setColors(Label2, ui::ole::Black, Green);
    // Placed with zero width on purpose: onKeyPress fits the label to its text after each search
    // step.
    look::place(Label2, 120, 0, 0, 255);
    Label4 =
        look::label(this, "Label4",
                    QStringLiteral("Pentru cautare tastati inceputul de cuvint pe care doriti sa-l gasiti."));
    look::setTextColor(Label4, ui::ole::Blue);
    look::place(Label4, 240, 7020, 5400, 255);
    // Widens the hint to its size hint when 5400 twips are too narrow for the current font; it
    // never shrinks it.
    Label4->resize(std::max(Label4->width(), Label4->sizeHint().width()), Label4->height());

    CmdPrint = new ActionButton(QStringLiteral("Tipareste"), this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    CmdPrint->setAction([this] { printGrid(); });
    Cmd_Excel = new ActionButton(QStringLiteral("Transfera EXCEL"), this);
    Cmd_Excel->setObjectName(QStringLiteral("Cmd_Excel"));
    Cmd_Excel->setAction([this] { exportToExcel(); });
    look::place(CmdPrint, 7440, 6960, 1575, 375);
    look::place(Cmd_Excel, 9240, 6960, 2295, 375);
    declareControls({QStringLiteral("ListaDate"), QStringLiteral("CmdPrint"), QStringLiteral("Cmd_Excel")});

    // The key code is passed by reference, so onKeyPress can change what the grid sees afterwards.
    ListaDate->events().keyPress = [this](int& keyAscii) { onKeyPress(keyAscii); };
}

Frm_Lista_tabele::~Frm_Lista_tabele() = default;

void Frm_Lista_tabele::onLoad() {
    // The search text is shared state, so text left there by another window would otherwise become
    // the start of the first search here.
    core::shared().Incremental_Search_Text.clear();
    setWindowState(windowState() | Qt::WindowMaximized);
    ListaDate->setBrowseMode(true);
    ListaDate->setAllowAddNew(false);
    ListaDate->setAllowUpdate(false);
    ListaDate->setAllowDelete(false);
    core::Apply_Grid_Colors(*ListaDate);
    ListaDate->setHeadingsBold(true);
    resizeToScreen();
    // Last: a list that cannot be read leaves the window empty, laid out, and the failure reported.
    openRows();
}

void Frm_Lista_tabele::openRows() {
    const core::SharedState& s = core::shared();
    const auto& connection = s.Common_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    // The member is assigned once the query has returned, so a statement that throws leaves it
    // null.
    List_Recordset = connection->query(s.List_Sql);
    List_Recordset->setReadOnly();
    ListaDate->setRecordset(List_Recordset);
    QList<platform::grid::GridColumn> columns;
    for (const platform::db::FieldInfo& f : List_Recordset->fields()) {
        auto column = platform::grid::GridColumn::forField(f.name);
        column.locked = true;
        columns << column;
    }
    ListaDate->setColumns(columns);
}

// Adds the extra height to the current sizes and positions instead of computing them afresh, so it
// must run once per load; a second call would move everything down again.
void Frm_Lista_tabele::resizeToScreen() {
    const int down = ui::twipsToPixels(core::shared().Extra_Height);
    ListaDate->resize(ListaDate->width(), ListaDate->height() + down);
    // The hint under the grid moves with the buttons, so that the taller grid does not cover it.
    for (QWidget* w :
         {static_cast<QWidget*>(CmdPrint), static_cast<QWidget*>(Cmd_Excel), static_cast<QWidget*>(Label4)})
        w->move(w->x(), w->y() + down);
}

void Frm_Lista_tabele::onActivate() {
    // Activation can recur, and the title passed in may already hold a count. "Tari" with 12 rows
    // becomes "Tari  Total Inregistrari :  12", and at 15 rows only the number changes.
    if (List_Recordset)
        setWindowTitle(Caption_With_Count(windowTitle(), List_Recordset->recordCount()));
    ListaDate->setFocus(Qt::OtherFocusReason);
}

void Frm_Lista_tabele::onUnload() {
    // The grid lets go of the rows before the window drops its own reference to them.
    ListaDate->setRecordset(nullptr);
    List_Recordset.reset();
    core::shared().Incremental_Search_Text.clear();
}

void Frm_Lista_tabele::printGrid() {
    core::Grid_Print_Setup setup;
    setup.pageHeader = windowTitle().toUpper();
    setup.leftMargin = 1000;
    setup.rightMargin = 567;
    setup.initialPreview = 80;
    core::Grid_Print_Preview(this, CmdPrint, *ListaDate, setup);
}

void Frm_Lista_tabele::exportToExcel() {
    if (!List_Recordset)
        return;
    // The export is given a clone, not the recordset the grid is bound to.
    auto copy = List_Recordset->clone();
    core::Export_To_Excel(copy);
}

void Frm_Lista_tabele::onKeyPress(int& keyAscii) {
    // Tab, line feed and carriage return pass through unchanged, so they are not taken as search
    // text.
    if (keyAscii == 9 || keyAscii == 10 || keyAscii == 13)
        return;
    if (List_Recordset) {
        core::Incremental_Grid_Search(*ListaDate, *List_Recordset, Label2, keyAscii);
        Label2->adjustSize();
    }
    // Zeroed even without a recordset, so the caller does not get the typed character back.
    keyAscii = 0;
}

void registerReferenceList() {
    registry().registerForm<Frm_Lista_tabele>(QLatin1String(Frm_Lista_tabele::Name));
}

} // namespace qo::reference
