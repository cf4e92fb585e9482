// The writing side of recordsets: the row buffer, saves, deletions and batches.

#include "platform/db/connection.h"
#include "platform/db/field_value.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_writer.h"
#include "platform/db/transaction.h"

#include "platform/core/error.h"

namespace qo::platform::db {

namespace {

[[noreturn]] void raiseNumber(qint32 number) {
    throw Error::standard(number, QStringLiteral("Recordset"));
}

} // namespace

// The writer starts with an empty unique table; writeRows() copies uniqueTable_ into it just
// before each write, so the two setters may be called in either order.
void Recordset::setConnection(const Connection& connection) {
    writer_ = std::make_shared<RecordsetWriter>(RecordsetWriter{connection, {}});
}

void Recordset::hideRowIdentity() {
    rows_->hideLastField();
}

// Both ways of being updatable are switched off: isUpdatable() accepts a detached recordset
// without looking at the writer, so clearing the writer alone would not be enough.
void Recordset::setReadOnly() {
    writer_.reset();
    detached_ = false;
}

// The value goes straight into the saved values and creates no edit record, so the row does not
// become pending and an update does not try to write it.
void Recordset::setCalculated(qsizetype position, int field, const QVariant& value) {
    checkedIndex(field);
    if (position < 0 || position >= recordCount())
        raiseNumber(err::NoCurrentRecord);
    // With identity_ set, view positions and store rows are the same numbers; otherwise view_ maps
    // the position to its store row.
    const qsizetype row = identity_ ? position : qsizetype(view_[std::size_t(position)]);
    rows_->setSavedValue(row, field, value);
    notify(RecordsetEvent::RowChanged, position);
}

bool Recordset::isDetached() const {
    return detached_;
}

void Recordset::setDetached() {
    detached_ = true;
    writer_.reset();
}

// A detached recordset needs no writer, because its updates stay in the store. A connected one
// needs a writable connection and at least one field that comes from a base table.
bool Recordset::isUpdatable() const {
    if (detached_)
        return true;
    if (!writer_ || writer_->connection.isReadOnly())
        return false;
    for (const FieldInfo& f : fields())
        if (!f.baseTable.isEmpty())
            return true;
    return false;
}

void Recordset::requireUpdatable() const {
    if (!isUpdatable())
        throw Error(err::FieldValue, QStringLiteral("The recordset cannot be updated."),
                    QStringLiteral("Recordset"));
}

void Recordset::setBatchMode(bool on) {
    batch_ = on;
}

EditMode Recordset::editMode() const {
    if (onDeleted_ || pos_ < 0 || pos_ >= recordCount())
        return EditMode::None;
    const RowStore::RowEdit* e = rows_->edit(currentRow());
    if (!e)
        return EditMode::None;
    // A new row counts as Add even before a value is set. Once a batch update has accepted it, it
    // reports None until it is changed again, and then InProgress.
    if (e->isNew && !e->accepted)
        return EditMode::Add;
    return e->pending.isEmpty() && e->invalid.isEmpty() ? EditMode::None : EditMode::InProgress;
}

bool Recordset::rowHasPendingChanges() const {
    return editMode() != EditMode::None;
}

qsizetype Recordset::pendingRowCount() const {
    qsizetype n = 0;
    for (const qsizetype row : rows_->editedRows())
        if (const RowStore::RowEdit* e = rows_->edit(row); e && !e->removed && e->waitsForBatch())
            ++n;
    return n;
}

qsizetype Recordset::positionOf(qsizetype row) const {
    if (identity_)
        return row < rows_->rowCount() ? row : -1;
    // The search is linear, and a store row that the filter hides or a deletion took out of the
    // view gives -1.
    const auto it = std::find(view_.begin(), view_.end(), qint32(row));
    return it == view_.end() ? -1 : qsizetype(it - view_.begin());
}

void Recordset::addNew() {
    requireUpdatable();
    leaveCurrent();
    // Recorded only after leaveCurrent(), and used by cancelUpdate() to go back. It is -1 when the
    // position stood on a deleted row, which has no place in the view to return to.
    addFrom_ = onDeleted_ ? -1 : pos_;
    const qsizetype row = rows_->appendRow();
    // An identity view covers the appended store row by itself; an explicit view must list it.
    // Either way the new row stands last, whatever the sort or filter.
    if (!identity_)
        view_.push_back(qint32(row));
    onDeleted_ = false;
    pos_ = recordCount() - 1;
    notify(RecordsetEvent::RowInserted, pos_);
    notify(RecordsetEvent::PositionMoved);
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    setValue(checkedIndex(field), value);
}

void Recordset::setValue(int field, const QVariant& value) {
    checkedIndex(field);
    const qsizetype row = currentRow();
    requireUpdatable();
    // Conversion comes before editOf(), so a value that fails to convert leaves the row's edit
    // state as it was.
    const QVariant converted = convertForField(rows_->field(field), value);
    RowStore::RowEdit& e = rows_->editOf(row);
    e.pending.insert(field, converted);
    e.invalid.remove(field);
    notify(RecordsetEvent::RowChanged, pos_);
}

// The mark makes update() throw with this reason until setValue() stores a value for the field or
// clearInvalid() removes the mark.
void Recordset::markInvalid(int field, const QString& reason) {
    checkedIndex(field);
    const qsizetype row = currentRow();
    requireUpdatable();
    rows_->editOf(row).invalid.insert(field, reason);
}

void Recordset::clearInvalid(int field) {
    checkedIndex(field);
    if (onDeleted_ || pos_ < 0 || pos_ >= recordCount())
        return;
    if (const qsizetype row = currentRow(); rows_->edit(row))
        rows_->editOf(row).invalid.remove(field);
}

QList<QVariant> Recordset::mergedValues(qsizetype row) const {
    QList<QVariant> values;
    values.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        values.append(storedForm(rows_->field(i), rows_->value(row, i)));
    return values;
}

// The row as written: its values become the saved ones and its edit record goes.
void Recordset::settle(qsizetype row, const QList<QVariant>& values) {
    RowStore::RowEdit& e = rows_->editOf(row);
    // The store row itself stays and is only flagged removed, so the indexes of the other rows
    // remain valid and later batches skip this one.
    if (e.deleted) {
        e = RowStore::RowEdit{};
        e.removed = true;
        return;
    }
    e.saved = values;
    e.batched.clear();
    e.pending.clear();
    e.invalid.clear();
    // From here on the row is an existing one: its next change is written as an UPDATE, not as a
    // second INSERT.
    e.isNew = false;
    e.accepted = false;
}

void Recordset::writeRows(const std::vector<qsizetype>& rows) {
    // Results are collected first and settled only after the commit. If the third of three rows
    // raises, the first two keep their edit records as well and can be written again.
    std::vector<QList<QVariant>> written;
    written.reserve(rows.size());
    if (detached_) {
        for (const qsizetype row : rows)
            written.push_back(mergedValues(row));
    } else {
        if (!writer_)
            raiseNumber(err::ObjectClosed);
        writer_->uniqueTable = uniqueTable_;
        Transaction transaction(writer_->connection);
        for (const qsizetype row : rows)
            written.push_back(writeRow(*writer_, *rows_, row));
        transaction.commit();
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        settle(rows[i], written[i]);
}

void Recordset::acceptCurrent() {
    if (editMode() == EditMode::None)
        return;
    update();
}

void Recordset::commitPending() {
    acceptCurrent();
}

void Recordset::update() {
    const qsizetype row = currentRow();
    const RowStore::RowEdit* e = rows_->edit(row);
    // A new row that was not yet accepted goes on even with no values set, since it can still be
    // written as a row of defaults.
    if (!e || (e->pending.isEmpty() && e->invalid.isEmpty() && !(e->isNew && !e->accepted)))
        return;
    requireUpdatable();
    if (!e->invalid.isEmpty())
        throw Error(err::FieldValue, e->invalid.first(), QStringLiteral("Recordset"));
    if (batch_) {
        // Pending values are laid over the batched ones. With field 2 batched as "a" and fields 2
        // and 3 pending as "b" and 1, the batch then holds "b" and 1.
        RowStore::RowEdit& edit = rows_->editOf(row);
        for (auto it = edit.pending.cbegin(); it != edit.pending.cend(); ++it)
            edit.batched.insert(it.key(), it.value());
        edit.pending.clear();
        if (edit.isNew)
            edit.accepted = true;
    } else {
        writeRows({row});
    }
    addFrom_ = -1;
    notify(RecordsetEvent::RowChanged, pos_);
}

void Recordset::dropFromView(qsizetype pos) {
    // Removing a position breaks the match of positions and store rows, so the mapping is written
    // out first. Dropping position 1 of four rows leaves 0, 2, 3, and position 1 then means store
    // row 2.
    if (identity_) {
        view_.resize(std::size_t(rows_->rowCount()));
        for (std::size_t i = 0; i < view_.size(); ++i)
            view_[i] = qint32(i);
        identity_ = false;
    }
    view_.erase(view_.begin() + pos);
}

void Recordset::cancelUpdate() {
    if (onDeleted_ || pos_ < 0 || pos_ >= recordCount())
        return;
    const qsizetype row = currentRow();
    const RowStore::RowEdit* e = rows_->edit(row);
    if (!e)
        return;
    // Only a new row not yet accepted disappears. For other rows, accepted new ones included, the
    // changes since the last update() are dropped and the batched values stay.
    if (e->isNew && !e->accepted) {
        RowStore::RowEdit& edit = rows_->editOf(row);
        edit = RowStore::RowEdit{};
        edit.removed = true;
        const qsizetype at = pos_;
        dropFromView(at);
        notify(RecordsetEvent::RowRemoved, at);
        // Back to the row that was current before addNew().
        const qsizetype count = recordCount();
        // Adding from position 2 of five rows puts the new row at 5; cancelling returns to 2.
        // Without a usable start the position becomes 5, one past the last row.
        pos_ = addFrom_ >= 0 && addFrom_ < count ? addFrom_ : count;
        addFrom_ = -1;
        notify(RecordsetEvent::PositionMoved);
        return;
    }
    RowStore::RowEdit& edit = rows_->editOf(row);
    edit.pending.clear();
    edit.invalid.clear();
    notify(RecordsetEvent::RowChanged, pos_);
}

void Recordset::deleteRow() {
    const qsizetype row = currentRow();
    requireUpdatable();
    const RowStore::RowEdit* e = rows_->edit(row);
    if (e && e->isNew) {
        // Never written: it only leaves the recordset.
        RowStore::RowEdit& edit = rows_->editOf(row);
        edit = RowStore::RowEdit{};
        edit.removed = true;
    } else if (batch_) {
        RowStore::RowEdit& edit = rows_->editOf(row);
        edit.pending.clear();
        edit.invalid.clear();
        edit.deleted = true;
    } else {
        RowStore::RowEdit& edit = rows_->editOf(row);
        // A full copy, because writeRows() may throw after the pending values are cleared; the
        // handler then gives the user's changes back and the row stays in the view.
        const RowStore::RowEdit before = edit;
        edit.pending.clear();
        edit.invalid.clear();
        edit.deleted = true;
        try {
            writeRows({row});
        } catch (...) {
            rows_->editOf(row) = before;
            throw;
        }
    }
    const qsizetype at = pos_;
    dropFromView(at);
    // The position is kept but no longer counts as a current row, so editMode() reports None until
    // the flag is cleared.
    onDeleted_ = true;
    addFrom_ = -1;
    notify(RecordsetEvent::RowRemoved, at);
}

void Recordset::updateBatch() {
    // Goes first, so an invalid field in the current row throws before a batched row is written,
    // and its pending values join the batch.
    acceptCurrent();
    std::vector<qsizetype> rows;
    for (const qsizetype row : rows_->editedRows())
        if (const RowStore::RowEdit* e = rows_->edit(row); e && !e->removed && e->waitsForBatch())
            rows.push_back(row);
    if (rows.empty())
        return;
    if (!detached_)
        requireUpdatable();
    writeRows(rows);
    notify(RecordsetEvent::RowsReset);
}

void Recordset::rebuildView(qsizetype keepRow) {
    View view = buildView(*rows_, sort_, filter_);
    identity_ = view.identity;
    view_ = std::move(view.rows);
    onDeleted_ = false;
    // A row that is no longer in the view, or a keepRow of -1, puts the position on the first row;
    // in an empty view position 0 is already past the end.
    const qsizetype at = keepRow >= 0 ? positionOf(keepRow) : -1;
    pos_ = at >= 0 ? at : 0;
}

void Recordset::cancelBatch() {
    // The store row is remembered instead of the position, because rebuilding the view can shift
    // positions when deleted rows come back.
    const qsizetype keep = onDeleted_ || pos_ < 0 || pos_ >= recordCount() ? -1 : currentRow();
    for (const qsizetype row : rows_->editedRows()) {
        RowStore::RowEdit& e = rows_->editOf(row);
        // These rows were already deleted for good or discarded as new rows, so cancelling must
        // not bring them back.
        if (e.removed)
            continue;
        if (e.isNew) {
            e = RowStore::RowEdit{};
            e.removed = true;
            continue;
        }
        e.batched.clear();
        e.pending.clear();
        e.invalid.clear();
        e.deleted = false;
    }
    addFrom_ = -1;
    rebuildView(keep);
    notify(RecordsetEvent::RowsReset);
}

std::shared_ptr<Recordset> Recordset::detachedCopy() const {
    auto store = std::make_shared<RowStore>(fields());
    const qsizetype count = recordCount();
    store->reserve(count);
    for (qsizetype p = 0; p < count; ++p) {
        // Rows are taken in view order, so the copy holds just the rows shown, in their current
        // sort, and its own store rows match its positions.
        const qsizetype row = identity_ ? p : qsizetype(view_[std::size_t(p)]);
        for (int c = 0; c < fieldCount(); ++c)
            store->appendVariant(c, rows_->value(row, c));
        store->endRow();
    }
    auto copy = std::make_shared<Recordset>(std::move(store));
    copy->detached_ = true;
    return copy;
}

} // namespace qo::platform::db
