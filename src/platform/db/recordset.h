#pragma once

#include "platform/db/field.h"
#include "platform/db/rowstore.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace qo::platform::db {

class Recordset;

// One row of a recordset as a filter or find predicate sees it. Cheap to copy; valid while the
// recordset it came from holds its rows.
class Row {
public:
    Row(const RowStore* store, qsizetype row) : store_(store), row_(row) {}

    int fieldCount() const { return store_->fieldCount(); }
    const FieldInfo& field(int index) const { return store_->field(index); }
    // -1 when the recordset has no field of that name (ignoring case).
    int fieldIndex(const QString& name) const { return store_->fieldIndex(name); }
    // The value of a field of this row; an unknown field raises 3265.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(int index) const;
    const RowStore& rows() const { return *store_; }
    qsizetype ordinal() const { return row_; } // the row's 0-based fetch ordinal

private:
    const RowStore* store_;
    qsizetype row_;
};

using Predicate = std::function<bool(const Row&)>;

// What a recordset tells its listeners (the grid's model adapter, bound controls).
enum class RecordsetEvent {
    RowsReset,     // other rows or another order: sort, filter, requery
    PositionMoved, // the current row changed
    RowChanged,    // values of the row at a position changed (set, saved or cancelled)
    RowInserted,   // a row was added at a position (addNew)
    RowRemoved,    // the row at a position left the visible rows (deleted, or a new row cancelled)
};

// The editing state of the current row.
enum class EditMode {
    None,       // no pending values
    InProgress, // a saved row with values set but not yet written
    Add,        // a row added by addNew() and not yet written
};

class Connection;
struct RecordsetWriter;

// A client-side snapshot of a query's rows: every row is fetched at open, then read, sorted,
// filtered and searched in memory. Positions run over the visible rows (base order, or the sort
// order, restricted by the filter); bookmarks are ordinals of the rows as fetched.
class Recordset {
public:
    // The position reported before the first and after the last row.
    static constexpr int PositionBof = -2;
    static constexpr int PositionEof = -3;
    static constexpr int PositionUnknown = -1;

    explicit Recordset(std::shared_ptr<RowStore> rows);
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Fields.
    const QList<FieldInfo>& fields() const { return rows_->fields(); }
    int fieldCount() const { return rows_->fieldCount(); }
    const FieldInfo& field(int index) const; // 3265 when out of range
    const FieldInfo& field(const QString& name) const;
    int fieldIndex(const QString& name) const { return rows_->fieldIndex(name); } // -1 when unknown

    // Values of the current row: 3021 at BOF/EOF, 3265 for an unknown field.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    // The value as last read from or written to the database (Null for a row not yet inserted);
    // value() shows the pending values set since.
    QVariant originalValue(int index) const;
    QVariant originalValue(const QString& name) const;
    bool isNull(int index) const;

    // The row at a 0-based place among the visible rows, without moving (models and exports read
    // rows this way); 3021 outside them.
    Row rowAt(qsizetype position) const;

    // Rows the filter lets through (all rows without a filter).
    qsizetype recordCount() const;
    bool bof() const;
    bool eof() const;

    void moveFirst();
    void moveLast();
    void moveNext();     // past the last row gives EOF; 3021 when already at EOF
    void movePrevious(); // before the first row gives BOF; 3021 when already at BOF

    // 1-based place of the current row among the visible rows; PositionBof / PositionEof outside them,
    // PositionUnknown when there are no rows.
    int absolutePosition() const;
    void setAbsolutePosition(int position); // 1 .. recordCount(), else 3021

    // Ordinal of the current row as fetched (1-based). After requery() the same ordinal names the row
    // at the same place of the new rows.
    int bookmark() const;          // 3021 at BOF/EOF
    void setBookmark(int ordinal); // 3021 when no visible row has it

    // Sort by the named fields, ascending, Nulls first, text ignoring case, stable; empty = base order.
    // An unknown name raises 3265. Moves to the first row.
    void sort(const QStringList& fieldNames);
    const QStringList& sortFields() const { return sort_; }

    // Keeps only the rows the predicate accepts; moves to the first of them.
    void filter(Predicate predicate);
    void clearFilter();
    bool hasFilter() const { return bool(filter_); }

    // Moves to the first visible row the predicate accepts, starting at the current row (or the first
    // row); true when found, else the position is EOF.
    bool find(const Predicate& predicate, bool fromFirst = false);

    // Runs the same statement and parameters again through the source the opener set; the sort and
    // the filter stay in force and the position returns to the first row. 3704 without a source.
    // The current row is left as by a move: its pending values are written first (and the leave check
    // runs); when they are refused the error raises and nothing is read again.
    void setRequerySource(std::function<std::shared_ptr<Recordset>()> source);
    void requery();

    // The same rows with an own position at the first row, no filter and no sort.
    std::shared_ptr<Recordset> clone() const;

    // Listeners are called after each change, in the order they were added. A listener that raises
    // does not keep the others from hearing the event; the first error then reaches the caller of the
    // change (which has happened). The first form hears every event without its position; the second
    // hears the 0-based visible position of RowChanged, RowInserted and RowRemoved (-1 with the others).
    int addListener(std::function<void(RecordsetEvent)> listener); // an id for removeListener
    int addListener(std::function<void(RecordsetEvent, qsizetype position)> listener);
    void removeListener(int id);

    // A check run whenever the current row is about to be left (a move, sort, filter, requery or
    // addNew), after the row's own pending values are written. When it raises, the position stays and
    // the error reaches the caller: a document saves its lines this way before another one shows.
    void setLeaveCheck(std::function<void()> check);

    // Editing ------------------------------------------------------------------------------------
    // Writes go back through the connection the recordset was opened on, to the base tables of its
    // fields (column catalogue): a row is keyed by its base table's key plus the original values of
    // the changed columns, so a save over a row changed meanwhile raises 0x80040E38.
    // A detached recordset (detachedCopy(), or built by code and made writable) keeps every change
    // in memory.

    // Opened over base tables or views with a connection, or detached.
    bool isUpdatable() const;
    bool isDetached() const;
    // Makes a recordset built by code writable in memory (what detachedCopy() gives).
    void setDetached();
    // Ties the recordset to the connection that writes its rows back (done by Connection::query).
    void setConnection(const Connection& connection);
    // No writes at all from here on (a read-only opening).
    void setReadOnly();
    // Takes the last field out of sight: the engine's row identity of a table without key, kept for
    // writing the rows back (Connection::query does this for PostgreSQL's qo_row_id).
    void hideRowIdentity();

    // The one table deletes over a join or view remove from ("" = every base table of the row).
    void setUniqueTable(const QString& table) { uniqueTable_ = table; }
    const QString& uniqueTable() const { return uniqueTable_; }

    // Batch mode: update() keeps a row's values in the recordset and updateBatch() writes all of
    // them in one transaction. Off by default (every update() writes at once).
    void setBatchMode(bool on);
    bool batchMode() const { return batch_; }

    EditMode editMode() const;
    // A new row at the end of the visible rows, current, with every field Null; the current row's
    // pending values are written first (as a move does).
    void addNew();
    // Sets a field of the current row. Raises at once: 3265 unknown field, 3021 no current row,
    // 0x80040E21 a value that does not convert to the field's type or a text longer than a
    // VARCHAR(n)/CHAR(n) field. The value reads back unchanged (after conversion to the field's type).
    void setValue(int field, const QVariant& value);
    void setValue(const QString& field, const QVariant& value);
    // Writes the current row (INSERT for a new row, else UPDATE of the changed fields); an insert
    // lists only the fields set, so defaults fill the rest. In batch mode the row is only marked.
    // On failure the pending values stay and the error is raised.
    void update();
    // Drops the current row's pending values; a new row never saved leaves the recordset.
    void cancelUpdate();
    // Deletes the current row (in batch mode: marks it); the position stays at the place it held.
    void deleteRow();
    // Writes every marked row in one transaction: all land or, on failure, none does and every
    // pending value stays.
    void updateBatch();
    // Drops every pending value, added row and deletion of the batch.
    void cancelBatch();
    // Writes the current row's pending values, if any (a grid leaving its editor: "move 0, then update").
    void commitPending();
    bool rowHasPendingChanges() const;
    // Marks a field of the current row as holding a value that did not convert (a bound control's
    // text): update() raises 0x80040E21 until the field is set again or the edit is cancelled.
    void markInvalid(int field, const QString& reason);
    void clearInvalid(int field);
    // Rows waiting for updateBatch() (changed, added or deleted).
    qsizetype pendingRowCount() const;

    // Sets a calculated field of the row at a 0-based visible position (a total over lines): the value
    // becomes the saved one, nothing is written and the row's pending values stay; listeners hear
    // RowChanged. 3021 outside the rows, 3265 for an unknown field.
    void setCalculated(qsizetype position, int field, const QVariant& value);

    // An in-memory copy of the visible rows in their order: every field writable, no connection,
    // nothing shared with this recordset.
    std::shared_ptr<Recordset> detachedCopy() const;

    // Bytes held by the row storage (shared with clones).
    qsizetype memoryBytes() const { return rows_->memoryBytes(); }
    const RowStore& rows() const { return *rows_; }

private:
    struct View {
        bool identity = true;     // all rows in fetch order
        std::vector<qint32> rows; // else the base rows in visible order
    };

    qsizetype currentRow() const; // base row of the current position; 3021 outside the rows
    static View buildView(const RowStore& store, const QStringList& sort, const Predicate& filter);
    // Takes rows, sort and filter together once the view over them is built; moves to the first row.
    void apply(std::shared_ptr<RowStore> rows, QStringList sort, Predicate filter);
    void moveTo(qsizetype pos);
    void notify(RecordsetEvent event, qsizetype position = -1);
    int checkedIndex(const QString& name) const;
    int checkedIndex(int index) const;
    // Editing helpers.
    void requireUpdatable() const;
    void acceptCurrent(); // the current row's pending values: written, or accepted for the batch
    void leaveCurrent();  // acceptCurrent(), then the leave check
    void writeRows(const std::vector<qsizetype>& rows);
    void settle(qsizetype row, const QList<QVariant>& values);
    void dropFromView(qsizetype pos);
    void rebuildView(qsizetype keepRow);
    qsizetype positionOf(qsizetype row) const; // -1 when the row is not visible
    QList<QVariant> mergedValues(qsizetype row) const;

    std::shared_ptr<RowStore> rows_;
    std::shared_ptr<RecordsetWriter> writer_; // null for a read-only snapshot
    bool detached_ = false;
    bool batch_ = false;
    QString uniqueTable_;
    qsizetype addFrom_ = -1;   // the position current before addNew()
    bool onDeleted_ = false;   // the current row was deleted: the position lies before the next row
    std::vector<qint32> view_; // base rows in visible order; unused while identity_ is set
    bool identity_ = true;
    qsizetype pos_ = 0; // 0-based over the visible rows; -1 = BOF, recordCount() = EOF
    QStringList sort_;
    Predicate filter_;
    std::function<std::shared_ptr<Recordset>()> requerySource_;
    std::function<void()> leaveCheck_;
    std::vector<std::pair<int, std::function<void(RecordsetEvent, qsizetype)>>> listeners_;
    int nextListener_ = 1;
};

// Fills one client-side snapshot, row by row: one append per field in field order, then endRow().
class RecordsetBuilder {
public:
    explicit RecordsetBuilder(QList<FieldInfo> fields);

    void reserve(qsizetype rows);
    void appendNull();
    void appendInt(qint64 value);
    void appendDouble(double value);
    void appendText(const char* utf8, int bytes);
    void appendText(const QString& value);
    void appendDate(QDate value);
    void appendBytes(QByteArray value);
    void appendValue(const QVariant& value); // dispatches on the variant's type; Empty and Null append Null
    void endRow();                           // fields not appended in this row are Null

    std::shared_ptr<Recordset> finish();

private:
    int nextColumn(); // -1 past the last field

    std::shared_ptr<RowStore> store_;
    int column_ = 0;
};

} // namespace qo::platform::db
