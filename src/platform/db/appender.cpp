/*
 * Builds rows field by field and inserts each with a statement that names just the fields set. The
 * constructor takes the columns from the catalogue and sizes several parallel lists, all indexed
 * by position in fields_. setValue() converts a value and marks its field, append() binds the
 * marked fields in column order, and clear() empties the row for the next one. Conversions and
 * INSERT texts outlive the row, so rows of the same shape repeat little work.
 */
#include "platform/db/appender.h"

#include "platform/core/error.h"
#include "platform/db/catalogue.h"
#include "platform/db/db_error.h"
#include "platform/db/dialect.h"
#include "platform/db/field_value.h"
#include "platform/db/recordset_writer.h"

#include <QStringList>

namespace qo::platform::db {

namespace {

const QString AppenderSource = QStringLiteral("Appender");

// Values whose equality means the same conversion: texts, dates and whole numbers of one type.
bool memoisable(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

// The type must match as well as the value, since QVariant can find values of different types
// equal, such as 1 and true, which may convert differently. Nulls are converted afresh each time.
bool sameGiven(const QVariant& last, const QVariant& value) {
    return last.isValid() && !last.isNull() && !value.isNull() && last.typeId() == value.typeId() &&
           memoisable(value) && last == value;
}

} // namespace

Appender::Appender(Connection connection, const QString& table) : connection_(std::move(connection)) {
    const QList<FieldInfo> columns = connection_.catalogue().columns(table);
    if (columns.isEmpty())
        raise(err::SourceTableMissing, QStringLiteral("The table '%1' is unknown.").arg(table),
              AppenderSource);
    for (const FieldInfo& c : columns) {
        const QString base = c.baseTable.isEmpty() ? table : c.baseTable;
        // The first column decides the target table; later columns that come from another table
        // are left out of fields_.
        if (target_.isEmpty())
            target_ = base;
        if (base.compare(target_, Qt::CaseInsensitive) != 0)
            continue; // a column of another table (a join): not written from here
        // The index is taken before the append below, so it is the position the column is about to
        // get.
        byName_.insert(c.name.toCaseFolded(), int(fields_.size()));
        byExactName_.insert(c.name, int(fields_.size()));
        fields_.append(c);
    }
    values_.resize(fields_.size());
    stored_.resize(fields_.size());
    set_.resize(fields_.size());
    last_.resize(fields_.size());
    key_.resize(fields_.size());
    clear();
}

const FieldInfo& Appender::field(int index) const {
    if (index < 0 || index >= fields_.size())
        raise(err::UnknownField, err::standardText(err::UnknownField), AppenderSource);
    return fields_[index];
}

int Appender::fieldIndex(const QString& name) const {
    // The exact spelling goes first because it needs no case folding and still tells apart two
    // columns whose names differ only in case.
    if (const auto it = byExactName_.constFind(name); it != byExactName_.constEnd())
        return *it;
    return byName_.value(name.toCaseFolded(), -1);
}

int Appender::checkedIndex(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        raise(err::UnknownField, err::standardText(err::UnknownField), AppenderSource);
    return index;
}

void Appender::setValue(const QString& field, const QVariant& value) {
    setValue(checkedIndex(field), value);
}

void Appender::setValue(int index, const QVariant& value) {
    const FieldInfo& info = field(index);
    Converted& last = last_[index];
    if (sameGiven(last.given, value)) {
        values_[index] = last.value;
        stored_[index] = last.stored;
    } else {
        // The conversion runs before anything is stored, so when it raises, the field keeps its
        // earlier value and its set mark.
        const QVariant converted = convertForField(info, value);
        values_[index] = converted;
        // An invalid stored form tells append() to work it out from values_. Without this reset,
        // the form of an earlier value of the row would be bound instead.
        stored_[index] = QVariant();
        if (memoisable(value)) {
            last = {value, converted, storedForm(info, converted)};
            stored_[index] = last.stored;
        }
    }
    set_[index] = true;
}

void Appender::setConverted(int index, const QVariant& converted) {
    // Called only for its range check, which raises for an index outside the fields.
    field(index);
    values_[index] = converted;
    stored_[index] = QVariant();
    set_[index] = true;
}

bool Appender::isSet(int index) const {
    return index >= 0 && index < set_.size() && set_[index];
}

QVariant Appender::value(const QString& name) const {
    const int index = checkedIndex(name);
    return set_[index] ? values_[index] : nullForField(fields_[index]);
}

void Appender::clear() {
    // Only a field set holds a value: the others are left alone (a row sets a few of many columns).
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        // Reading through a const reference avoids the detach check that a non-const QList makes
        // on each access.
        if (!std::as_const(set_)[i])
            continue;
        // last_ is not touched, so a value repeated in the next row is still found there.
        set_[i] = false;
        values_[i] = QVariant();
        stored_[i] = QVariant();
    }
}

void Appender::append() {
    QVariantList params;
    params.reserve(fields_.size());
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        // The key has one character a field: with three fields, of which the first and third are
        // set, it is "101".
        key_[i] = set_[i] ? '1' : '0';
        if (!set_[i])
            continue;
        // Parameters are gathered in field order, the same order in which the column list is built
        // below, so each value meets its own column.
        params.append(stored_[i].isValid() ? stored_[i] : storedForm(fields_[i], values_[i]));
    }
    const QByteArray& key = key_;
    auto it = statements_.find(key);
    if (it == statements_.end()) {
        QStringList columns;
        // Behind a view the INSERT must name the base table's column, which can differ from the
        // name the view shows.
        for (qsizetype i = 0; i < fields_.size(); ++i)
            if (set_[i])
                columns.append(fields_[i].baseColumn.isEmpty() ? fields_[i].name : fields_[i].baseColumn);
        // The hash shares the key's bytes until the next row writes to key_, which then detaches,
        // so stored keys do not change.
        it = statements_.insert(key, insertStatement(target_, columns, AppenderSource));
    }
    connection_.execute(*it, params);
    // Reached only when execute() did not raise; a failed row therefore stays set and can be
    // corrected and appended again.
    clear();
}

} // namespace qo::platform::db
