#pragma once

#include "platform/db/connection.h"
#include "platform/db/field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace qo::platform::db {

// Appends rows to one table without reading it. Fields are set by name with the conversions and
// refusals of Recordset::setValue; the columns not set keep their defaults. Each set of columns
// written keeps one prepared INSERT. Through a view over one table (MA_PF) the rows go to that table.
// The caller holds the transaction.
class Appender {
public:
    // Raises 0x80040E37 when the column catalogue does not know the table.
    Appender(Connection connection, const QString& table);

    // The table the rows go to (the base table behind a view).
    const QString& targetTable() const { return target_; }
    int fieldCount() const { return int(fields_.size()); }
    // 3265 beyond the fields.
    const FieldInfo& field(int index) const;
    // The index of a field by name, ignoring case; -1 when the table has no such field.
    int fieldIndex(const QString& name) const;

    // Sets a field of the row being built. Raises 3265 for an unknown field, 0x80040E21 for a value
    // that does not convert (or a text longer than the column): the field then keeps what it had.
    void setValue(const QString& field, const QVariant& value);
    void setValue(int field, const QVariant& value);
    // Sets a value convertForField already gave for the field, without converting it again.
    void setConverted(int field, const QVariant& converted);
    bool isSet(int field) const;
    // The value set (Null when not set).
    QVariant value(const QString& field) const;
    // The converted value set on a field (an invalid variant when not set).
    const QVariant& valueAt(int field) const { return values_[field]; }

    // Inserts the row: the fields set, the rest to their defaults. Raises the engine's error (the row
    // stays as it was set); on success the next row starts empty.
    void append();
    // Starts the next row empty.
    void clear();

private:
    int checkedIndex(const QString& name) const;
    // The form a converted value is bound in, remembered per column for a repeated value.
    QVariant boundForm(int index, const QVariant& converted);

    Connection connection_;
    QString target_;
    QList<FieldInfo> fields_;
    // The last value set on a column and what it converted to: rows of one take-over repeat values
    // (the document key, the defaults), which then convert once.
    struct Converted {
        QVariant given;
        QVariant value;
        QVariant stored;
    };

    QHash<QString, int> byName_;      // case-folded
    QHash<QString, int> byExactName_; // as catalogued, tried first
    QList<QVariant> values_;
    QList<QVariant> stored_; // the stored form of values_, when known
    QList<bool> set_;
    QList<Converted> last_;
    QList<int> setOrder_; // the fields set in the row being built
    bool sqlite_ = false;
    QByteArray key_;                        // the set of columns written, one character a field
    QHash<QByteArray, QString> statements_; // INSERT text by the set of columns written
};

} // namespace qo::platform::db
