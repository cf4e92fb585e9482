#include "server/schema_runner.h"

#include "platform/core/paths.h"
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

#include <functional>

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

// The runner reads its own tables raw: each script resets the column catalogue, and a query through it
// would load the whole catalogue again (a company's with the common database's) for every script.
bool tableExists(Connection& c, const QString& table) {
    if (c.dialect().isSqlite())
        return !c.rawRows(
                     QStringLiteral(
                         "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                     {table})
                    .isEmpty();
    return !c.rawRows(QStringLiteral(
                          "SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?"),
                      {table.toLower()})
                .isEmpty();
}

// The catalogue rows of the named objects (letter case ignored): the base tables a script's views
// name, all a view's columns are looked up in.
// With `everything`, every row of the catalogue.
QList<CatalogueEntry> catalogueOf(Connection& c, const QStringList& objects, bool everything = false) {
    QList<CatalogueEntry> out;
    if ((objects.isEmpty() && !everything) || !tableExists(c, QStringLiteral("qo_columns")))
        return out;
    QString sql =
        QStringLiteral("SELECT object_name, column_name, ordinal, ado_type, defined_size, precision, scale, "
                       "base_table, base_column, is_key FROM qo_columns");
    // Both engines' lower() agree with the program's comparison on ASCII names; a name beyond it has
    // every row read and compared here.
    bool ascii = !everything;
    for (const QString& o : objects)
        for (const QChar ch : o)
            ascii = ascii && ch.unicode() < 0x80;
    QVariantList params;
    if (ascii) {
        QStringList marks;
        for (const QString& o : objects) {
            marks.append(QStringLiteral("?"));
            params.append(o.toLower());
        }
        sql += QStringLiteral(" WHERE lower(object_name) IN (") + marks.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    }
    const QList<QVariantList> rows = c.rawRows(sql, params);
    for (const QVariantList& r : rows) {
        CatalogueEntry e;
        e.object = r.value(0).toString();
        if (!ascii && !everything && !objects.contains(e.object, Qt::CaseInsensitive))
            continue;
        e.field.name = r.value(1).toString();
        e.ordinal = r.value(2).toInt();
        e.field.adoType = r.value(3).toInt();
        e.field.definedSize = r.value(4).toInt();
        e.field.precision = r.value(5).toInt();
        e.field.scale = r.value(6).toInt();
        e.field.baseTable = r.value(7).toString();
        e.field.baseColumn = r.value(8).toString();
        e.field.isKey = r.value(9).toInt() != 0;
        out.append(e);
    }
    return out;
}

// Returns the object names whose earlier rows it deleted.
QStringList writeCatalogue(Connection& c, const QList<CatalogueEntry>& entries) {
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
    return cleared;
}

// An entry as the catalogue gives it back: only what its row holds.
CatalogueEntry storedForm(const CatalogueEntry& e) {
    CatalogueEntry out;
    out.object = e.object;
    out.ordinal = e.ordinal;
    out.field.name = e.field.name;
    out.field.adoType = e.field.adoType;
    out.field.definedSize = e.field.definedSize;
    out.field.precision = e.field.precision;
    out.field.scale = e.field.scale;
    out.field.baseTable = e.field.baseTable;
    out.field.baseColumn = e.field.baseColumn;
    out.field.isKey = e.field.isKey;
    return out;
}

// The catalogue rows a script's views look their base columns up in.
QList<CatalogueEntry> baseRows(Connection& c, const QStringList& tables, KnownCatalogue* known) {
    if (!known)
        return catalogueOf(c, tables);
    if (!known->loaded) {
        known->rows = catalogueOf(c, {}, true);
        known->loaded = true;
    }
    QList<CatalogueEntry> out;
    for (const CatalogueEntry& e : std::as_const(known->rows))
        if (tables.contains(e.object, Qt::CaseInsensitive))
            out.append(e);
    return out;
}

// The kept catalogue after a script committed: the rows of the objects it cleared gone (their names
// compared as the DELETE compares them), its own rows after the others.
void keep(KnownCatalogue* known, bool namesCatalogue, const QStringList& cleared,
          const QList<CatalogueEntry>& written) {
    if (!known || !known->loaded)
        return;
    if (namesCatalogue) {
        *known = KnownCatalogue(); // the script's own statements may have changed it
        return;
    }
    known->rows.removeIf([&](const CatalogueEntry& e) { return cleared.contains(e.object); });
    for (const CatalogueEntry& e : written)
        known->rows.append(storedForm(e));
}

// The script's text with each "--@include <path>" line replaced by the text of that file, which `locate`
// finds ("" when it is missing): one source for statements several kinds of database run alike.
QString withIncludes(const QString& text, const QString& scriptName,
                     const std::function<QString(const QString&)>& locate) {
    static const QRegularExpression include(QStringLiteral(R"(^--@include ([A-Za-z0-9_./]+)[ \t]*\r?$)"),
                                            QRegularExpression::MultilineOption);
    QString out = text;
    qsizetype from = 0;
    for (auto m = include.match(out); m.hasMatch(); m = include.match(out, from)) {
        const QString path = m.captured(1).contains(QLatin1String("..")) ? QString() : locate(m.captured(1));
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
            raise(err::EngineError,
                  QStringLiteral("The script includes '%1', which is missing.").arg(m.captured(1)),
                  scriptName);
        const QString included = QString::fromUtf8(f.readAll());
        out.replace(m.capturedStart(), m.capturedLength(), included);
        from = m.capturedStart() + included.size(); // an included text includes nothing further
    }
    return out;
}

QString compiledInclude(const QString& relative) {
    return QStringLiteral(":/schema/") + relative;
}

// A path below `root` whose every part is matched ignoring letter case; "" when there is none.
QString includeBelow(const QString& root, const QString& relative) {
    QString at = root;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at = platform::paths::resolveNoCase(at, part);
        if (at.isEmpty())
            return {};
    }
    return at;
}

// Sorts script files into scripts of the engine, by number. `pattern` decides the form of a name;
// names of another form are returned.
QStringList collectScripts(const QDir& dir, const QStringList& files, const QRegularExpression& pattern,
                           Backend backend, const std::function<QString(const QString&)>& locate,
                           QMap<int, SchemaScript>& byNumber) {
    const QString own = backend == Backend::Sqlite ? QStringLiteral(".sqlite") : QStringLiteral(".pg");
    QStringList otherForm;
    QMap<int, QString> stemOf; // one name per number: a portable script or an engine pair of it
    for (const QString& file : files) {
        const auto m = pattern.match(file);
        if (!m.hasMatch()) {
            otherForm.append(file);
            continue;
        }
        const QString engine = m.captured(2);
        const int number = m.captured(1).toInt();
        const QString stem = file.left(file.size() - engine.size() - 4);
        if (stemOf.contains(number) && stemOf.value(number).compare(stem, Qt::CaseInsensitive) != 0)
            raise(err::EngineError,
                  QStringLiteral("Two scripts carry number %1: '%2' and '%3'.")
                      .arg(number)
                      .arg(stemOf.value(number), stem),
                  file);
        stemOf.insert(number, stem);
        if (!engine.isEmpty() && engine.compare(own, Qt::CaseInsensitive) != 0)
            continue;
        if (byNumber.contains(number) && engine.isEmpty())
            continue; // the engine's own form of this number wins
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            raise(err::EngineError, QStringLiteral("The script '%1' cannot be read.").arg(file), file);
        byNumber.insert(
            number, SchemaScript{number, file, withIncludes(QString::fromUtf8(f.readAll()), file, locate)});
    }
    return otherForm;
}

} // namespace

// What a script's text gives, worked out once per text and engine.
struct ScriptForms {
    QString source; // the text these forms are of
    Backend backend = Backend::Sqlite;
    QString engineText;
    ScriptDeclarations declarations;
    bool views = false;
    QList<CatalogueEntry> declared; // the catalogue rows of a script without views
    QStringList baseTables;         // the tables a script's views take columns from
    bool namesCatalogue = false;    // the text names qo_columns: its statements may change it
};

namespace {

const ScriptForms& formsOf(const SchemaScript& script, Backend backend) {
    if (script.forms && script.forms->backend == backend && script.forms->source == script.text)
        return *script.forms;
    auto f = std::make_shared<ScriptForms>();
    f->source = script.text;
    f->backend = backend;
    f->engineText = translateDdl(script.text, backend);
    f->declarations = scriptDeclarations(script.text);
    f->namesCatalogue = script.text.contains(QLatin1String("qo_columns"), Qt::CaseInsensitive);
    // Only a view's columns are found through the catalogue (its base columns): the rows of a script
    // without views are the same in every database.
    f->views = !f->declarations.viewColumns.isEmpty();
    if (f->views) {
        for (const DeclaredViewColumn& c : std::as_const(f->declarations.viewColumns))
            if (!c.baseTable.isEmpty() && !f->baseTables.contains(c.baseTable, Qt::CaseInsensitive))
                f->baseTables.append(c.baseTable);
    } else {
        f->declared = declaredColumns(f->declarations, {});
    }
    script.forms = f;
    return *f;
}

} // namespace

QList<SchemaScript> schemaScripts(SchemaKind kind, Backend backend) {
    static const QRegularExpression name(QStringLiteral(R"(^(\d+)_[^.]+(\.sqlite|\.pg)?\.sql$)"));
    QMap<int, SchemaScript> byNumber;
    const QDir dir(folderOf(kind));
    collectScripts(dir, dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name), name, backend,
                   compiledInclude, byNumber);
    return byNumber.values();
}

FolderScripts folderScripts(const QString& folder, const QString& includeRoot, Backend backend) {
    static const QRegularExpression name(QStringLiteral(R"(^(\d+)_[^.]+(\.sqlite|\.pg)?\.sql$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    FolderScripts out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    QStringList counted;
    for (const QString& file : platform::paths::listFolder(folder))
        if (file.endsWith(QLatin1String("sql"), Qt::CaseInsensitive) && !file.startsWith(QLatin1Char('.')))
            counted.append(file);
    QMap<int, SchemaScript> byNumber;
    out.otherForm = collectScripts(
        dir, counted, name, backend,
        [&](const QString& relative) { return includeBelow(includeRoot, relative); }, byNumber);
    out.scripts = byNumber.values();
    return out;
}

int schemaVersion(Connection& connection) {
    if (!tableExists(connection, QStringLiteral("Versiune_Schema")))
        return 0;
    const QList<QVariantList> rows =
        connection.rawRows(QStringLiteral("SELECT COALESCE(MAX(Versiune), 0) FROM Versiune_Schema"));
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

void applyScript(Connection& connection, const SchemaScript& script, KnownCatalogue* known) {
    const ScriptForms& forms = formsOf(script, connection.backend());
    const QList<CatalogueEntry> declared =
        forms.views ? declaredColumns(forms.declarations, baseRows(connection, forms.baseTables, known))
                    : forms.declared;
    try {
        Transaction tx(connection);
        connection.executeScript(forms.engineText);
        const QStringList cleared = writeCatalogue(connection, declared);
        connection.execute(QStringLiteral("INSERT INTO Versiune_Schema (Versiune, Aplicata_La) VALUES (?, ") +
                               connection.dialect().nowText() + QLatin1Char(')'),
                           {script.number});
        tx.commit();
        keep(known, forms.namesCatalogue, cleared, declared);
    } catch (const Error& e) {
        connection.catalogue().reset();
        throw Error(e.number(), e.description(), script.name);
    }
    connection.catalogue().reset();
}

int applySchema(Connection& connection, SchemaKind kind) {
    int version = schemaVersion(connection);
    KnownCatalogue known;
    for (const SchemaScript& script : schemaScripts(kind, connection.backend())) {
        if (script.number <= version)
            continue;
        applyScript(connection, script, &known);
        version = script.number;
    }
    return version;
}

} // namespace qo::server
