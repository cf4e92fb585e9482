#include "server/schema_runner.h"

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "server/schema_text.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace qo::server {

using namespace platform::db;

SchemaKind kindOfDatabase(const QString& name) {
    if (name.compare(QLatin1String(CommonDatabase), Qt::CaseInsensitive) == 0)
        return SchemaKind::Common;
    if (name.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0)
        return SchemaKind::Master;
    return SchemaKind::Company;
}

namespace {

QString folderOf(SchemaKind kind) {
    switch (kind) {
    case SchemaKind::Common:
        return QStringLiteral(":/schema/common");
    case SchemaKind::Company:
        return QStringLiteral(":/schema/company");
    case SchemaKind::Master:
        break;
    }
    return QStringLiteral(":/schema/master");
}

bool tableExists(Connection& c, const QString& table) {
    if (c.dialect().isSqlite())
        return c.query(
                    QStringLiteral(
                        "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                    {table})
                   ->recordCount() > 0;
    return c.query(QStringLiteral(
                       "SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?"),
                   {table.toLower()})
               ->recordCount() > 0;
}

QList<CatalogueEntry> currentCatalogue(Connection& c) {
    QList<CatalogueEntry> out;
    if (!tableExists(c, QStringLiteral("qo_columns")))
        return out;
    auto rs = c.query(
        QStringLiteral("SELECT object_name, column_name, ordinal, ado_type, defined_size, precision, scale, "
                       "base_table, base_column, is_key FROM qo_columns"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        CatalogueEntry e;
        e.object = rs->value(0).toString();
        e.field.name = rs->value(1).toString();
        e.ordinal = rs->value(2).toInt();
        e.field.adoType = rs->value(3).toInt();
        e.field.definedSize = rs->value(4).toInt();
        e.field.precision = rs->value(5).toInt();
        e.field.scale = rs->value(6).toInt();
        e.field.baseTable = rs->value(7).toString();
        e.field.baseColumn = rs->value(8).toString();
        e.field.isKey = rs->value(9).toInt() != 0;
        out.append(e);
    }
    return out;
}

void writeCatalogue(Connection& c, const QList<CatalogueEntry>& entries) {
    QStringList cleared;
    for (const CatalogueEntry& e : entries) {
        if (!cleared.contains(e.object, Qt::CaseInsensitive)) {
            c.execute(QStringLiteral("DELETE FROM qo_columns WHERE object_name = ?"), {e.object});
            cleared.append(e.object);
        }
        c.execute(
            QStringLiteral(
                "INSERT INTO qo_columns (object_name, column_name, ordinal, ado_type, defined_size, "
                "precision, scale, base_table, base_column, is_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {e.object, e.field.name, e.ordinal, e.field.adoType, e.field.definedSize, e.field.precision,
             e.field.scale, e.field.baseTable, e.field.baseColumn, e.field.isKey ? 1 : 0});
    }
}

// The script's text with each "--@include <path>" line replaced by the text of that file below the
// schema folder: one source for statements several kinds of database run alike.
QString withIncludes(const QString& text, const QString& scriptName) {
    static const QRegularExpression include(QStringLiteral(R"(^--@include ([A-Za-z0-9_./]+)[ \t]*\r?$)"),
                                            QRegularExpression::MultilineOption);
    QString out = text;
    qsizetype from = 0;
    for (auto m = include.match(out); m.hasMatch(); m = include.match(out, from)) {
        QFile f(QStringLiteral(":/schema/") + m.captured(1));
        if (m.captured(1).contains(QLatin1String("..")) || !f.open(QIODevice::ReadOnly))
            raise(err::EngineError,
                  QStringLiteral("The script includes '%1', which is missing.").arg(m.captured(1)),
                  scriptName);
        const QString included = QString::fromUtf8(f.readAll());
        out.replace(m.capturedStart(), m.capturedLength(), included);
        from = m.capturedStart() + included.size(); // an included text includes nothing further
    }
    return out;
}

} // namespace

QList<SchemaScript> schemaScripts(SchemaKind kind, Backend backend) {
    static const QRegularExpression name(QStringLiteral(R"(^(\d+)_[^.]+(\.sqlite|\.pg)?\.sql$)"));
    const QString own = backend == Backend::Sqlite ? QStringLiteral(".sqlite") : QStringLiteral(".pg");
    QMap<int, SchemaScript> byNumber;
    QMap<int, QString> stemOf; // one name per number: a portable script or an engine pair of it
    const QDir dir(folderOf(kind));
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = name.match(file);
        if (!m.hasMatch())
            continue;
        const QString engine = m.captured(2);
        const int number = m.captured(1).toInt();
        const QString stem = file.left(file.size() - engine.size() - 4);
        if (stemOf.contains(number) && stemOf.value(number) != stem)
            raise(err::EngineError,
                  QStringLiteral("Two scripts carry number %1: '%2' and '%3'.")
                      .arg(number)
                      .arg(stemOf.value(number), stem),
                  file);
        stemOf.insert(number, stem);
        if (!engine.isEmpty() && engine != own)
            continue;
        if (byNumber.contains(number) && engine.isEmpty())
            continue; // the engine's own form of this number wins
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        byNumber.insert(number,
                        SchemaScript{number, file, withIncludes(QString::fromUtf8(f.readAll()), file)});
    }
    return byNumber.values();
}

int schemaVersion(Connection& connection) {
    if (!tableExists(connection, QStringLiteral("Versiune_Schema")))
        return 0;
    return connection.scalar(QStringLiteral("SELECT COALESCE(MAX(Versiune), 0) FROM Versiune_Schema"))
        .toInt();
}

void applyScript(Connection& connection, const SchemaScript& script) {
    const QList<CatalogueEntry> declared = declaredColumns(script.text, currentCatalogue(connection));
    try {
        Transaction tx(connection);
        connection.executeScript(translateDdl(script.text, connection.backend()));
        writeCatalogue(connection, declared);
        connection.execute(QStringLiteral("INSERT INTO Versiune_Schema (Versiune, Aplicata_La) VALUES (?, ") +
                               connection.dialect().nowText() + QLatin1Char(')'),
                           {script.number});
        tx.commit();
    } catch (const Error& e) {
        connection.catalogue().reset();
        throw Error(e.number(), e.description(), script.name);
    }
    connection.catalogue().reset();
}

int applySchema(Connection& connection, SchemaKind kind) {
    int version = schemaVersion(connection);
    for (const SchemaScript& script : schemaScripts(kind, connection.backend())) {
        if (script.number <= version)
            continue;
        applyScript(connection, script);
        version = script.number;
    }
    return version;
}

} // namespace qo::server
