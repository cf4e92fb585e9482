/*
 * Turns one edited row into SQL statements and runs them. The batched and pending changes are laid
 * over the saved values, the fields are grouped by base table, and each table concerned gets its
 * own DELETE, INSERT or UPDATE. Existing rows are found by key, else by the engine's row identity,
 * else by comparing saved values, and a statement that hits no row raises a conflict. A row
 * spanning several tables can fail after some statements have run, so the caller needs a
 * transaction around it. The store is only read here; the returned values are what the caller
 * saves into it.
 */
#include "platform/db/recordset_writer.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/catalogue.h"
#include "platform/db/db_error.h"
#include "platform/db/field_value.h"
#include "platform/db/recordset.h"

#include <QMap>
#include <QStringList>

namespace qo::platform::db {

namespace {

const QString Source = QStringLiteral("Recordset");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Names become part of the SQL text and cannot be bound as parameters as values are, so each one
// passes this check before it is used.
QString checkedName(const QString& name) {
    return Dialect::plainName(name, Source);
}

// A field selected under an alias must be written under its real column: with name "Total" and
// base column "amount", the result is "amount".
QString columnOf(const FieldInfo& f) {
    return f.baseColumn.isEmpty() ? f.name : f.baseColumn;
}

// One base table of the row and the fields that belong to it.
struct TablePart {
    QString table;
    QList<int> fields; // recordset fields whose base table this is
};

// The base tables of the row's fields in order of first field.
QList<TablePart> tablesOf(const RowStore& store) {
    QList<TablePart> parts;
    for (int i = 0; i < store.fieldCount(); ++i) {
        const QString& table = store.field(i).baseTable;
        if (table.isEmpty())
            continue;
        auto it = std::find_if(parts.begin(), parts.end(),
                               [&](const TablePart& p) { return sameName(p.table, table); });
        // Fields 0 and 1 of Orders, 2 of Customers and 3 of "orders" give two parts, Orders with
        // 0, 1, 3 and Customers with 2, because names are compared without case.
        if (it == parts.end())
            parts.append({table, {i}});
        else
            it->fields.append(i);
    }
    return parts;
}

// Builds and runs the statements of one row.
class RowWriter {
public:
    RowWriter(RecordsetWriter& writer, const RowStore& store, qsizetype row)
        : conn_(writer.connection), unique_(writer.uniqueTable), store_(store), row_(row),
          edit_(store.edit(row)) {}

    QList<QVariant> write() {
        QList<QVariant> values;
        for (int i = 0; i < store_.fieldCount(); ++i)
            values.append(store_.savedValue(row_, i));
        // A row without an edit record runs no statement and returns its saved values.
        if (!edit_)
            return values;
        // Pending values are inserted last and so win over batched ones for the same field.
        QMap<int, QVariant> changes = edit_->batched;
        for (auto it = edit_->pending.cbegin(); it != edit_->pending.cend(); ++it)
            changes.insert(it.key(), it.value());
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            // The stored form goes both to the statement and into the returned list, so the saved
            // value later compared in a WHERE is the one that was sent.
            it.value() = storedForm(store_.field(it.key()), it.value());
            values[it.key()] = it.value();
        }
        // Checked before a statement runs, so a change to a computed field stops the row with
        // nothing written.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            if (store_.field(it.key()).baseTable.isEmpty())
                raise(err::EngineError,
                      QStringLiteral("Field '%1' is no column of a table and cannot be written.")
                          .arg(store_.field(it.key()).name),
                      Source);
        const QList<TablePart> parts = tablesOf(store_);
        // The deleted flag is tested first, so the collected changes play no part in removing a
        // row.
        if (edit_->deleted)
            remove(parts);
        else if (edit_->isNew)
            insert(parts, changes, values);
        else
            update(parts, changes);
        return values;
    }

private:
    // The recordset field holding a key column of a table: the field of that table and column, else
    // one of another table with a column of that name (the column the tables are joined on).
    int keyField(const QString& table, const QString& column) const {
        int other = -1;
        for (int i = 0; i < store_.fieldCount(); ++i) {
            const FieldInfo& f = store_.field(i);
            if (!sameName(columnOf(f), column))
                continue;
            if (sameName(f.baseTable, table))
                return i;
            // Only the first match in another table is remembered, and the loop goes on, because a
            // later field of the right table still takes precedence.
            if (other < 0)
                other = i;
        }
        return other;
    }

    // An empty result has a meaning for the callers: rowCriteria() falls back to the row identity
    // or the saved values, and readBack() gives up.
    QStringList keyColumns(const TablePart& part) {
        QStringList keys;
        for (const FieldInfo& c : conn_.catalogue().columns(part.table))
            if (c.isKey)
                keys.append(c.baseColumn.isEmpty() ? c.name : c.baseColumn);
        if (keys.isEmpty()) // a table the catalogue does not describe: the keys the fields carry
            for (int i : part.fields)
                if (store_.field(i).isKey)
                    keys.append(columnOf(store_.field(i)));
        return keys;
    }

    // "col = ?" or "col IS NULL" against a saved value; decimals on SQLite at the column's scale.
    void condition(int field, QStringList& where, QVariantList& params) const {
        const FieldInfo& f = store_.field(field);
        const QString column = checkedName(columnOf(f));
        const QVariant saved = store_.savedValue(row_, field);
        // In SQL "= NULL" matches no row, hence the separate form. It adds no parameter, which
        // keeps the parameters in step with the question marks.
        if (values::isEmptyOrNull(saved)) {
            where.append(column + QStringLiteral(" IS NULL"));
            return;
        }
        // Neither text nor parameter is added, so the list can still be empty after this call;
        // update() tests for that, and the whole-row search falls back to "1 = 1".
        if (f.adoType == ado::LongVarBinary)
            return; // bytes are not compared
        // SQLite may hold decimals as floating point. At scale 2 a stored 12.300000000000001 is
        // rounded to 12.3 and so equals the saved 12.3.
        const bool decimal = f.adoType == ado::Numeric || f.adoType == ado::Currency;
        if (decimal && conn_.dialect().isSqlite() && f.precision > 0)
            where.append(QStringLiteral("ROUND(%1, %2) = ?").arg(column).arg(f.scale));
        else
            where.append(column + QStringLiteral(" = ?"));
        params.append(saved);
    }

    // The WHERE text naming the row in one table: its key (saved values), or for a table without a
    // key the engine's row identity of the first row holding every saved value.
    QString rowCriteria(const TablePart& part, QVariantList& params) {
        const QString table = checkedName(part.table);
        QStringList where;
        const QStringList keys = keyColumns(part);
        if (!keys.isEmpty()) {
            for (const QString& key : keys) {
                const int field = keyField(part.table, key);
                if (field < 0)
                    raise(err::EngineError,
                          QStringLiteral("The rows of '%1' cannot be written without its key '%2'.")
                              .arg(part.table, key),
                          Source);
                // The saved key is compared, not the changed one: when a key goes from 7 to 8, the
                // row is still found under 7.
                condition(field, where, params);
            }
            return where.join(QStringLiteral(" AND "));
        }
        const QString id = conn_.dialect().isSqlite() ? QStringLiteral("rowid") : QStringLiteral("qo_row_id");
        // The identity itself when the rows carry it, hidden or as a field.
        if (const QVariant identity = store_.rowIdentity(row_); !values::isEmptyOrNull(identity)) {
            params.append(identity);
            return id + QStringLiteral(" = ?");
        }
        for (int i : part.fields)
            if (sameName(columnOf(store_.field(i)), id)) {
                condition(i, where, params);
                return where.join(QStringLiteral(" AND "));
            }
        for (int i : part.fields)
            condition(i, where, params);
        if (where.isEmpty())
            where.append(QStringLiteral("1 = 1"));
        // Of several identical rows LIMIT 1 picks one, so a single row is changed. If none
        // matches, the subquery is NULL, the comparison fails and run() raises the conflict. The
        // three arguments are replaced in one pass, so percent signs in them are not taken for
        // markers.
        return QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)")
            .arg(id, table, where.join(QStringLiteral(" AND ")));
    }

    void run(const QString& sql, const QVariantList& params) {
        // The affected row count is the conflict test: zero means that the row is gone or that a
        // compared column no longer holds its saved value.
        if (conn_.execute(sql, params) == 0)
            raise(err::OptimisticConflict,
                  QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                                 "since it was last read."),
                  Source);
    }

    // A field whose column a later changed field of the same table writes too (a column selected twice):
    // the row write names each column once, with the later field's value.
    bool shadowed(const TablePart& part, int field, const QMap<int, QVariant>& changes) const {
        const QString column = columnOf(store_.field(field));
        // If fields 1 and 4 both come from column price and both changed, only field 4 is written.
        // If only field 1 changed, it is not shadowed.
        for (int later : part.fields)
            if (later > field && changes.contains(later) && sameName(columnOf(store_.field(later)), column))
                return true;
        return false;
    }

    // Changing price from 10 to 12 in the row with key id 7 gives "SET price = ? WHERE id = ? AND
    // price = ?" with 12, 7, 10. The old price in the WHERE detects a change made by someone else
    // in between, while changes to other columns do not get in the way.
    void update(const QList<TablePart>& parts, const QMap<int, QVariant>& changes) {
        for (const TablePart& part : parts) {
            QStringList sets;
            QVariantList params;
            QStringList optimistic;
            QVariantList optimisticParams;
            for (int i : part.fields) {
                if (!changes.contains(i) || shadowed(part, i, changes))
                    continue;
                sets.append(checkedName(columnOf(store_.field(i))) + QStringLiteral(" = ?"));
                params.append(changes.value(i));
                condition(i, optimistic, optimisticParams);
            }
            // A joined table with no changed field gets no statement, so its row is not checked
            // for conflicts either.
            if (sets.isEmpty())
                continue;
            QVariantList whereParams;
            QString where = rowCriteria(part, whereParams);
            if (!optimistic.isEmpty()) {
                where += QStringLiteral(" AND ") + optimistic.join(QStringLiteral(" AND "));
                whereParams += optimisticParams;
            }
            // The SET values come first, then the key values, then the saved values of the changed
            // columns, exactly as their marks stand in the text.
            run(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(checkedName(part.table), sets.join(QStringLiteral(", ")), where),
                params + whereParams);
        }
    }

    void insert(const QList<TablePart>& parts, const QMap<int, QVariant>& changes, QList<QVariant>& values) {
        if (changes.isEmpty() && !parts.isEmpty()) {
            // Nothing set: a row of the first table's defaults.
            conn_.execute(
                QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(checkedName(parts.first().table)));
            return;
        }
        for (const TablePart& part : parts) {
            QStringList columns;
            QVariantList params;
            for (int i : part.fields)
                if (changes.contains(i) && !shadowed(part, i, changes)) {
                    // The plain column name is kept here, since it is compared with the key names
                    // below and insertStatement() checks it before use.
                    columns.append(columnOf(store_.field(i)));
                    params.append(changes.value(i));
                }
            // A joined table none of whose own fields were set gets no new row.
            if (columns.isEmpty())
                continue;
            // A key column set through another table's field (the column the tables are joined on).
            for (const QString& key : keyColumns(part)) {
                if (columns.contains(key, Qt::CaseInsensitive))
                    continue;
                const int field = keyField(part.table, key);
                // If Orders and Customers are joined on customer_id and only the field from
                // Customers was selected and set, its value also goes into the customer_id of the
                // new Orders row.
                if (field >= 0 && changes.contains(field)) {
                    columns.append(key);
                    params.append(changes.value(field));
                }
            }
            conn_.execute(insertStatement(part.table, columns, Source), params);
            readBack(part, values);
        }
    }

    // The values the table holds for a row just inserted (defaults, values set by triggers), when
    // its key is known.
    void readBack(const TablePart& part, QList<QVariant>& values) {
        const QStringList keys = keyColumns(part);
        if (keys.isEmpty())
            return;
        QStringList where;
        QVariantList params;
        for (const QString& key : keys) {
            const int field = keyField(part.table, key);
            // The key may be one the database assigned itself and so be unknown here. The new row
            // cannot be found then, and the list keeps the values that were sent.
            if (field < 0 || values::isEmptyOrNull(values[field]))
                return;
            where.append(checkedName(key) + QStringLiteral(" = ?"));
            params.append(values[field]);
        }
        QStringList columns;
        for (int i : part.fields)
            columns.append(checkedName(columnOf(store_.field(i))));
        auto rs = conn_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                  .arg(columns.join(QStringLiteral(", ")), checkedName(part.table),
                                       where.join(QStringLiteral(" AND "))),
                              params);
        // Only a single match is certain to be the new row; with none or several, the values sent
        // are kept.
        if (rs->recordCount() != 1)
            return;
        rs->moveFirst();
        // Column k of the result belongs to the k-th field of the part, because the SELECT list
        // was built in that same order.
        for (int k = 0; k < part.fields.size(); ++k) {
            const FieldInfo& f = store_.field(part.fields[k]);
            try {
                values[part.fields[k]] = convertForField(f, rs->value(k));
            } catch (const Error&) {
                // keeps the value set
            }
        }
    }

    void remove(const QList<TablePart>& parts) {
        bool any = false;
        for (const TablePart& part : parts) {
            // With Orders as the unique table, deleting a row joined from Orders and Customers
            // removes the order and leaves the customer.
            if (!unique_.isEmpty() && !sameName(part.table, unique_))
                continue;
            any = true;
            QVariantList params;
            const QString where = rowCriteria(part, params);
            run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(checkedName(part.table), where), params);
        }
        // Without this a row whose tables do not include the unique table would pass as deleted
        // though no statement ran.
        if (!any)
            raise(err::EngineError, QStringLiteral("The row names no table to delete from."), Source);
    }

    Connection conn_;
    QString unique_;
    // Held by reference, and edit_ points into it, so the store must outlive the writer and keep
    // the row's edit record in place until write() returns.
    const RowStore& store_;
    qsizetype row_;
    const RowStore::RowEdit* edit_;
};

} // namespace

QString insertStatement(const QString& table, const QStringList& columns, const QString& source) {
    const QString name = Dialect::plainName(table, source);
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name);
    // Names and marks grow together, so the caller passes its parameters in column order: name and
    // price for Items give "INSERT INTO Items (name, price) VALUES (?, ?)".
    QStringList names;
    QStringList marks;
    for (const QString& c : columns) {
        names.append(Dialect::plainName(c, source));
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QList<QVariant> writeRow(RecordsetWriter& writer, const RowStore& store, qsizetype row) {
    return RowWriter(writer, store, row).write();
}

} // namespace qo::platform::db
