// The grid's editing through keys and clicks, compared as the sequence of events it raises.
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/error_of.h"
#include "support/fixture.h"

#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"

#include <QLineEdit>
#include <QTimer>
#include <functional>

namespace qo::test {
namespace {

using platform::grid::GridColumn;

// Id (locked), Nume, Cantitate, Activ (check box), Nota (cell button) over the five rows.
QList<GridColumn> editingColumns() {
    // Column numbers in the scenarios are positions in this list: Nume is 1, Cantitate 2, Activ 3
    // and Nota 4. Inserting a column shifts the numbers in the expected events.
    GridColumn id = GridColumn::forField(QStringLiteral("Id"));
    id.locked = true;
    GridColumn qty = GridColumn::forField(QStringLiteral("Cantitate"));
    qty.numberFormat = QStringLiteral("##,##0.00");
    GridColumn active = GridColumn::forField(QStringLiteral("Activ"));
    active.checkBox = true;
    GridColumn note = GridColumn::forField(QStringLiteral("Nota"));
    note.button = true;
    return {id, GridColumn::forField(QStringLiteral("Nume")), qty, active, note};
}

// One row of the event table. The expected list is compared with the whole log, so an extra event
// fails as surely as a missing one, and check then looks at the state left behind.
struct Scenario {
    const char* name;
    std::function<void(GridHost&)> setup;
    std::function<void(GridHost&)> act;
    QStringList expected;
    std::function<void(GridHost&, Recordset&)> check;
};

class GridEditing : public Fixture {};

TEST_F(GridEditing, EventSequences) {
    const QString obrien = QStringLiteral("O'Brien");
    const QList<Scenario> scenarios = {
        {"type and leave a row",
         [](GridHost& h) { h.at(0, 1); },
         [](GridHost& h) {
             // The first character opens the editor, hence BeforeColEdit before Change. Down then
             // finishes the cell, next the row, and only then moves. BeforeColUpdate carries the
             // old value, and RowColChange names the place that was left: 0 1 while the current
             // row is already 1.
             h.type(QStringLiteral("X"));
             h.key(Qt::Key_Down);
         },
         {"BeforeColEdit 1", "Change 1", "BeforeColUpdate 1 O'Brien", "AfterColUpdate 1", "AfterColEdit 1",
          "BeforeUpdate", "AfterUpdate", "RowColChange 0 1"},
         [](GridHost& h, Recordset&) {
             EXPECT_EQ(h.cell(0, 1), "X");
             EXPECT_EQ(h.grid->currentRowNumber(), 1);
             EXPECT_FALSE(h.grid->rowChanged());
         }},
        {"a refused cell stays in edit with the typed text",
         [](GridHost& h) {
             // Names put in refuse are events that the host's handlers answer with a refusal.
             h.refuse << QStringLiteral("BeforeColUpdate");
             h.at(0, 1);
         },
         [](GridHost& h) {
             h.type(QStringLiteral("XY"));
             h.key(Qt::Key_Down);
         },
         {"BeforeColEdit 1", "Change 1", "Change 1", "BeforeColUpdate 1 O'Brien"},
         [&](GridHost& h, Recordset&) {
             // The refusal stops the chain at BeforeColUpdate: no row events and no move. The
             // typed "XY" lives only in the editor, while the row still holds the old name.
             EXPECT_TRUE(h.grid->isEditing());
             EXPECT_EQ(h.grid->editorText(), "XY");
             EXPECT_EQ(h.grid->currentRowNumber(), 0);
             EXPECT_EQ(h.cell(0, 1), obrien);
         }},
        {"a refused row stays current and pending",
         [](GridHost& h) {
             h.refuse << QStringLiteral("BeforeUpdate");
             h.at(0, 1);
         },
         [](GridHost& h) {
             h.type(QStringLiteral("X"));
             h.key(Qt::Key_Down);
         },
         {"BeforeColEdit 1", "Change 1", "BeforeColUpdate 1 O'Brien", "AfterColUpdate 1", "AfterColEdit 1",
          "BeforeUpdate"},
         [](GridHost& h, Recordset&) {
             // Here the cell had already been accepted before the row was refused, so "X" is in
             // the row as a pending change and the current row does not move.
             EXPECT_EQ(h.grid->currentRowNumber(), 0);
             EXPECT_TRUE(h.grid->rowChanged());
             EXPECT_EQ(h.cell(0, 1), "X");
         }},
        {"Esc then Esc on an edited row",
         [](GridHost& h) {
             h.grid->setEscapeThenEscape(true);
             h.at(0, 1);
         },
         [&](GridHost& h) {
             h.type(QStringLiteral("X"));
             // Return ends the cell but not the row: no BeforeUpdate follows in the log. That
             // leaves "X" pending, so the next typing opens a second edit that the first Esc can
             // undo by itself.
             h.key(Qt::Key_Return);
             h.type(QStringLiteral("Z"));
             h.key(Qt::Key_Escape); // undoes the cell only
             EXPECT_EQ(h.cell(0, 1), "X");
             EXPECT_TRUE(h.grid->rowChanged());
             h.key(Qt::Key_Escape); // drops the row's changes
         },
         {"BeforeColEdit 1", "Change 1", "BeforeColUpdate 1 O'Brien", "AfterColUpdate 1", "AfterColEdit 1",
          "BeforeColEdit 1", "Change 1"},
         [&](GridHost& h, Recordset&) {
             // Neither Esc adds an event to the log; the sequence ends with the Change of "Z".
             EXPECT_EQ(h.cell(0, 1), obrien);
             EXPECT_FALSE(h.grid->rowChanged());
             EXPECT_FALSE(h.grid->isEditing());
         }},
        {"Esc then Esc on a new row",
         [](GridHost& h) {
             h.grid->setAllowAddNew(true);
             h.grid->setEscapeThenEscape(true);
             // The five records are rows 0 to 4, so row 5 is the empty row for adding.
             h.at(5, 1);
         },
         [](GridHost& h) {
             h.type(QStringLiteral("N"));
             // Typing turns the empty row into a new record and a fresh empty row appears below
             // it: 5 + 1 + 1 = 7. After both Escs the count is back to 6, and the recordset never
             // gained a record.
             EXPECT_EQ(h.grid->model()->rowCount(), 7);
             h.key(Qt::Key_Escape);
             h.key(Qt::Key_Escape);
         },
         {"BeforeColEdit 1", "BeforeInsert", "Change 1"},
         [](GridHost& h, Recordset& rs) {
             EXPECT_EQ(rs.recordCount(), 5);
             EXPECT_EQ(h.grid->model()->rowCount(), 6);
         }},
        {"a new row is inserted when left",
         [](GridHost& h) {
             h.grid->setAllowAddNew(true);
             h.at(5, 1);
         },
         [](GridHost& h) {
             h.type(QStringLiteral("N"));
             // Leaving upwards commits the cell, then the row. The old value is Null as the record
             // is new, AfterInsert comes after AfterUpdate, and the move is reported from row 5 to
             // what is then row 4.
             h.key(Qt::Key_Up);
         },
         {"BeforeColEdit 1", "BeforeInsert", "Change 1", "BeforeColUpdate 1 Null", "AfterColUpdate 1",
          "AfterColEdit 1", "BeforeUpdate", "AfterUpdate", "AfterInsert", "RowColChange 5 1"},
         [](GridHost& h, Recordset& rs) {
             EXPECT_EQ(rs.recordCount(), 6);
             EXPECT_EQ(h.cell(5, 1), "N");
             EXPECT_EQ(h.grid->currentRowNumber(), 4);
         }},
        {"a delete confirmed",
         [](GridHost& h) {
             h.grid->setAllowDelete(true);
             h.at(1, 1);
         },
         [](GridHost& h) { h.key(Qt::Key_Delete); },
         {"BeforeDelete", "AfterDelete", "RowColChange 1 1"},
         [](GridHost& h, Recordset& rs) {
             // The following record slides up into row 1. RowColChange is raised even though the
             // row number stays the same, because another record is now current.
             EXPECT_EQ(rs.recordCount(), 4);
             EXPECT_EQ(h.cell(1, 1), "Beta");
         }},
        {"a delete refused",
         [](GridHost& h) {
             h.grid->setAllowDelete(true);
             h.refuse << QStringLiteral("BeforeDelete");
             h.at(1, 1);
         },
         [](GridHost& h) { h.key(Qt::Key_Delete); },
         {"BeforeDelete"},
         [](GridHost&, Recordset& rs) { EXPECT_EQ(rs.recordCount(), 5); }},
        {"a cell button",
         [](GridHost& h) { h.at(0, 4); },
         [](GridHost& h) {
             // The button's rectangle is asked for the current cell, which setup placed in column
             // 4. A failed ASSERT leaves only this lambda; the loop still compares the log.
             const QRect r = h.grid->cellButtonRect(h.grid->currentIndex());
             ASSERT_FALSE(r.isEmpty());
             QTest::mouseClick(h.grid->viewport(), Qt::LeftButton, {}, r.center());
         },
         {"ButtonClick 4"},
         [](GridHost& h, Recordset&) { EXPECT_FALSE(h.grid->isEditing()); }},
        {"Space in a check-box cell writes 1",
         [](GridHost& h) { h.at(1, 3); },
         [](GridHost& h) { h.key(Qt::Key_Space); },
         {"BeforeColEdit 3", "BeforeColUpdate 3 false", "AfterColUpdate 3", "AfterColEdit 3"},
         [](GridHost& h, Recordset& rs) {
             // Read as a number, since toBool() would also accept -1 or another non-zero value.
             // The toggle goes through the column events but raises no Change, and the row stays
             // pending.
             EXPECT_EQ(rs.rowAt(1).value(QStringLiteral("Activ")).toInt(), 1);
             EXPECT_TRUE(h.grid->rowChanged());
         }},
        {"text that is no number stays in edit",
         [](GridHost& h) { h.at(0, 2); },
         [](GridHost& h) {
             // Two characters give two Change events. The text is turned into a number before the
             // handler is asked, so the log shows the error in place of BeforeColUpdate.
             h.type(QStringLiteral("ab"));
             h.key(Qt::Key_Return);
         },
         {"BeforeColEdit 2", "Change 2", "Change 2", "Error 6003"},
         [](GridHost& h, Recordset&) {
             EXPECT_TRUE(h.grid->isEditing());
             EXPECT_FALSE(h.grid->rowChanged());
         }},
        {"a refused column edit opens no editor",
         [](GridHost& h) {
             h.refuse << QStringLiteral("BeforeColEdit");
             h.at(0, 1);
         },
         [](GridHost& h) { h.type(QStringLiteral("X")); },
         {"BeforeColEdit 1"},
         [](GridHost& h, Recordset&) { EXPECT_FALSE(h.grid->isEditing()); }},
        {"a locked column takes no typing",
         [](GridHost& h) { h.at(0, 0); },
         [](GridHost& h) { h.type(QStringLiteral("7")); },
         {},
         [](GridHost& h, Recordset&) { EXPECT_FALSE(h.grid->isEditing()); }},
        {"text equal to the shown text writes nothing",
         [](GridHost& h) { h.at(2, 2); },
         [](GridHost& h) {
             // F2 opens the editor without typing, so Return skips both update events and raises
             // only AfterColEdit.
             h.key(Qt::Key_F2);
             h.key(Qt::Key_Return);
         },
         {"BeforeColEdit 2", "AfterColEdit 2"},
         [](GridHost& h, Recordset&) { EXPECT_FALSE(h.grid->rowChanged()); }},
        {"the old text typed again is an update of the cell that writes nothing itself",
         [](GridHost& h) { h.at(1, 1); },
         [](GridHost& h) {
             // The four characters give four Change events. Having been typed into, the cell goes
             // through the update events with "alfa" as old value, but the equal text leaves the
             // row unchanged.
             h.type(QStringLiteral("alfa"));
             h.key(Qt::Key_Return);
         },
         {"BeforeColEdit 1", "Change 1", "Change 1", "Change 1", "Change 1", "BeforeColUpdate 1 alfa",
          "AfterColUpdate 1", "AfterColEdit 1"},
         [](GridHost& h, Recordset&) {
             EXPECT_FALSE(h.grid->isEditing());
             EXPECT_FALSE(h.grid->rowChanged());
         }},
        {"the old text typed again and refused stays in edit",
         [](GridHost& h) {
             // The handler's refusal counts even when the typed text equals the stored one.
             h.refuse << QStringLiteral("BeforeColUpdate");
             h.at(1, 1);
         },
         [](GridHost& h) {
             h.type(QStringLiteral("alfa"));
             h.key(Qt::Key_Return);
         },
         {"BeforeColEdit 1", "Change 1", "Change 1", "Change 1", "Change 1", "BeforeColUpdate 1 alfa"},
         [](GridHost& h, Recordset&) { EXPECT_TRUE(h.grid->isEditing()); }},
    };
    // Every scenario gets its own recordset and grid, since edits, inserts and deletes would
    // otherwise carry over. The grid is filled and shown before setup places the current cell.
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        auto rs = fiveRows();
        rs->setDetached();
        GridHost h;
        h.grid->setColumns(editingColumns());
        h.grid->setRecordset(rs);
        h.show();
        s.setup(h);
        s.act(h);
        EXPECT_EQ(joined(h.log), joined(s.expected));
        s.check(h, *rs);
    }
}

// A cell the user typed into holds a change until it ends, even when the text is back to the old one:
// a first Esc then undoes that cell only.
TEST_F(GridEditing, ACellTypedBackToItsOldTextIsStillChanged) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setColumns(editingColumns());
    h.grid->setRecordset(rs);
    h.show();
    // Row 1 holds "alfa" in this column, the very text typed below, so comparing texts could not
    // tell that the cell was touched.
    h.at(1, 1);
    h.key(Qt::Key_F2);
    EXPECT_TRUE(h.grid->isEditing());
    EXPECT_FALSE(h.grid->cellChanged()) << "opened, not typed into";
    h.key(Qt::Key_Escape);
    h.type(QStringLiteral("alfa"));
    EXPECT_TRUE(h.grid->cellChanged());
}

TEST_F(GridEditing, EmptiedCellStoresNullAndTypedValuesKeepTheirType) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setColumns(editingColumns());
    h.grid->setRecordset(rs);
    h.show();
    h.at(0, 2);
    // Text uses a decimal comma both ways: "1,25" is stored as the number 1.25, and the column's
    // format shows it as "1,25" again.
    h.type(QStringLiteral("1,25"));
    h.key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(number(rs->value(QStringLiteral("Cantitate"))), 1.25);
    EXPECT_EQ(h.cell(0, 2), "1,25");
    h.key(Qt::Key_F2);
    // One Backspace for each of the four characters of "1,25". Ending the emptied cell must store
    // Null, not 0.
    h.key(Qt::Key_Backspace);
    h.key(Qt::Key_Backspace);
    h.key(Qt::Key_Backspace);
    h.key(Qt::Key_Backspace);
    h.key(Qt::Key_Return);
    EXPECT_TRUE(rs->value(QStringLiteral("Cantitate")).isNull());
}

TEST_F(GridEditing, EscWithoutTheSwitchIsAKeyOfTheWindow) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setRecordset(rs);
    h.logKeys = true;
    h.show();
    h.at(0, 1);
    // Writes through code, which makes the row pending without opening an editor. The Esc that
    // follows therefore meets a changed row, yet it is only reported as a key and drops nothing.
    h.grid->setCellValue(1, QStringLiteral("Q"));
    h.key(Qt::Key_Escape);
    EXPECT_EQ(joined(h.log), joined({"KeyDown 27 0", "KeyPress 27"}));
    EXPECT_TRUE(h.grid->rowChanged()) << "the written value stays pending";
}

TEST_F(GridEditing, KeyDownHandlerConsumesTheKey) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setRecordset(rs);
    // This replaces the host's own handler, so it writes the log entry itself. The key comes by
    // reference, and setting it to 0 consumes it: 70 with shift 2 is Ctrl+F. Down (40) is left
    // alone and still moves the row.
    h.grid->events().keyDown = [&](int& key, int shift) {
        h.log << QStringLiteral("KeyDown %1 %2").arg(key).arg(shift);
        if (key == 70 && shift == 2)
            key = 0;
    };
    h.show();
    h.at(0, 1);
    h.key(Qt::Key_F, Qt::ControlModifier);
    h.key(Qt::Key_Down);
    // Ctrl itself comes down first, with its own shift state.
    EXPECT_EQ(joined(h.log), joined({"KeyDown 17 2", "KeyDown 70 2", "KeyDown 40 0", "RowColChange 0 1"}));
}

TEST_F(GridEditing, ProgrammaticWriteIsPendingWithoutColumnEvents) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setAllowAddNew(true);
    h.grid->setRecordset(rs);
    h.show();
    h.at(5, 1);
    EXPECT_TRUE(h.grid->setCellValue(1, QStringLiteral("Cod nou")));
    // Compared before commitRow(), so the log shows the write alone: a new record announces
    // BeforeInsert, but no column event is raised.
    EXPECT_EQ(joined(h.log), joined({"BeforeInsert"}));
    EXPECT_TRUE(h.grid->rowChanged());
    EXPECT_EQ(h.cell(5, 1), "Cod nou");
    EXPECT_TRUE(h.grid->commitRow());
    EXPECT_EQ(rs->recordCount(), 6);
}

TEST_F(GridEditing, ModalPickListInBeforeColUpdateDecidesTheCellsValue) {
    using namespace platform::forms;
    // The pick list's stand-in: shown modal while the cell editor is open, it writes the cell as it
    // closes, as the real one writes its current row back.
    registerStubForm(QStringLiteral("Frm_CautareTabele"));
    struct Case {
        const char* how;
        Qt::Key leaveKey;
        bool cancel;
    };
    const Case cases[] = {{"Enter", Qt::Key_Return, false},
                          {"Down arrow", Qt::Key_Down, false},
                          {"refused after the write", Qt::Key_Return, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto rs = fiveRows();
        rs->setDetached();
        GridHost h;
        h.grid->setRecordset(rs);
        // Counts the handler's calls. Only the first opens the pick list; in the refused case the
        // second Return calls the handler again, which must then let the cell through.
        int picks = 0;
        h.grid->events().beforeColUpdate = [&](int col, const QVariant&, bool& cancel) {
            h.log << QStringLiteral("BeforeColUpdate %1").arg(col);
            if (picks++)
                return;
            Form* pick = registry().load(QStringLiteral("Frm_CautareTabele"));
            // The timer has to be started before showModal(), which does not return until the form
            // is closed. It fires inside the modal loop, writes the cell and unloads the form, and
            // that ends the loop.
            QTimer::singleShot(0, h.grid, [grid = h.grid, col] {
                grid->setCellValue(col, QStringLiteral("Ales"));
                registry().unload(QStringLiteral("Frm_CautareTabele"));
            });
            registry().showModal(pick);
            // Set after the pick has written the cell, so a refusal meets a row that already holds
            // "Ales".
            cancel = c.cancel;
        };
        h.show();
        h.at(0, 1);
        h.type(QStringLiteral("tastat"));
        h.key(c.leaveKey);
        EXPECT_EQ(h.cell(0, 1), "Ales") << "the row holds the picked value, not the typed text";
        EXPECT_EQ(registry().find(QStringLiteral("Frm_CautareTabele")), nullptr);
        if (c.cancel) {
            // The cell stays in edit, showing what the row holds; committing it again keeps it.
            ASSERT_TRUE(h.grid->isEditing());
            EXPECT_EQ(h.grid->editorText(), "Ales");
            // This second commit finds picks at 1, so the handler returns early with cancel
            // untouched and the cell closes with "Ales" kept.
            h.key(Qt::Key_Return);
        }
        EXPECT_FALSE(h.grid->isEditing());
        // Objects released with deleteLater() stay children of the grid until their DeferredDelete
        // event is delivered. Without this flush the count below could include an editor already
        // on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(h.grid->findChildren<QLineEdit*>().size(), 0) << "no editor left behind";
        // Only the presence of the event is checked, because the full sequence differs between the
        // cases: Down also moves the row, and the refused case asks twice.
        EXPECT_TRUE(h.log.contains(QStringLiteral("AfterColUpdate 1")));
        ASSERT_TRUE(h.grid->commitRow());
        // The Down case has moved to the second record, so the edited one must be made current
        // again before it is read.
        rs->moveFirst();
        EXPECT_EQ(rs->value(QStringLiteral("Nume")), QVariant(QStringLiteral("Ales")));
        // Clears the forms and their pending deletions, so the next case loads its pick list into
        // an empty registry.
        registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GridEditing, ProgrammaticBlankIntoANonTextCellWritesNull) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setRecordset(rs);
    h.show();
    h.at(0, 1);
    // A blank means Null in the numeric Cantitate, while the text column Nume below keeps it as an
    // empty string.
    EXPECT_TRUE(h.grid->setCellValue(2, QStringLiteral("")));
    EXPECT_TRUE(rs->value(QStringLiteral("Cantitate")).isNull());
    EXPECT_TRUE(h.grid->setCellValue(1, QStringLiteral("")));
    EXPECT_EQ(rs->value(QStringLiteral("Nume")), QVariant(QStringLiteral("")));
    // A text that is no number is refused: the data error through the bool form, raised through the other.
    EXPECT_FALSE(h.grid->setCellValue(2, QStringLiteral("doi")));
    EXPECT_EQ(joined(h.log), joined({"Error 6003"}));
    // The raising form reports the same bad text as an error to its caller and adds no Error
    // event. Column 9 does not exist, which gives a different error. The log compared last still
    // has its single entry.
    EXPECT_EQ(errorOf([&] { h.grid->setCellValueOrRaise(2, QStringLiteral("doi")); }), err::FieldValue);
    EXPECT_EQ(errorOf([&] { h.grid->setCellValueOrRaise(9, 1); }), err::UnknownField);
    EXPECT_EQ(joined(h.log), joined({"Error 6003"}));
}

} // namespace
} // namespace qo::test
