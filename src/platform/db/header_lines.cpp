/*
 * Keeps two recordsets in step: a parent whose current row is a document, and a child with the
 * lines whose relation fields match it. A move or reload of the parent reaches followParent()
 * through onParent(); it saves pending lines, loads the new ones and recounts the totals. A change
 * to a line reaches onChild(), which fills in a new line's keys or adjusts the totals. Totals come
 * from one grouped query when the parent is loaded, then from exact running sums for the current
 * document. While busy_ is set, events caused by this code's own work are ignored.
 */
#include "platform/db/header_lines.h"

#include "platform/core/values.h"
#include "platform/db/db_error.h"
#include "platform/db/decimalcell.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"

#include <QHash>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStringList>

namespace qo::platform::db {

namespace {

const QString Source = QStringLiteral("HeaderLines");

// Relation, total and sort names are written into the SQL itself, where a bound parameter cannot
// stand for a name, so they pass this check first.
QString plain(const QString& name) {
    return Dialect::plainName(name, Source);
}

// A text key for a tuple of relation values, for matching totals to parent rows.
QString tupleKey(const QVariantList& values) {
    QStringList parts;
    // The control character keeps a Null apart from an empty text, and the 0x1f between parts
    // keeps the pair a, bc apart from ab, c.
    for (const QVariant& v : values)
        parts.append(values::isEmptyOrNull(v) ? QStringLiteral("\x01")
                                              : numbers::vbStr(v, QLocale::c()).toCaseFolded());
    return parts.join(QChar(0x1f));
}

// Compares position by position, which works because both lists follow the order of relation_.
bool sameKeys(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!values::sameValue(a[i], b[i]))
            return false;
    return true;
}

} // namespace

// The order of steps matters. The scales of the totals must be known before loadParent() builds
// the total fields, the parent must stand on a row before its lines can be loaded, and the
// listeners are added once both recordsets exist, because their handlers use both.
std::unique_ptr<HeaderLines> HeaderLines::open(Connection connection, ParentQuery parent, ChildQuery child,
                                               Relation relation, Totals totals, bool readOnly) {
    std::unique_ptr<HeaderLines> hl(new HeaderLines());
    hl->connection_ = std::move(connection);
    hl->parentQuery_ = std::move(parent);
    hl->childQuery_ = std::move(child);
    hl->relation_ = std::move(relation);
    hl->totals_ = std::move(totals);
    hl->readOnly_ = readOnly;
    if (hl->relation_.isEmpty())
        raise(err::EngineError, QStringLiteral("A document and its lines need a relation."), Source);

    // The lines' fields give each total its scale.
    const auto probe = hl->loadLines(QVariantList(hl->relation_.size()));
    // The probe was loaded with Null keys, so it brings the field descriptions without lines. A
    // total over a field the lines lack fails here, before the parent is loaded.
    for (const auto& [name, childField] : hl->totals_) {
        const int f = probe->fieldIndex(childField);
        if (f < 0)
            throw Error::standard(err::UnknownField, Source);
        hl->totalScale_.append(probe->field(f).scale);
    }
    hl->parent_ = hl->loadParent();
    // The callbacks hold this raw pointer. It stays valid when the unique_ptr is handed on,
    // because the object itself does not move, and the destructor removes the callbacks.
    HeaderLines* self = hl.get();
    hl->parent_->setRequerySource([self] { return self->loadParent(); });
    // Remembers which document the lines belong to, so that onParent() can later tell whether a
    // saved parent row has changed its keys.
    hl->shownKeys_ = hl->parentKeys();
    hl->child_ = hl->loadLines(hl->shownKeys_);
    // Leaving a document saves its lines first: a line the database refuses keeps its values and
    // keeps the document in place, and the refusal reaches the caller of the move.
    hl->parent_->setLeaveCheck([self] { self->child_->commitPending(); });
    hl->parentListener_ = hl->parent_->addListener([self](RecordsetEvent e) { self->onParent(e); });
    hl->childListener_ =
        hl->child_->addListener([self](RecordsetEvent e, qsizetype position) { self->onChild(e, position); });
    hl->recomputeTotals();
    return hl;
}

HeaderLines::~HeaderLines() {
    // The recordsets are shared and may outlive this object, so the callbacks pointing to it are
    // taken off. The pointers are tested because open() can throw before either recordset is set.
    if (parent_) {
        parent_->removeListener(parentListener_);
        parent_->setRequerySource({});
        parent_->setLeaveCheck({});
    }
    if (child_) {
        child_->removeListener(childListener_);
        child_->setRequerySource({});
    }
}

std::shared_ptr<Recordset> HeaderLines::loadParent() {
    auto rows = connection_.query(parentQuery_.sql, parentQuery_.params);
    // Without totals the query's own recordset is used as it is; with them a new one is built that
    // has room for the extra fields.
    if (totals_.isEmpty()) {
        if (readOnly_)
            rows->setReadOnly();
        return rows;
    }
    const QHash<QString, QVariantList> sums = totalsByDocument();
    auto result = withTotalFields(*rows);
    fillTotals(*rows, sums, *result);
    return result;
}

// Sums the lines of all documents in one grouped query instead of one query for each parent row.
// The relation fields are selected first and the sums after them, so with two relation fields the
// first total is column 2.
QHash<QString, QVariantList> HeaderLines::totalsByDocument() {
    QStringList keys, sums;
    for (const auto& [parentField, childField] : relation_)
        keys.append(plain(childField));
    for (const auto& [name, childField] : totals_)
        sums.append(QStringLiteral("SUM(%1)").arg(plain(childField)));
    auto grouped = connection_.query(
        QStringLiteral("SELECT %1, %2 FROM (%3) qo_lines GROUP BY %1")
            .arg(keys.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), childQuery_.sql),
        childQuery_.params);
    QHash<QString, QVariantList> byKey;
    for (qsizetype p = 0; p < grouped->recordCount(); ++p) {
        const Row row = grouped->rowAt(p);
        QVariantList k, t;
        for (int i = 0; i < relation_.size(); ++i)
            k.append(row.value(i));
        for (int i = 0; i < totals_.size(); ++i)
            t.append(row.value(int(relation_.size()) + i));
        byKey.insert(tupleKey(k), t);
    }
    return byKey;
}

// Copies the rows into a recordset with one more field for each total, placed after the query's
// own fields. The new fields get no value here; fillTotals() sets them.
std::shared_ptr<Recordset> HeaderLines::withTotalFields(const Recordset& rows) const {
    QList<FieldInfo> fields = rows.fields();
    for (const auto& [name, childField] : totals_) {
        FieldInfo total;
        total.name = name;
        total.adoType = ado::Numeric;
        total.definedSize = 19;
        total.precision = 28;
        // The number of fields appended so far is the index of this total: with 5 query fields,
        // the first total computes 5 - 5 and reads entry 0, the second 6 - 5 and reads entry 1.
        total.scale = totalScale_.value(fields.size() - rows.fieldCount());
        fields.append(total);
    }
    RecordsetBuilder builder(fields);
    builder.reserve(rows.recordCount());
    for (qsizetype p = 0; p < rows.recordCount(); ++p) {
        const Row row = rows.rowAt(p);
        for (int f = 0; f < rows.fieldCount(); ++f)
            builder.appendValue(row.value(f));
        builder.endRow();
    }
    auto result = builder.finish();
    if (readOnly_)
        result->setReadOnly();
    else
        result->setConnection(connection_);
    return result;
}

void HeaderLines::fillTotals(const Recordset& rows, const QHash<QString, QVariantList>& sums,
                             Recordset& parent) const {
    QList<int> relationFields;
    for (const auto& [parentField, childField] : relation_) {
        relationFields.append(rows.fieldIndex(parentField));
        if (relationFields.back() < 0)
            throw Error::standard(err::UnknownField, Source);
    }
    // Exact sums as calculated values (the storage keeps decimals as doubles).
    const int first = rows.fieldCount();
    for (qsizetype p = 0; p < rows.recordCount(); ++p) {
        const Row row = rows.rowAt(p);
        QVariantList k;
        for (const int f : relationFields)
            k.append(row.value(f));
        // A document without lines has no group, so the lookup gives an empty list and its totals
        // become Null, not 0.
        const QVariantList rowSums = sums.value(tupleKey(k));
        for (int i = 0; i < totals_.size(); ++i) {
            const QVariant sum = rowSums.value(i);
            const auto d = values::isEmptyOrNull(sum) ? std::nullopt : Decimal::fromVariant(sum);
            parent.setCalculated(p, first + i, d ? QVariant::fromValue(*d) : values::null(decimalMetaType()));
        }
    }
}

std::shared_ptr<Recordset> HeaderLines::loadLines(const QVariantList& keys) {
    QStringList where;
    // The child query's own parameters come first because its SQL stands in the inner SELECT,
    // ahead of the placeholders for the keys.
    QVariantList params = childQuery_.params;
    for (qsizetype i = 0; i < relation_.size(); ++i) {
        where.append(plain(relation_[i].second) + QStringLiteral(" = ?"));
        params.append(keys.value(i)); // a Null key finds no line
    }
    QString sql = QStringLiteral("SELECT * FROM (%1) qo_lines WHERE %2")
                      .arg(childQuery_.sql, where.join(QStringLiteral(" AND ")));
    if (!childQuery_.orderBy.trimmed().isEmpty()) {
        QStringList order;
        // Each entry must be a bare field name: one with a direction, such as "Line DESC",
        // contains a space and is refused by plain().
        for (const QString& name : childQuery_.orderBy.split(QLatin1Char(',')))
            order.append(plain(name.trimmed()));
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    auto lines = connection_.query(sql, params);
    if (readOnly_)
        lines->setReadOnly();
    return lines;
}

QVariantList HeaderLines::parentKeys() const {
    QVariantList keys;
    // With no current row, as in an empty parent, the keys are all invalid variants, for which
    // loadLines() finds no line.
    const bool onRow = parent_ && !parent_->bof() && !parent_->eof();
    for (const auto& [parentField, childField] : relation_)
        keys.append(onRow ? parent_->value(parentField) : QVariant());
    return keys;
}

void HeaderLines::followParent() {
    const QVariantList keys = parentKeys();
    {
        // Saving and reloading the lines raises events that onChild() must not act on; the totals
        // are recounted once, below. The rollback restores the flag when an error leaves the block
        // too.
        QScopedValueRollback<bool> quiet(busy_, true);
        // Moves have saved the lines before leaving their document; lines still pending belong to a
        // document whose key has just been saved anew or that was deleted. A failure to save them
        // leaves them as they are, values included, and reaches the caller.
        child_->commitPending();
        // Set after the pending lines are saved, so that if saving throws, this still names the
        // document whose lines are on show.
        shownKeys_ = keys;
        // The keys are captured by value, so a later requery of the lines asks for this same
        // document.
        child_->setRequerySource([this, keys] { return loadLines(keys); });
        try {
            child_->requery();
        } catch (const Error&) {
            // No lines rather than another document's: the lines empty and the error goes on to the
            // caller; child()->requery() tries the document's lines again.
            const std::shared_ptr<Recordset> none = RecordsetBuilder(child_->fields()).finish();
            // The lines are emptied through the same recordset rather than by replacing child_, so
            // the listener and anyone holding it stay attached.
            child_->setRequerySource([none] { return none; });
            child_->requery();
            child_->setRequerySource([this, keys] { return loadLines(keys); });
            throw;
        }
    }
    recomputeTotals();
}

void HeaderLines::requery() {
    parent_->requery(); // its RowsReset event loads the lines again
}

std::optional<Decimal> HeaderLines::lineShare(qsizetype row, int field) const {
    // Saved lines count; values being typed join the total once their line is updated.
    const RowStore& store = child_->rows();
    // A new line that was not yet accepted has nothing saved to count, whereas a saved line under
    // edit still counts with its last accepted value.
    if (const RowStore::RowEdit* e = store.edit(row); e && e->isNew && !e->accepted)
        return std::nullopt;
    const QVariant v = store.acceptedValue(row, field);
    if (values::isEmptyOrNull(v))
        return std::nullopt;
    return Decimal::fromVariant(v);
}

void HeaderLines::showTotals() {
    // absolutePosition() counts from 1 and setCalculated() from 0.
    const qsizetype position = parent_->absolutePosition() - 1;
    for (const RunningTotal& total : running_)
        if (total.field >= 0 && total.target >= 0)
            parent_->setCalculated(position, total.target,
                                   total.sum ? QVariant::fromValue(*total.sum)
                                             : values::null(decimalMetaType()));
}

void HeaderLines::recomputeTotals() {
    // Stays false until every sum is complete, so after an error adjustTotals() comes back here
    // instead of building on half a result.
    runningKnown_ = false;
    if (totals_.isEmpty() || parent_->bof() || parent_->eof())
        return;
    const qsizetype position = parent_->absolutePosition() - 1;
    running_.assign(std::size_t(totals_.size()), RunningTotal());
    // Writing the totals into the parent may raise events, which must not send onParent() off to
    // reload the lines.
    busy_ = true;
    try {
        for (qsizetype t = 0; t < totals_.size(); ++t) {
            RunningTotal& total = running_[std::size_t(t)];
            total.field = child_->fieldIndex(totals_[t].second);
            total.target = parent_->fieldIndex(totals_[t].first);
            if (total.field < 0 || total.target < 0)
                continue;
            // Shares are filed under the row's ordinal in the store, not its position in the
            // recordset; adjustTotals() has to look them up the same way.
            total.shares.resize(std::size_t(child_->rows().rowCount()));
            for (qsizetype p = 0; p < child_->recordCount(); ++p) {
                const qsizetype row = child_->rowAt(p).ordinal();
                const auto d = lineShare(row, total.field);
                if (!d)
                    continue;
                // The first share starts the sum, so lines with 10.50 and 4.25 give 14.75 with a
                // count of 2, while no lines at all leave it empty and the total Null.
                total.sum = total.sum ? *total.sum + *d : *d;
                ++total.counted;
                total.shares[std::size_t(row)] = d;
            }
            parent_->setCalculated(position, total.target,
                                   total.sum ? QVariant::fromValue(*total.sum)
                                             : values::null(decimalMetaType()));
        }
        runningKnown_ = true;
    } catch (const Error&) {
        // an overflowing sum leaves the total as it was
    }
    busy_ = false;
}

void HeaderLines::adjustTotals(qsizetype position) {
    if (totals_.isEmpty() || parent_->bof() || parent_->eof())
        return;
    // Without complete sums to build on, or a row to look up, a full recount is the fallback.
    if (!runningKnown_ || position < 0 || position >= child_->recordCount()) {
        recomputeTotals();
        return;
    }
    const qsizetype row = child_->rowAt(position).ordinal();
    busy_ = true;
    try {
        for (RunningTotal& total : running_) {
            if (total.field < 0 || total.target < 0)
                continue;
            // A line added since the last recount can have an ordinal past the end of the list.
            if (total.shares.size() <= std::size_t(row))
                total.shares.resize(std::size_t(row) + 1);
            std::optional<Decimal>& share = total.shares[std::size_t(row)];
            const std::optional<Decimal> now = lineShare(row, total.field);
            if (share == now)
                continue;
            std::optional<Decimal> sum = total.sum;
            qsizetype counted = total.counted;
            // A recorded share has been added to the sum, so the sum is known to hold a value
            // here.
            if (share) {
                sum = *sum - *share;
                --counted;
            }
            if (now) {
                sum = sum ? *sum + *now : *now;
                ++counted;
            }
            // The count tells an empty total from a zero one: taking away the last share gives
            // Null, while lines of 5 and -5 still give 0.
            total.sum = counted > 0 ? sum : std::nullopt;
            total.counted = counted;
            share = now;
        }
        showTotals();
    } catch (const Error&) {
        // a sum out of range: the full recompute decides what the totals show
        busy_ = false;
        recomputeTotals();
        return;
    }
    busy_ = false;
}

void HeaderLines::onParent(RecordsetEvent event) {
    if (busy_)
        return;
    switch (event) {
    case RecordsetEvent::PositionMoved:
    case RecordsetEvent::RowsReset:
        followParent();
        break;
    // Also raised by a save that leaves the relation values alone; comparing with shownKeys_
    // avoids reloading the lines then.
    case RecordsetEvent::RowChanged:
        // A new document saved, or its key changed and saved: the lines follow the new values.
        if (parent_->editMode() == EditMode::None && !sameKeys(parentKeys(), shownKeys_))
            followParent();
        break;
    default:
        break;
    }
}

void HeaderLines::onChild(RecordsetEvent event, qsizetype position) {
    if (busy_)
        return;
    // Without a current parent row this falls through to recomputeTotals(), which returns at once.
    if (event == RecordsetEvent::RowInserted && !parent_->bof() && !parent_->eof()) {
        // A new line belongs to the parent's current row.
        busy_ = true;
        try {
            for (const auto& [parentField, childField] : relation_)
                child_->setValue(childField, parent_->value(parentField));
        } catch (const Error&) {
            // a relation value the line cannot hold stays Null; update() will say why
        }
        busy_ = false;
        Q_UNUSED(position);
        // The totals need no change yet: lineShare() leaves a new line out until it is accepted.
        return;
    }
    // A changed line needs just its own share swapped. A mere move changes no value, and for other
    // events the set of lines may differ, so everything is recounted.
    if (event == RecordsetEvent::RowChanged)
        adjustTotals(position);
    else if (event != RecordsetEvent::PositionMoved)
        recomputeTotals();
}

} // namespace qo::platform::db
