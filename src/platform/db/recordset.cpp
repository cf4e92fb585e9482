/*
 * Presents a shared row store as a list of visible rows with one current position. Without a sort,
 * filter or hidden row, a visible position is the base row itself (identity_); otherwise view_
 * maps positions to base rows. Moves go through moveTo(), which settles the row being left before
 * the position changes. Sort, filter and requery settle it too, then build a new view and install
 * it with apply(), which returns to the first row and tells the listeners. RecordsetBuilder fills
 * a store field by field and hands it over as a new recordset.
 */
#include "platform/db/recordset.h"

#include "platform/core/error.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <exception>
#include <numeric>

namespace qo::platform::db {

namespace {

const QString& source() {
    static const QString name = QStringLiteral("Recordset");
    return name;
}

[[noreturn]] void raise(qint32 number) {
    throw Error::standard(number, source());
}

} // namespace

// Row --------------------------------------------------------------------------------------------

QVariant Row::value(int index) const {
    if (index < 0 || index >= store_->fieldCount())
        raise(err::UnknownField);
    return store_->value(row_, index);
}

QVariant Row::value(const QString& name) const {
    const int index = store_->fieldIndex(name);
    if (index < 0)
        raise(err::UnknownField);
    return store_->value(row_, index);
}

bool Row::isNull(int index) const {
    if (index < 0 || index >= store_->fieldCount())
        raise(err::UnknownField);
    return store_->isNull(row_, index);
}

// Recordset --------------------------------------------------------------------------------------

Recordset::Recordset(std::shared_ptr<RowStore> rows) : rows_(std::move(rows)) {}

int Recordset::checkedIndex(int index) const {
    if (index < 0 || index >= rows_->fieldCount())
        raise(err::UnknownField);
    return index;
}

int Recordset::checkedIndex(const QString& name) const {
    const int index = rows_->fieldIndex(name);
    if (index < 0)
        raise(err::UnknownField);
    return index;
}

const FieldInfo& Recordset::field(int index) const {
    return rows_->field(checkedIndex(index));
}
const FieldInfo& Recordset::field(const QString& name) const {
    return rows_->field(checkedIndex(name));
}

qsizetype Recordset::recordCount() const {
    return identity_ ? rows_->rowCount() : qsizetype(view_.size());
}

Row Recordset::rowAt(qsizetype position) const {
    if (position < 0 || position >= recordCount())
        raise(err::NoCurrentRecord);
    // With view_ holding 4, 2, 7, position 1 gives base row 2. The Row points into the store
    // without owning it.
    return Row(rows_.get(), identity_ ? position : qsizetype(view_[std::size_t(position)]));
}

// After a deletion the position lies between rows, so neither bof() nor eof() holds. In an empty
// recordset at position 0 both do.
bool Recordset::bof() const {
    if (onDeleted_)
        return false;
    return pos_ < 0 || recordCount() == 0;
}
bool Recordset::eof() const {
    if (onDeleted_)
        return false;
    return pos_ >= recordCount();
}

// Translates the position to a base row for the value readers, which therefore raise at BOF, at
// EOF and after a deletion, until a move lands on a row.
qsizetype Recordset::currentRow() const {
    if (onDeleted_ || pos_ < 0 || pos_ >= recordCount())
        raise(err::NoCurrentRecord);
    return identity_ ? pos_ : qsizetype(view_[std::size_t(pos_)]);
}

QVariant Recordset::value(int index) const {
    return rows_->value(currentRow(), checkedIndex(index));
}
QVariant Recordset::value(const QString& name) const {
    return rows_->value(currentRow(), checkedIndex(name));
}
QVariant Recordset::originalValue(int index) const {
    return rows_->savedValue(currentRow(), checkedIndex(index));
}
QVariant Recordset::originalValue(const QString& name) const {
    return rows_->savedValue(currentRow(), checkedIndex(name));
}
bool Recordset::isNull(int index) const {
    return rows_->isNull(currentRow(), checkedIndex(index));
}

void Recordset::moveTo(qsizetype pos) {
    // A move to the present position writes nothing and sends no event. After a deletion the same
    // number still counts as a move, because another row now stands there.
    const bool moved = pos != pos_ || onDeleted_;
    if (moved) {
        // Leaving a row writes its pending values (a failure keeps the position).
        if (!onDeleted_)
            acceptCurrent();
        // Runs after the row's own values are written. If it raises, pos_ and onDeleted_ are still
        // untouched, so the recordset stays where it was.
        if (leaveCheck_)
            leaveCheck_();
    }
    onDeleted_ = false;
    // The position is set before the listeners run, so they read the new row, and an error from
    // one of them doesn't undo the move.
    pos_ = pos;
    if (moved)
        notify(RecordsetEvent::PositionMoved);
}

void Recordset::notify(RecordsetEvent event, qsizetype position) {
    std::exception_ptr first;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        try {
            listeners_[i].second(event, position);
        } catch (...) {
            // Later errors are dropped in favour of the first, so that one failing listener cannot
            // silence those after it.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void Recordset::setLeaveCheck(std::function<void()> check) {
    leaveCheck_ = std::move(check);
}

void Recordset::leaveCurrent() {
    acceptCurrent();
    if (leaveCheck_)
        leaveCheck_();
}

int Recordset::addListener(std::function<void(RecordsetEvent)> listener) {
    // Wrapped into the two-argument form so that both kinds share one list and one calling order.
    return addListener([l = std::move(listener)](RecordsetEvent e, qsizetype) { l(e); });
}

int Recordset::addListener(std::function<void(RecordsetEvent, qsizetype)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Recordset::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Recordset::moveFirst() {
    moveTo(0);
}

void Recordset::moveLast() {
    const qsizetype count = recordCount();
    moveTo(count == 0 ? 0 : count - 1);
}

void Recordset::moveNext() {
    if (eof())
        raise(err::NoCurrentRecord);
    // With row 2 of five deleted at position 2, the old row 3 already sits there, so the target
    // stays 2. If the last row was deleted, the same target equals the new count and gives EOF.
    moveTo(onDeleted_ ? pos_ : pos_ + 1); // after a deletion the next row has taken the place
}

void Recordset::movePrevious() {
    if (bof())
        raise(err::NoCurrentRecord);
    moveTo(pos_ - 1);
}

int Recordset::absolutePosition() const {
    if (onDeleted_)
        return PositionUnknown;
    // Tested before the position, so an empty recordset reports PositionUnknown although bof() and
    // eof() are both true.
    if (recordCount() == 0)
        return PositionUnknown;
    if (pos_ < 0)
        return PositionBof;
    if (pos_ >= recordCount())
        return PositionEof;
    return int(pos_ + 1);
}

void Recordset::setAbsolutePosition(int position) {
    if (position < 1 || position > recordCount())
        raise(err::NoCurrentRecord);
    moveTo(position - 1);
}

int Recordset::bookmark() const {
    return int(currentRow() + 1);
}

void Recordset::setBookmark(int ordinal) {
    const qsizetype row = qsizetype(ordinal) - 1;
    if (row < 0 || row >= rows_->rowCount())
        raise(err::NoCurrentRecord);
    if (identity_)
        return moveTo(row);
    // A bookmark names a base row, so its place in the view has to be searched for. With view_
    // holding 4, 2, 7, ordinal 3 means base row 2 and moves to position 1; ordinal 4 means base
    // row 3, which is not visible, and raises.
    const auto it = std::find(view_.begin(), view_.end(), qint32(row));
    if (it == view_.end())
        raise(err::NoCurrentRecord);
    moveTo(qsizetype(it - view_.begin()));
}

// Works on its arguments alone and changes no recordset, so an unknown sort field or a raising
// predicate leaves the caller's rows, order and position intact.
Recordset::View Recordset::buildView(const RowStore& store, const QStringList& sort,
                                     const Predicate& filter) {
    std::vector<int> keys;
    for (const QString& name : sort) {
        keys.push_back(store.fieldIndex(name));
        if (keys.back() < 0)
            raise(err::UnknownField);
    }
    bool hidden = false;
    if (store.hasEdits())
        for (const qsizetype row : store.editedRows())
            hidden = hidden || store.isHidden(row);
    // The default View has identity set, which spares the index list when every row shows in fetch
    // order.
    if (keys.empty() && !filter && !hidden)
        return {};
    std::vector<qint32> view;
    view.reserve(std::size_t(store.rowCount()));
    // Hidden rows are skipped before the filter sees them. Rows are collected in fetch order,
    // which the stable sort below relies on for ties.
    for (qsizetype row = 0; row < store.rowCount(); ++row)
        if (!(hidden && store.isHidden(row)) && (!filter || filter(Row(&store, row))))
            view.push_back(qint32(row));
    if (!keys.empty()) {
        // Text is ordered by the workstation's collation ignoring case ("Ștefan" beside "Stefan"),
        // through sort keys made once per row so that the comparisons do not decode text again.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<std::vector<QCollatorSortKey>> textKeys(keys.size());
        std::vector<std::vector<qint32>> keyOf(keys.size()); // base row -> its sort key, -1 for Null
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (!store.isTextColumn(keys[k]))
                continue;
            // Keys are stored densely and found through the base row: if row 1 of three visible
            // rows is Null, keyOf holds 0, -1, 1 and two sort keys exist.
            keyOf[k].assign(std::size_t(store.rowCount()), -1);
            textKeys[k].reserve(view.size());
            for (const qint32 row : view) {
                if (store.isNull(row, keys[k]))
                    continue;
                keyOf[k][std::size_t(row)] = qint32(textKeys[k].size());
                textKeys[k].push_back(collator.sortKey(store.value(row, keys[k]).toString()));
            }
        }
        // A later field decides only when the earlier ones tie, and a full tie keeps fetch order.
        // Non-text columns and pairs with a Null have no two sort keys to compare and go to the
        // store's own comparison.
        std::stable_sort(view.begin(), view.end(), [&](qint32 a, qint32 b) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                int c;
                const qint32 ka = keyOf[k].empty() ? -1 : keyOf[k][std::size_t(a)];
                const qint32 kb = keyOf[k].empty() ? -1 : keyOf[k][std::size_t(b)];
                if (ka >= 0 && kb >= 0)
                    c = textKeys[k][std::size_t(ka)].compare(textKeys[k][std::size_t(kb)]);
                else
                    c = store.compare(a, b, keys[k]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    return View{false, std::move(view)};
}

void Recordset::apply(std::shared_ptr<RowStore> rows, QStringList sort, Predicate filter) {
    // Built before any member changes, because this is the step that can raise on a bad field or
    // predicate. The arguments are taken by value, so callers can pass the recordset's own rows_,
    // sort_ and filter_.
    View view = buildView(*rows, sort, filter);
    rows_ = std::move(rows);
    sort_ = std::move(sort);
    filter_ = std::move(filter);
    identity_ = view.identity;
    view_ = std::move(view.rows);
    pos_ = 0;
    onDeleted_ = false;
    addFrom_ = -1;
    notify(RecordsetEvent::RowsReset);
}

void Recordset::sort(const QStringList& fieldNames) {
    // Comes first so that a refused write or leave check stops the call with the old order still
    // in force.
    leaveCurrent();
    apply(rows_, fieldNames, filter_);
}

void Recordset::filter(Predicate predicate) {
    leaveCurrent();
    apply(rows_, sort_, std::move(predicate));
}

void Recordset::clearFilter() {
    leaveCurrent();
    apply(rows_, sort_, {});
}

bool Recordset::find(const Predicate& predicate, bool fromFirst) {
    const qsizetype count = recordCount();
    // The search includes the current row, so repeating it after a hit finds the same row again;
    // call moveNext() first to go on. From BOF, -1 is raised to 0.
    for (qsizetype p = fromFirst ? 0 : std::max<qsizetype>(pos_, 0); p < count; ++p) {
        const qsizetype row = identity_ ? p : qsizetype(view_[std::size_t(p)]);
        if (predicate(Row(rows_.get(), row))) {
            moveTo(p);
            return true;
        }
    }
    moveTo(count);
    return false;
}

void Recordset::setRequerySource(std::function<std::shared_ptr<Recordset>()> source) {
    requerySource_ = std::move(source);
}

void Recordset::requery() {
    if (!requerySource_)
        raise(err::ObjectClosed);
    // The current row is left as by a move: its pending values are written first, and a refusal keeps
    // them and the rows as they are.
    leaveCurrent();
    // Read after the pending values are written, so the new rows can include them. Only the row
    // store is taken from the result; its own sort, filter and position are ignored.
    const std::shared_ptr<Recordset> fresh = requerySource_();
    if (!fresh)
        raise(err::ObjectClosed);
    apply(fresh->rows_, sort_, filter_); // a sort field gone from the new rows raises 3265, nothing changed
}

std::shared_ptr<Recordset> Recordset::clone() const {
    // The store is shared, not copied, so value changes in it show through both recordsets.
    // Listeners, the leave check, sort and filter are not carried over.
    auto copy = std::make_shared<Recordset>(rows_);
    copy->requerySource_ = requerySource_;
    copy->writer_ = writer_;
    copy->detached_ = detached_;
    copy->batch_ = batch_;
    copy->uniqueTable_ = uniqueTable_;
    if (rows_->hasEdits()) { // rows deleted or dropped here are no longer among the clone's rows
        View view = buildView(*rows_, {}, {});
        copy->identity_ = view.identity;
        copy->view_ = std::move(view.rows);
    }
    return copy;
}

// RecordsetBuilder -------------------------------------------------------------------------------

RecordsetBuilder::RecordsetBuilder(QList<FieldInfo> fields)
    : store_(std::make_shared<RowStore>(std::move(fields))) {}

void RecordsetBuilder::reserve(qsizetype rows) {
    store_->reserve(rows);
}

int RecordsetBuilder::nextColumn() {
    // The counter advances even past the last field, so surplus values are dropped instead of
    // spilling into the next row: with three fields, a fourth append gets -1.
    const int column = column_++;
    return column < store_->fieldCount() ? column : -1;
}

void RecordsetBuilder::appendNull() {
    if (const int c = nextColumn(); c >= 0)
        store_->appendNull(c);
}
void RecordsetBuilder::appendInt(qint64 value) {
    if (const int c = nextColumn(); c >= 0)
        store_->appendInt(c, value);
}
void RecordsetBuilder::appendDouble(double value) {
    if (const int c = nextColumn(); c >= 0)
        store_->appendDouble(c, value);
}
void RecordsetBuilder::appendText(const char* utf8, int bytes) {
    if (const int c = nextColumn(); c >= 0)
        store_->appendText(c, utf8, bytes);
}
void RecordsetBuilder::appendText(const QString& value) {
    if (const int c = nextColumn(); c >= 0) {
        // Kept in a local so that the bytes stay alive while the store reads them.
        const QByteArray utf8 = value.toUtf8();
        store_->appendText(c, utf8.constData(), int(utf8.size()));
    }
}
void RecordsetBuilder::appendDate(QDate value) {
    if (const int c = nextColumn(); c >= 0)
        store_->appendDate(c, value);
}
void RecordsetBuilder::appendBytes(QByteArray value) {
    if (const int c = nextColumn(); c >= 0)
        store_->appendBytes(c, value.constData(), value.size());
}
void RecordsetBuilder::appendValue(const QVariant& value) {
    if (const int c = nextColumn(); c >= 0)
        store_->appendVariant(c, value);
}

void RecordsetBuilder::endRow() {
    // With four fields and two appends, columns 2 and 3 become Null, keeping the columns equally
    // long.
    for (; column_ < store_->fieldCount(); ++column_)
        store_->appendNull(column_);
    store_->endRow();
    column_ = 0;
}

std::shared_ptr<Recordset> RecordsetBuilder::finish() {
    // Closes a row left open by the last appends. Without any append since endRow(), no row is
    // added.
    if (column_ > 0)
        endRow();
    store_->squeeze();
    auto rs = std::make_shared<Recordset>(std::move(store_));
    // The old store now belongs to the recordset, so the builder gets an empty one with the same
    // fields and can be filled again without touching the rows handed out.
    store_ = std::make_shared<RowStore>(rs->fields());
    return rs;
}

} // namespace qo::platform::db
