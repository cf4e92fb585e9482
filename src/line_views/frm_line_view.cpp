/*
 * Shows the lines of a period in an editable grid and ties the grid's events to sorting, deletion
 * checks and layout storage. The constructor builds the controls and wires the events. Loading
 * then queries the kind's view with the shared Period_Filter, binds the recordset to the grid,
 * derives the columns from the recordset's fields and applies the saved layout; the columns need
 * the fields and the layout needs the columns. Period_Filter must therefore be set before the
 * window loads. goOn wraps the loading steps one by one, so that a failure in one does not stop
 * the next.
 */
#include "line_views/frm_line_view.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "line_views/line_view_editing.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/ui/twips.h"
#include "reference/grid_code_lookup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qo::line_views {

namespace look = platform::forms::look;
namespace dialogs = platform::dialogs;
using platform::forms::ActionButton;

namespace {

// Colours hold blue in the high byte and red in the low one: WarningFore 0x0000FF is red and
// MessageFore 0xFF0000 is blue.
constexpr quint32 ButtonBack = 0xFFFFC0;  // &H00FFFFC0&
constexpr quint32 ShowAllBack = 0xC0FFC0; // &H00C0FFC0&
constexpr quint32 MessageFore = 0xFF0000; // &H00FF0000&
constexpr quint32 WarningBack = 0xFFFFFF; // &H00FFFFFF&
constexpr quint32 WarningFore = 0x0000FF; // &H000000FF&
constexpr quint32 HeadingBack = 0xC0FFFF; // &HC0FFFF

const QString GroupingCaption = QStringLiteral("Pentru grupare trageti coloana in acest spatiu");
const QString Warning = QStringLiteral(
    "Modificarea valorilor sau cantitatilor poate afecta valoare TVA sau a valorilor statistice, "
    "faceti modificarile respective in documentul principal");

} // namespace

// The kind is kept by reference and must outlive the window. The editing is created last because
// it needs the finished grid and message label; it fills four grid handlers that attachGridEvents
// leaves alone.
Frm_Line_View::Frm_Line_View(const LineViewKind& kind) : kind_(kind) {
    setObjectName(QLatin1String(kind.window));
    // The picker always replaces the design caption.
    setWindowTitle(QStringLiteral("Toate Intrarile"));
    buildControls();
    attachGridEvents();
    editing_ = std::make_unique<LineViewEditing>(
        *GridContinut, kind.exportLines ? ViewKind::Exports : ViewKind::Purchases, Lbl_Mesaj, this);
}

// Defined here, where LineViewEditing is a complete type, as the unique_ptr member needs. Members
// go before the base class deletes the child widgets, so the editing can still detach its handlers
// from a living grid.
Frm_Line_View::~Frm_Line_View() = default;

void Frm_Line_View::buildControls() {
    look::place(this, 0, 0, 13650, 9000);

    Label1_0 = look::label(this, "Label1_0", QStringLiteral("Cautare in coloana"), true);
    Label1_0->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    look::place(Label1_0, 480, 165, 1935, 255);
    Combo_Field = new QComboBox(this);
    Combo_Field->setObjectName(QStringLiteral("Combo_Field"));
    look::place(Combo_Field, 480, 405, 2055, 315);
    Label1_1 = look::label(this, "Label1_1", QStringLiteral("Expresie cautata"), true);
    Label1_1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    look::place(Label1_1, 2880, 165, 2295, 255);
    Txt_SearchValue = new QLineEdit(this);
    Txt_SearchValue->setObjectName(QStringLiteral("Txt_SearchValue"));
    look::place(Txt_SearchValue, 2880, 405, 2295, 285);

    // The buttons share one top and height, so only left and width vary. Each action runs inside
    // guarded, which hands an error raised by the command to onHandlerError instead of letting it
    // escape into the event loop.
    const auto button = [this](const char* name, const char* text, int left, int width,
                               std::function<void()> action) {
        auto* b = new ActionButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAction([this, action = std::move(action)] {
            guarded(action, [this](const ErrorInfo& e) { onHandlerError(e); });
        });
        look::place(b, left, 360, width, 375);
        return b;
    };
    CmdCautare = button("CmdCautare", "Cautare", 5400, 1215, [this] { search(); });
    CmdFilter = button("CmdFilter", "Filtrare", 6720, 1215, [this] { filter(); });
    CmdToate = button("CmdToate", "Toate inreg", 8040, 1215, [this] { showAllLines(); });
    Cmd_Excel = button("Cmd_Excel", "Excel", 9480, 855, [this] { exportToExcel(); });
    CmdPrint = button("CmdPrint", "Tipareste", 10440, 975, [this] { print(); });
    // Wider than designed: its bold caption needs the room in the workstation's font.
    CmdAfisare = button("CmdAfisare", "Afisare toate coloanele", 11640, 1890, [this] { showAllColumns(); });
    platform::forms::ActionButtonBehaviour::of(CmdAfisare)
        ->setNormalColors(ShowAllBack, ActionButton::NormalFore);

    GridContinut = new platform::grid::Grid(this);
    GridContinut->setObjectName(QStringLiteral("GridContinut"));
    look::place(GridContinut, 120, 840, 11655, 7095);

    // The two labels are stacked under the grid, whose lower edge is at 840 + 7095 = 7935;
    // Resize_To_Screen has to move both when the grid grows.
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString(), true);
    look::setColors(Lbl_Mesaj, ButtonBack, MessageFore);
    look::place(Lbl_Mesaj, 120, 7920, 11655, 255);
    Lbl_Atentionare = look::label(this, "Lbl_Atentionare", Warning, true);
    look::setColors(Lbl_Atentionare, WarningBack, WarningFore);
    look::place(Lbl_Atentionare, 120, 8160, 11655, 255);

    declareControls({QStringLiteral("Combo_Field"), QStringLiteral("Txt_SearchValue"),
                     QStringLiteral("CmdCautare"), QStringLiteral("CmdFilter"), QStringLiteral("CmdToate"),
                     QStringLiteral("Cmd_Excel"), QStringLiteral("CmdPrint"), QStringLiteral("CmdAfisare"),
                     QStringLiteral("GridContinut")});
}

void Frm_Line_View::attachGridEvents() {
    auto& e = GridContinut->events();
    e.headClick = [this](int col) { headingClicked(col); };
    // Grouping only sorts: by the grouped columns in their order, the view's order when none is left.
    e.groupingChanged = [this] { goOn([this] { sortBy(GridContinut->groupColumns()); }); };
    e.layoutReady = [this] { goOn([this] { loadLayout(); }); };
    // keyCode and cancel are references into the grid's event, so what the handlers write there is
    // the answer the grid gets.
    e.keyDown = [this](int& keyCode, int) { keyDown(keyCode); };
    e.beforeDelete = [this](bool& cancel) { beforeDelete(cancel); };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(this, *GridContinut, dataError, text, response);
    };
    // A pick list opened from a cell button and left behind goes when the cell's edit ends.
    e.afterColEdit = [](int) { goOn([] { reference::Close_Leftover_Pick_List(); }); };
}

// Loading and closing ---------------------------------------------------------------------------------------

void Frm_Line_View::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    goOn([this] { openLines(); });
    platform::forms::yieldOnce();
    // Runs after openLines because the columns are built from the fields of the opened recordset.
    goOn([this] { Format_View_Grid(); });
    goOn([this] { Resize_To_Screen(); });
    goOn([this] { loadLayout(); });
}

void Frm_Line_View::onUnload() {
    // The layout is saved while the grid still shows the lines' columns.
    goOn([this] {
        GridContinut->saveLayout(Line_View_Layout_File(kind_, GridContinut->objectName()),
                                 Line_View_Layout_Name(GridContinut->objectName()));
    });
    // A step of its own, so that a layout that cannot be saved does not keep the lines from being
    // released. The grid lets go of the recordset before the window drops its own pointer.
    goOn([this] {
        GridContinut->setRecordset(nullptr);
        Lines_Recordset.reset();
    });
    // The registers put Period_Filter into their own queries: they must not inherit the month.
    core::shared().Period_Filter = {};
}

void Frm_Line_View::openLines() {
    // The old lines are dropped before anything can fail, so a closed connection or a failed query
    // leaves an empty grid and not the lines of an earlier query.
    GridContinut->setRecordset(nullptr);
    Lines_Recordset.reset();
    const auto& connection = core::shared().Company_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, objectName());
    const LineViewStatement statement = Line_View_Statement(kind_, core::shared().Period_Filter);
    auto lines = connection->query(statement.sql, statement.params);
    // Changes and deletions made in the grid reach the line table, by the line's key.
    lines->setUniqueTable(QLatin1String(kind_.lineTable));
    // Stored only once the query and the key table are both in place; until then a failure leaves
    // Lines_Recordset null, which the other methods test for.
    Lines_Recordset = std::move(lines);
    GridContinut->setRecordset(Lines_Recordset);
}

void Frm_Line_View::Format_View_Grid() {
    platform::grid::Grid& grid = *GridContinut;
    grid.setAllowAddNew(false);
    grid.setAllowUpdate(true);
    grid.setAllowDelete(true);
    core::Apply_Grid_Colors(grid);
    grid.setTabAcrossCells(true);
    grid.setHeadingLines(2);
    grid.setHeadingsBold(true);
    grid.setHeadingBackColor(HeadingBack);
    // Found lines join the rows selected before.
    grid.setMultiSelect(true);

    QStringList fields;
    // Without lines the field list stays empty, and the columns are then asked for with no fields
    // at all.
    if (Lines_Recordset)
        for (const auto& field : Lines_Recordset->fields())
            fields << field.name;
    const QList<platform::grid::GridColumn> columns = Line_View_Columns(kind_, fields);
    // Only the number of columns is compared. A grid with no columns yet takes the other branch
    // and gets the whole set at once.
    if (grid.gridColumnCount() == columns.size()) {
        // Laid out before: the designed columns again, in place, so that the order the user gave them stays.
        for (int col = 0; col < columns.size(); ++col)
            grid.changeColumn(col, [&columns, col](platform::grid::GridColumn& c) { c = columns.at(col); });
    } else {
        grid.setColumns(columns);
    }

    grid.setGroupView(true);
    grid.setGroupingCaption(GroupingCaption);

    Combo_Field->clear();
    // Each entry carries its column's grid position as item data. typedCriterion reads that
    // position back to find the field, so the list has to be rebuilt together with the columns.
    for (const SearchColumn& entry : Search_Columns(kind_, columns))
        Combo_Field->addItem(entry.caption, entry.position);
    // No column is preselected, so the user must choose one again after every call, also after the
    // lines or columns were shown anew.
    Combo_Field->setCurrentIndex(-1);
    grid.refresh();
}

// Adds the extra screen space to the current sizes instead of computing them from the design, so a
// second call would enlarge the grid again. It belongs to loading only, and Format_View_Grid,
// which is called repeatedly, leaves sizes alone.
void Frm_Line_View::Resize_To_Screen() {
    const core::SharedState& s = core::shared();
    const int down = platform::ui::twipsToPixels(s.Extra_Height);
    const int right = platform::ui::twipsToPixels(s.Extra_Width);
    GridContinut->resize(GridContinut->width() + right, GridContinut->height() + down);
    // The labels go down by as much as the grid grew and widen with it; their height stays. With
    // 100 extra pixels down, a label at y 528 moves to 628.
    for (QLabel* label : {Lbl_Mesaj, Lbl_Atentionare})
        label->setGeometry(label->x(), label->y() + down, label->width() + right, label->height());
}

// File and entry name are built exactly as in onUnload; if one side changes, the saved layout is
// no longer found.
void Frm_Line_View::loadLayout() {
    GridContinut->loadLayout(Line_View_Layout_File(kind_, GridContinut->objectName()),
                             Line_View_Layout_Name(GridContinut->objectName()));
}

// Grid events
// --------------------------------------------------------------------------------------------------

void Frm_Line_View::sortBy(const QStringList& fields) {
    if (Lines_Recordset)
        Lines_Recordset->sort(fields);
}

void Frm_Line_View::headingClicked(int col) {
    goOn([this, col] {
        // A column whose field cannot be read gives the view's order back.
        QString field;
        if (col >= 0 && col < GridContinut->gridColumnCount())
            field = GridContinut->gridColumn(col).dataField;
        // The list holds the clicked field alone, so columns grouped at that moment take no part
        // in this sort.
        sortBy(field.isEmpty() ? QStringList() : QStringList{field});
    });
}

void Frm_Line_View::keyDown(int& keyCode) {
    core::Grid_Escape_Key(*GridContinut, Lines_Recordset.get(), keyCode);
}

void Frm_Line_View::beforeDelete(bool& cancel) {
    bool locked = false;
    // The lock is tested before the question, so the user is not asked to confirm a deletion that
    // would be refused anyway.
    goOn([this, &locked] { locked = Lines_Recordset && Line_Document_Locked(kind_, *Lines_Recordset); });
    if (locked) {
        cancel = true;
        dialogs::msgBox(Locked_Document_Text(), dialogs::Buttons::Ok, dialogs::Icon::Information);
        return;
    }
    // Only Yes lets the deletion through; No and Cancel both keep the line.
    cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                             dialogs::Icon::Question) != dialogs::Answer::Yes;
}

} // namespace qo::line_views
