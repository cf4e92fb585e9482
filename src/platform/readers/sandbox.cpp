/*
 * Runs SQL text over rows already read from a source. The constructor opens a database in memory,
 * load copies a recordset into it as a table, and query works on whatever has been loaded by then,
 * so load has to come first. The program's own statements go straight to the connection, while
 * query and sorted pass their text through db::querySandbox.
 */
#include "platform/readers/sandbox.h"

#include "platform/db/recordset.h"
#include "platform/db/user_sql.h"
#include "platform/readers/source_error.h"

#include <QSet>

namespace qo::platform::readers {

namespace {

// A declared type that keeps each value as it is stored, except dates, which come back as dates.
QString declaredType(const db::FieldInfo& field) {
    // A column without a declared type has no affinity in SQLite, so the text "007" is not turned
    // into the number 7.
    switch (field.adoType) {
    case db::ado::Date:
        return QStringLiteral(" DATE");
    default:
        return {};
    }
}

} // namespace

Sandbox::Sandbox() {
    memory_.openInMemory();
}

QString Sandbox::quoted(const QString& name) {
    // A quote inside the name is doubled, so that it cannot end the name early: a"b becomes
    // "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

void Sandbox::load(const QString& name, const db::Recordset& rows) {
    QStringList columns;
    QSet<QString> taken;
    for (const db::FieldInfo& f : rows.fields()) {
        QString column = f.name;
        // Compared without case, as SQLite does with column names. Fields Cod, cod and COD become
        // Cod, cod_1 and COD_2, the last because COD_1 is already taken by cod_1.
        for (int n = 1; taken.contains(column.toCaseFolded()); ++n)
            column = f.name + QLatin1Char('_') + QString::number(n);
        taken.insert(column.toCaseFolded());
        columns << quoted(column) + declaredType(f);
    }
    if (columns.isEmpty())
        fail(err::SourceTableMissing, QStringLiteral("The source %1 has no columns.").arg(name));
    memory_.execute(QStringLiteral("CREATE TABLE ") + quoted(name) + QStringLiteral(" (") +
                    columns.join(QStringLiteral(", ")) + QLatin1Char(')'));
    QStringList marks;
    for (int i = 0; i < rows.fieldCount(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO ") + quoted(name) + QStringLiteral(" VALUES (") +
                           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Without a transaction SQLite would commit after every row. The table is created before it
    // begins, so a rollback takes back the rows but not the table.
    memory_.execute(QStringLiteral("BEGIN"));
    try {
        QVariantList values;
        for (qsizetype r = 0; r < rows.recordCount(); ++r) {
            const db::Row row = rows.rowAt(r);
            values.clear();
            for (int c = 0; c < rows.fieldCount(); ++c)
                values << row.value(c);
            memory_.execute(insert, values);
        }
        memory_.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        memory_.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

std::shared_ptr<db::Recordset> Sandbox::query(const QString& userSql) {
    try {
        return db::querySandbox(memory_, userSql);
    } catch (const Error& e) {
        // Raised again through fail with the number and text of the first error.
        fail(e.number(), e.description());
    }
}

std::shared_ptr<db::Recordset> Sandbox::sorted(const QString& name, const QString& sortText) {
    // The text is put right after the table name, so it must bring its own ORDER BY. Going through
    // query keeps it under the same limits as any user SQL.
    return query(QStringLiteral("SELECT * FROM ") + quoted(name) + QLatin1Char(' ') + sortText);
}

std::shared_ptr<db::Recordset> applySortText(std::shared_ptr<db::Recordset> rows, const QString& name,
                                             const QString& sortText) {
    if (sortText.trimmed().isEmpty())
        return rows;
    Sandbox sandbox;
    sandbox.load(name, *rows);
    return sandbox.sorted(name, sortText);
}

} // namespace qo::platform::readers
