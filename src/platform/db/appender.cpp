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

} // namespace

Appender::Appender(Connection connection, const QString& table) : connection_(std::move(connection)) {
    const QList<FieldInfo> columns = connection_.catalogue().columns(table);
    if (columns.isEmpty())
        raise(err::SourceTableMissing, QStringLiteral("The table '%1' is unknown.").arg(table),
              AppenderSource);
    for (const FieldInfo& c : columns) {
        const QString base = c.baseTable.isEmpty() ? table : c.baseTable;
        if (target_.isEmpty())
            target_ = base;
        if (base.compare(target_, Qt::CaseInsensitive) != 0)
            continue; // a column of another table (a join): not written from here
        byName_.insert(c.name.toCaseFolded(), int(fields_.size()));
        fields_.append(c);
    }
    values_.resize(fields_.size());
    set_.resize(fields_.size());
    clear();
}

const FieldInfo& Appender::field(int index) const {
    if (index < 0 || index >= fields_.size())
        raise(err::UnknownField, err::standardText(err::UnknownField), AppenderSource);
    return fields_[index];
}

int Appender::fieldIndex(const QString& name) const {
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
    const QVariant converted = convertForField(field(index), value);
    values_[index] = converted;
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
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        set_[i] = false;
        values_[i] = QVariant();
    }
}

void Appender::append() {
    QByteArray key(fields_.size(), '0');
    QVariantList params;
    for (qsizetype i = 0; i < fields_.size(); ++i)
        if (set_[i]) {
            key[i] = '1';
            params.append(storedForm(fields_[i], values_[i]));
        }
    auto it = statements_.find(key);
    if (it == statements_.end()) {
        QStringList columns;
        for (qsizetype i = 0; i < fields_.size(); ++i)
            if (set_[i])
                columns.append(fields_[i].baseColumn.isEmpty() ? fields_[i].name : fields_[i].baseColumn);
        it = statements_.insert(key, insertStatement(target_, columns, AppenderSource));
    }
    connection_.execute(*it, params);
    clear();
}

} // namespace qo::platform::db
