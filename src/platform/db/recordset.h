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

private:
    const RowStore* store_;
    qsizetype row_;
};

using Predicate = std::function<bool(const Row&)>;

// What a recordset tells its listeners (the grid's model adapter, bound controls).
enum class RecordsetEvent {
    RowsReset,     // other rows or another order: sort, filter, requery
    PositionMoved, // the current row changed
};

// A client-side snapshot of a query's rows: every row is fetched at open, then read, sorted,
// filtered and searched in memory. Positions run over the visible rows (base order, or the sort
// order, restricted by the filter); bookmarks are ordinals of the rows as fetched.
class Recordset {
public:
    // The position reported before the first and after the last row.
    static constexpr int PositionBof = -2;
    static constexpr int PositionEof = -3;
    static constexpr int PositionUnknown = -1;

    explicit Recordset(std::shared_ptr<const RowStore> rows);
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
    // The value as fetched; the same as value() until rows can be edited.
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
    void setRequerySource(std::function<std::shared_ptr<Recordset>()> source);
    void requery();

    // The same rows with an own position at the first row, no filter and no sort.
    std::shared_ptr<Recordset> clone() const;

    // Listeners are called after each change, in the order they were added; they must not throw.
    int addListener(std::function<void(RecordsetEvent)> listener); // an id for removeListener
    void removeListener(int id);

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
    void apply(std::shared_ptr<const RowStore> rows, QStringList sort, Predicate filter);
    void moveTo(qsizetype pos);
    void notify(RecordsetEvent event);
    int checkedIndex(const QString& name) const;
    int checkedIndex(int index) const;

    std::shared_ptr<const RowStore> rows_;
    std::vector<qint32> view_; // base rows in visible order; unused while identity_ is set
    bool identity_ = true;
    qsizetype pos_ = 0; // 0-based over the visible rows; -1 = BOF, recordCount() = EOF
    QStringList sort_;
    Predicate filter_;
    std::function<std::shared_ptr<Recordset>()> requerySource_;
    std::vector<std::pair<int, std::function<void(RecordsetEvent)>>> listeners_;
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
