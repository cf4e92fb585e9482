/*
 * Shows the rows of a statement kept in core::shared() and hands the row the user ends on back to
 * the opener's grid. The opener must fill the Lookup_ values before onLoad, which opens the list,
 * moves to the start text and fits the controls to the window. The form then switches between
 * browsing, where keys search and Enter chooses, and Add_Mode, where the grid is editable. Leaving
 * passes through onUnload, which writes the current row back unless returnCurrentRow has already
 * done so.
 */
#include "reference/frm_cautaretabele.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"
#include "reference/pick_write_back.h"
#include "reference/search_query.h"
#include "reference/search_request.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace qo::reference {

namespace look = qo::platform::forms::look;

namespace ui = qo::platform::ui;
namespace db = qo::platform::db;
using platform::forms::registry;
using platform::grid::Grid;

namespace {

using qo::platform::ui::ole::Green;
using qo::platform::ui::ole::Yellow;

} // namespace

Frm_CautareTabele::Frm_CautareTabele() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Selectie / Cautare"));
    // setWindowFlags replaces the whole set of flags, so anything that adjusts single flags has to
    // come after it.
    setWindowFlags(Qt::Tool);
    setTitleButtons(false, false);
    resize(look::pixels(9915, 7215));

    GridCautare = new Grid(this);
    GridCautare->setObjectName(QStringLiteral("GridCautare"));
    CmdCautare = new platform::forms::ActionButton(QStringLiteral("Cautare"), this);
    CmdCautare->setObjectName(QStringLiteral("CmdCautare"));
    CmdAdd = new QPushButton(QStringLiteral("Adauga Inregistare Noua"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    // Enter chooses a row here; in a dialog, Qt could otherwise let an auto-default button take
    // that key.
    CmdAdd->setAutoDefault(false);
    CmdAdd->setFont(ui::makeFont(ui::fontnames::MsSansSerif, 8.25, true));
    look::setColors(CmdAdd, Yellow);
    Label1 =
        look::label(this, "Label1",
                    QStringLiteral("[ENTER]  sau DUBLU CLICK- Pentru a selecta inregistrarea curenta    "));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    look::setColors(Label1, ui::ole::White, ui::ole::Blue);
    Label2 = look::label(this, "Label2", QString(), true);
    look::setColors(Label2, ui::ole::Black, Green);

    look::place(GridCautare, 240, 240, 9495, 6255);
    look::place(CmdCautare, 480, 6600, 1215, 375);
    look::place(CmdAdd, 4320, 6600, 2535, 375);
    // Right-aligned: it grows to the left, where the font in use needs a little more room than designed.
    look::place(Label1, 4440, 0, 5295, 255);
    // The width of 0 keeps the label out of sight until onKeyPress fits it to the search text with
    // adjustSize.
    look::place(Label2, 120, 0, 0, 255);
    declareControls({QStringLiteral("GridCautare"), QStringLiteral("CmdCautare"), QStringLiteral("CmdAdd")});

    auto guard = [this](const std::function<void()>& handler) {
        guarded(handler, [this](const ErrorInfo& e) { onHandlerError(e); });
    };
    auto& events = GridCautare->events();
    events.dblClick = [this, guard] {
        if (!Add_Mode)
            guard([this] { returnCurrentRow(); });
    };
    events.keyDown = [this, guard](int& keyCode, int) {
        if (keyCode != 13 || Add_Mode)
            return;
        // The key is cleared through the reference before the form unloads, so the caller is left
        // with no Enter to act on.
        keyCode = 0;
        guard([this] { returnCurrentRow(); });
    };
    events.keyPress = [this](int& keyAscii) { onKeyPress(keyAscii); };
    events.headClick = [this, guard](int column) { guard([this, column] { sortByColumn(column); }); };
    events.afterInsert = [this] {
        Add_Mode = false;
        // Back to browsing once the grid has finished with the row it stored.
        QTimer::singleShot(0, this, [this] {
            // The user may have started another new row before the timer fires; browsing would
            // then lock the grid under it.
            if (!Add_Mode)
                setBrowse(true);
        });
    };
    events.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(this, *GridCautare, dataError, text, response);
    };
    CmdCautare->setAction([this] { search(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this, guard] { guard([this] { addRow(); }); });
}

void Frm_CautareTabele::onLoad() {
    const core::SharedState& s = core::shared();
    resize(size() + look::pixels(s.Extra_Width, s.Extra_Height));
    core::shared().Incremental_Search_Text.clear();
    try {
        openList();
    } catch (const Error& e) {
        // The failure is kept for the opener instead of thrown. Loading stops here because
        // List_Recordset may still be null, and positionOnStartText uses it unchecked.
        loadError_ = e.info();
        return;
    }
    positionOnStartText();
    resizeToScreen();
}

void Frm_CautareTabele::openList() {
    const core::SharedState& s = core::shared();
    const auto& connection = s.Lookup_On_Company_Db ? s.Company_Connection : s.Common_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    List_Recordset = connection->query(s.Lookup_Sql, s.Lookup_Params);

    setBrowse(true);
    core::Apply_Grid_Colors(*GridCautare);
    GridCautare->setHeadingsBold(true);
    GridCautare->setRecordset(List_Recordset);
    // One column per field, headed by its name; kept when a search result is shown, so that the widths
    // an opener sets stay.
    QList<platform::grid::GridColumn> columns;
    for (const db::FieldInfo& f : List_Recordset->fields())
        columns << platform::grid::GridColumn::forField(f.name);
    GridCautare->setColumns(columns);
}

void Frm_CautareTabele::positionOnStartText() {
    const QString& start = core::shared().Lookup_Start_Text;
    if (core::Is_Blank(start) || List_Recordset->fieldCount() == 0 || List_Recordset->recordCount() == 0)
        return;
    const auto match =
        db::Criterion::fromTyped(List_Recordset->field(0), start, db::TextMatch::BeginsWith, QLocale());
    // A text no row begins with leaves the list on its first row.
    if (!match || !List_Recordset->find(*match, true))
        List_Recordset->moveFirst();
}

// Gives the controls the same extra size onLoad gave the window. With 100 by 60 extra pixels the
// grid becomes 100 wider and 60 taller, and both buttons move down 60 without moving sideways.
void Frm_CautareTabele::resizeToScreen() {
    const core::SharedState& s = core::shared();
    const QSize extra = look::pixels(s.Extra_Width, s.Extra_Height);
    GridCautare->resize(GridCautare->size() + extra);
    for (QWidget* button : {static_cast<QWidget*>(CmdAdd), static_cast<QWidget*>(CmdCautare)})
        button->move(button->pos() + QPoint(0, extra.height()));
}

void Frm_CautareTabele::setBrowse(bool browse) {
    GridCautare->setBrowseMode(browse);
    GridCautare->setAllowAddNew(!browse);
    GridCautare->setAllowUpdate(!browse);
}

// Reads from the grid's own recordset, not List_Recordset, because a search may have put other
// rows there. An Error is turned into false so that a failed write-back does not keep the form
// from closing.
bool Frm_CautareTabele::writeBack() {
    const auto& rs = GridCautare->recordset();
    if (!rs || rs->recordCount() == 0)
        return false;
    const int row = GridCautare->currentRowNumber();
    const auto* model = GridCautare->recordsetModel();
    try {
        Write_Back_Row([model, row](int column) { return model->value(row, column); });
    } catch (const Error&) {
        return false;
    }
    return true;
}

void Frm_CautareTabele::returnCurrentRow() {
    writeBack();
    // Must be set before unload, or onUnload would write the row back a second time. The result of
    // writeBack is not checked: the form closes either way.
    returning_ = true;
    registry().unload(this);
    if (platform::grid::Grid* opener = core::shared().Lookup_Grid)
        opener->setFocus(Qt::OtherFocusReason);
}

void Frm_CautareTabele::onUnload() {
    core::SharedState& s = core::shared();
    if (!returning_) {
        writeBack();
        if (s.Lookup_Grid)
            s.Lookup_Grid->setFocus(Qt::OtherFocusReason);
    }
    // The rows are released only after writeBack, which reads them through the grid.
    GridCautare->setRecordset(nullptr);
    List_Recordset.reset();
    s.Incremental_Search_Text.clear();
}

void Frm_CautareTabele::sortByColumn(int column) {
    if (!List_Recordset || column < 0 || column >= List_Recordset->fieldCount())
        return;
    core::SharedState& s = core::shared();
    // The statement's own ORDER BY is dropped from the shared request, so a later search starts
    // from the unsorted statement. Text and parameters are replaced together to keep placeholders
    // and values matched.
    const BoundQuery list = withoutOrderBy(s.Lookup_Sql, s.Lookup_Params);
    s.Lookup_Sql = list.sql;
    s.Lookup_Params = list.params;
    // The rows are sorted where they stand: the field's name needs no quoting, whatever its spelling.
    List_Recordset->sort({List_Recordset->field(column).name});
    // After a search the grid holds other rows; a heading click brings the full list back, sorted.
    if (GridCautare->recordset() != List_Recordset)
        GridCautare->setRecordset(List_Recordset);
}

void Frm_CautareTabele::addRow() {
    const auto& rs = GridCautare->recordset();
    if (!rs)
        return;
    if (!rs->isUpdatable()) {
        int response = 0;
        core::Report_Grid_Error(this, *GridCautare, platform::grid::dataerr::RowRefused,
                                QStringLiteral("The list cannot take new rows."), response);
        return;
    }
    // From here until afterInsert, Enter, double click and type-ahead are left to the grid's
    // editing.
    Add_Mode = true;
    setBrowse(false);
    GridCautare->setFocus(Qt::OtherFocusReason);
    // The empty line after the last row, where the new row starts.
    GridCautare->setCurrentCell(GridCautare->recordsetModel()->dataRowCount(), 0);
}

void Frm_CautareTabele::search() {
    core::SharedState& s = core::shared();
    // The source is the shared statement, not the rows on show, so a second search is not limited
    // to the first one's result.
    const SearchSource source{s.Lookup_Sql, s.Lookup_Params, !s.Lookup_On_Company_Db,
                              core::RecordsetAccess::Updatable};
    const QStringList order = List_Recordset ? List_Recordset->sortFields() : QStringList();
    // The found rows keep the order a header click gave the list.
    if (Open_Search_Dialog(*GridCautare, source, this) && !order.isEmpty() && GridCautare->recordset())
        GridCautare->recordset()->sort(order);
}

// Tab (9), line feed (10) and Enter (13) pass through untouched, as does every key in Add_Mode.
// Other keys feed the incremental search and are then cleared, even when the grid has no
// recordset.
void Frm_CautareTabele::onKeyPress(int& keyAscii) {
    if (Add_Mode || keyAscii == 9 || keyAscii == 10 || keyAscii == 13)
        return;
    if (const auto& rs = GridCautare->recordset()) {
        core::Incremental_Grid_Search(*GridCautare, *rs, Label2, keyAscii);
        Label2->adjustSize();
    }
    keyAscii = 0;
}

} // namespace qo::reference
