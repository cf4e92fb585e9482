// The grid's focus, heading, Tab and mouse events, and writes made by handlers.
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/grid.h"

#include <QHeaderView>
#include <QLineEdit>

namespace qo::test {
namespace {

using platform::grid::GridColumn;

// Sends focus changes, keys and mouse clicks to the grid and compares the events it raises, in
// order, with an expected log. The fixture supplies a detached recordset that can be edited and a
// line edit beside the grid for the focus to go to. Tests bind the recordset themselves, after
// setting columns where they need their own, then show the host and pick a starting cell before
// sending input.
class GridKeys : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        rs = fiveRows();
        // Detached so that cells can be written; typing into a snapshot left as it was built
        // starts no edit.
        rs->setDetached();
        other = new QLineEdit(&host.window);
        host.window.layout()->addWidget(other);
        host.grid->events().gotFocus = [this] { host.log << QStringLiteral("GotFocus"); };
        host.grid->events().lostFocus = [this] { host.log << QStringLiteral("LostFocus"); };
    }
    // Declared before the host, so it is destroyed after the grid bound to it.
    std::shared_ptr<Recordset> rs;
    // Owned by the host's window, its parent; not to be deleted here.
    QLineEdit* other = nullptr;
    GridHost host;
};

TEST_F(GridKeys, FocusEventsOnlyWhenTheFocusEntersOrLeavesTheGrid) {
    host.grid->setRecordset(rs);
    host.show();
    host.at(0, 1);
    other->setFocus(Qt::TabFocusReason);
    host.grid->setFocus(Qt::TabFocusReason);
    host.type(QStringLiteral("x")); // the editor takes the focus: still inside the grid
    host.key(Qt::Key_Return);
    other->setFocus(Qt::TabFocusReason);
    // Typing and committing add no focus event between GotFocus and the last LostFocus.
    // BeforeColUpdate carries the value being replaced, O'Brien, not the typed x.
    EXPECT_EQ(joined(host.log),
              joined({"LostFocus", "GotFocus", "BeforeColEdit 1", "Change 1", "BeforeColUpdate 1 O'Brien",
                      "AfterColUpdate 1", "AfterColEdit 1", "LostFocus"}));
}

TEST_F(GridKeys, HeadingClickAndDoubleClick) {
    host.grid->setRecordset(rs);
    host.grid->setBrowseMode(true);
    host.show();
    host.at(0, 0);
    QHeaderView* header = host.grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    QTest::mouseDClick(host.grid->viewport(), Qt::LeftButton, {},
                       host.grid->visualRect(host.grid->currentIndex()).center());
    EXPECT_EQ(joined(host.log), joined({"HeadClick 2", "DblClick"}));
    EXPECT_FALSE(host.grid->isEditing()) << "browse mode never edits";
}

TEST_F(GridKeys, TabMovesCellToCellAndWrapsWhenAskedElseLeaves) {
    host.grid->setColumns(
        {GridColumn::forField(QStringLiteral("Id")), GridColumn::forField(QStringLiteral("Nume"))});
    host.grid->setRecordset(rs);
    host.grid->setTabAcrossCells(true);
    host.show();
    // The last cell of row 0, as there are only two columns: Tab has to wrap to row 1, column 0.
    host.at(0, 1);
    host.key(Qt::Key_Tab);
    EXPECT_EQ(host.grid->currentRowNumber(), 1);
    EXPECT_EQ(host.grid->currentColumnNumber(), 0);
    host.grid->setTabAcrossCells(false);
    host.key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(GridKeys, CheckBoxClickWritesZeroOrOne) {
    GridColumn active = GridColumn::forField(QStringLiteral("Activ"));
    active.checkBox = true;
    host.grid->setColumns({GridColumn::forField(QStringLiteral("Nume")), active});
    host.grid->setRecordset(rs);
    host.show();
    host.at(0, 0);
    // The check box is in column 1 while the current cell is in column 0, so the click both moves
    // and toggles. RowColChange therefore comes first and names the cell that was left, 0 0.
    const QRect cell = host.grid->visualRect(host.grid->model()->index(0, 1));
    QTest::mouseClick(host.grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The old value in the log is true, so one click on the first row stores 0.
    EXPECT_EQ(rs->value(QStringLiteral("Activ")).toInt(), 0);
    EXPECT_EQ(joined(host.log), joined({"RowColChange 0 0", "BeforeColEdit 1", "BeforeColUpdate 1 true",
                                        "AfterColUpdate 1", "AfterColEdit 1"}));
}

TEST_F(GridKeys, HandlerWritesRaiseNoColumnEvents) {
    host.grid->setRecordset(rs);
    // Writes both ways from inside an event: straight to the recordset and through the grid. If
    // setCellValue raised column events, this handler would call itself again.
    host.grid->events().afterColUpdate = [this](int col) {
        host.log << QStringLiteral("AfterColUpdate %1").arg(col);
        rs->setValue(QStringLiteral("Nota"), QStringLiteral("schimbat"));
        host.grid->setCellValue(2, 99);
    };
    host.show();
    host.at(0, 1);
    host.type(QStringLiteral("x"));
    host.key(Qt::Key_Return);
    EXPECT_EQ(joined(host.log), joined({"BeforeColEdit 1", "Change 1", "BeforeColUpdate 1 O'Brien",
                                        "AfterColUpdate 1", "AfterColEdit 1"}));
    EXPECT_EQ(host.cell(0, 5), "schimbat");
    EXPECT_EQ(host.cell(0, 2), "99");
    // Committing a cell leaves the row itself still pending.
    EXPECT_TRUE(host.grid->rowChanged());
}

TEST_F(GridKeys, MultipleRowsCanBeSelected) {
    host.grid->setRecordset(rs);
    host.grid->setBrowseMode(true);
    host.grid->setMultiSelect(true);
    host.show();
    host.at(1, 0);
    // Shift extends the selection from the current row 1 to the clicked row 3, both ends included.
    QTest::mouseClick(host.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      host.grid->visualRect(host.grid->model()->index(3, 0)).center());
    EXPECT_EQ(host.grid->selectedRowNumbers(), QList<int>({1, 2, 3}));
}

TEST_F(GridKeys, EscOnALinesGridCancelsTheHeadersPendingAdd) {
    auto header = fiveRows();
    header->setDetached();
    // Leaves a sixth row pending in the header, which the Escape key in the lines grid has to
    // discard.
    header->addNew();
    header->setValue(QStringLiteral("Nume"), QStringLiteral("Document nou"));
    host.grid->setRecordset(rs);
    host.grid->setEscapeThenEscape(true);
    host.grid->setEscapeMainRecordset(header);
    host.show();
    host.at(1, 1);
    // Marks the line row as changed too, so a single Escape must undo both: the cell returns to
    // alfa and the header to five rows.
    host.grid->setCellValue(1, QStringLiteral("linie"));
    host.key(Qt::Key_Escape);
    EXPECT_FALSE(host.grid->rowChanged());
    EXPECT_EQ(host.cell(1, 1), "alfa");
    EXPECT_EQ(header->editMode(), platform::db::EditMode::None);
    EXPECT_EQ(header->recordCount(), 5) << "the header row never saved is gone";
}

TEST_F(GridKeys, ErrorLeftToTheGridShowsItsOwnMessage) {
    host.grid->setRecordset(rs);
    host.displayErrors = true;
    host.show();
    host.at(0, 2);
    // Column 2 can't convert this text, so Return fails. One dialog is recorded, the error event
    // is the last one logged, and the editor stays open.
    host.type(QStringLiteral("zz"));
    host.key(Qt::Key_Return);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(host.log.last(), "Error 6003");
    EXPECT_TRUE(host.grid->isEditing());
}

} // namespace
} // namespace qo::test
