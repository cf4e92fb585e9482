#pragma once

#include "platform/db/field.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qo::platform::db {

struct ConnectionImpl;

// The column catalogue (qo_columns) of a connection's databases: the first source of a field's type,
// size, name spelling and base table. Read once, on first use; reset after schema changes.
class ColumnCatalogue {
public:
    // Columns of a table or view in their order; empty when the object is unknown.
    QList<FieldInfo> columns(const QString& object);
    // One column; nullptr when unknown. Names ignore case.
    const FieldInfo* find(const QString& object, const QString& column);
    bool hasObject(const QString& object);
    // The catalogue spelling of an object's name ("" when unknown).
    QString objectName(const QString& object);

    void reset();
    // Changes at each reset: what was derived from the catalogue before is stale when it differs.
    quint64 generation() const { return generation_; }

private:
    friend struct ConnectionImpl;
    friend class Connection;
    void ensureLoaded();
    void load(const QList<QList<QVariant>>& rows);

    ConnectionImpl* owner_ = nullptr;
    bool loaded_ = false;
    quint64 generation_ = 0;
    struct Object {
        QString name;
        QList<FieldInfo> columns;
    };
    QHash<QString, Object> objects_; // case-folded name
};

} // namespace qo::platform::db
