/*
 * Takes an in-memory recordset through editing: changes, new rows, deletions, cancelling, batches
 * and copies. A changed value stays pending on the current row until update(), commitPending() or
 * a move saves it, and originalValue() tells the saved value from the pending one. In batch mode
 * update() only ends the edit, and updateBatch() makes the changes final. Most tests start from
 * letters(), which calls setDetached() to make its rows writable; the last test skips that call
 * and finds edits refused.
 */
#include "platform/core/error.h"
#include "platform/db/recordset.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace db = qo::platform::db;
using db::RecordsetEvent;

using qo::test::errorOf;

namespace {

// Rows "a", "b", "c" of one text field and one number, writable in memory.
db::FieldInfo field(const char* name, int type, int size) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.adoType = type;
    f.definedSize = size;
    return f;
}

// N runs 3, 2, 1 against "a", "b", "c", so sorting by N reverses the stored order and a sorted
// view can't be mistaken for an unsorted one.
std::shared_ptr<db::Recordset> letters() {
    const db::FieldInfo text = field("T", db::ado::VarChar, 5);
    const db::FieldInfo number = field("N", db::ado::Integer, 4);
    db::RecordsetBuilder b({text, number});
    int n = 3;
    for (const char* t : {"a", "b", "c"}) {
        b.appendText(QString::fromLatin1(t));
        b.appendInt(n--);
        b.endRow();
    }
    auto rs = b.finish();
    rs->setDetached();
    return rs;
}

// Reads by position through rowAt() instead of walking with moveNext(), which would save a pending
// edit on the way.
QStringList texts(db::Recordset& rs) {
    QStringList out;
    for (qsizetype p = 0; p < rs.recordCount(); ++p)
        out << rs.rowAt(p).value(0).toString();
    return out;
}

} // namespace

TEST(RecordsetEditing, EventsCarryThePositionOfTheRowTheyConcern) {
    auto rs = letters();
    // Moved before the listener is added, so this step isn't among the events heard; "b" at
    // position 1 is current.
    rs->moveNext();
    QList<QPair<RecordsetEvent, qsizetype>> heard;
    rs->addListener([&](RecordsetEvent e, qsizetype p) { heard.append({e, p}); });

    rs->addNew();
    rs->setValue(0, QStringLiteral("d"));
    rs->cancelUpdate(); // a new row never saved goes, and the row current before comes back
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("b"));
    rs->setValue(1, 7);
    rs->update();
    // Gives RowRemoved at 1 with no PositionMoved after it: the recordset stays at the deleted
    // row's place until the caller moves.
    rs->deleteRow();

    const QList<QPair<RecordsetEvent, qsizetype>> expected{
        {RecordsetEvent::RowInserted, 3},    {RecordsetEvent::PositionMoved, -1},
        {RecordsetEvent::RowChanged, 3},     {RecordsetEvent::RowRemoved, 3},
        {RecordsetEvent::PositionMoved, -1}, {RecordsetEvent::RowChanged, 1},
        {RecordsetEvent::RowChanged, 1},     {RecordsetEvent::RowRemoved, 1}};
    EXPECT_EQ(heard, expected);
}

TEST(RecordsetEditing, DeletingThenMovingNextVisitsEveryRow) {
    auto rs = letters();
    rs->sort({QStringLiteral("N")}); // c, b, a
    QStringList deleted;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        deleted << rs->value(0).toString();
        // After the deletion there is no current record, yet the loop's moveNext() goes to the row
        // that followed. If deleting already advanced, "b" would be skipped after "c".
        rs->deleteRow();
        EXPECT_EQ(errorOf([&] { rs->value(0); }), qo::err::NoCurrentRecord);
    }
    EXPECT_EQ(deleted, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(rs->clone()->recordCount(), 0);
}

TEST(RecordsetEditing, LeavingAnEditedRowSavesItOrStaysWhenTheSaveFails) {
    auto rs = letters();
    rs->setValue(0, QStringLiteral("x"));
    EXPECT_EQ(rs->originalValue(0).toString(), QStringLiteral("a"));
    // Leaving the row saves "x" without a call to update(), so on return it is the original value.
    rs->moveNext();
    rs->movePrevious();
    EXPECT_EQ(rs->originalValue(0).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs->editMode(), db::EditMode::None);

    // Marking the field raises nothing by itself; the error comes when something has to save the
    // row. Both moveNext() and addNew() save first, so they fail with the row still current and no
    // fourth row added.
    rs->markInvalid(1, QStringLiteral("not a number"));
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), qo::err::FieldValue);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), qo::err::FieldValue);
    EXPECT_EQ(rs->recordCount(), 3);
    rs->setValue(1, 9); // setting the field again clears the mark
    rs->commitPending();
    EXPECT_EQ(rs->originalValue(1).toInt(), 9);
}

TEST(RecordsetEditing, NewRowsJoinTheEndOfASortedViewAndClonesShareSavedRows) {
    auto rs = letters();
    rs->sort({QStringLiteral("N")});
    auto before = rs->clone();
    rs->addNew();
    EXPECT_EQ(rs->editMode(), db::EditMode::Add);
    rs->setValue(QStringLiteral("T"), QStringLiteral("z"));
    rs->setValue(QStringLiteral("N"), 0);
    // With N = 0 the row belongs first, but saving leaves it at the end; only the next sort() puts
    // it in place.
    rs->update();
    EXPECT_EQ(texts(*rs), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"),
                                       QStringLiteral("z")}));
    rs->sort({QStringLiteral("N")});
    EXPECT_EQ(texts(*rs), (QStringList{QStringLiteral("z"), QStringLiteral("c"), QStringLiteral("b"),
                                       QStringLiteral("a")}));
    EXPECT_EQ(before->recordCount(), 4); // the same rows

    // A detached copy holds the rows as shown and takes edits of its own.
    auto copy = rs->detachedCopy();
    copy->setValue(0, QStringLiteral("y"));
    copy->update();
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("z"));
    EXPECT_EQ(copy->value(0).toString(), QStringLiteral("y"));
}

TEST(RecordsetEditing, BatchOfARecordsetInMemory) {
    auto rs = letters();
    rs->setBatchMode(true);
    rs->setValue(0, QStringLiteral("x"));
    rs->update();
    EXPECT_EQ(rs->editMode(), db::EditMode::None);
    // The edit is over, yet the original stays "a" until updateBatch(). The changed row and the
    // deleted one make the two pending rows below.
    EXPECT_EQ(rs->originalValue(0).toString(), QStringLiteral("a")); // waits for the batch
    rs->moveLast();
    rs->deleteRow();
    EXPECT_EQ(rs->pendingRowCount(), 2);
    rs->updateBatch();
    EXPECT_EQ(rs->pendingRowCount(), 0);
    EXPECT_EQ(texts(*rs), (QStringList{QStringLiteral("x"), QStringLiteral("b")}));
    // The current row was the deleted one, so a move is needed before a value can be read.
    rs->moveFirst();
    EXPECT_EQ(rs->originalValue(0).toString(), QStringLiteral("x"));
}

TEST(RecordsetEditing, ASnapshotWithoutConnectionTakesNoEdits) {
    db::RecordsetBuilder b({field("T", db::ado::VarChar, 5)});
    b.appendText(QStringLiteral("a"));
    b.endRow();
    auto rs = b.finish();
    EXPECT_FALSE(rs->isUpdatable());
    EXPECT_NE(errorOf([&] { rs->setValue(0, QStringLiteral("b")); }), 0);
    EXPECT_NE(errorOf([&] { rs->addNew(); }), 0);
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("a"));
}
