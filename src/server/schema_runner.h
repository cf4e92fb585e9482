#pragma once

#include "platform/db/connection.h"
#include "server/schema_text.h"

#include <QList>
#include <QString>

#include <memory>

namespace qo::server {

// The three kinds of database, each with its own numbered scripts.
enum class SchemaKind { Common, Company, Master };

// Rizor_Udirorore is the common database, Master the server's; every other one is a company
// database (the template included).
SchemaKind kindOfDatabase(const QString& name);

struct ScriptForms;

struct SchemaScript {
    SchemaScript() = default;
    SchemaScript(int scriptNumber, QString fileName, QString portableText)
        : number(scriptNumber), name(std::move(fileName)), text(std::move(portableText)) {}

    int number = 0;
    QString name; // file name
    QString text; // portable text, as written, with its includes in place
    // What applyScript works out of the text alone (the engine's form, the catalogue rows of a script
    // without views), kept here so that a script applied to many databases is read once.
    mutable std::shared_ptr<const ScriptForms> forms;
};

// The scripts of a kind for an engine, in number order: NNNN_<what>.sql serves both engines,
// NNNN_<what>.sqlite.sql / NNNN_<what>.pg.sql only one (and take the place of a portable file of the
// same number).
// A line "--@include <path>" stands for the text of that file below the schema folder (shared/...).
QList<SchemaScript> schemaScripts(SchemaKind kind, platform::db::Backend backend);

// The scripts of a folder outside the program (an update package's), for an engine, in number order.
// A file counts when its name ends in "sql" in any letter case and it is not hidden; it is a script when
// its name has the form above, letter case ignored; the other files counted are returned by name. An
// include is looked for below `includeRoot`, each part of its path matched ignoring letter case.
struct FolderScripts {
    QList<SchemaScript> scripts;
    QStringList otherForm;
};
FolderScripts folderScripts(const QString& folder, const QString& includeRoot, platform::db::Backend backend);

// The highest script number the database records; 0 for a database without scripts.
int schemaVersion(platform::db::Connection& connection);

// The column catalogue of one database as the scripts applied to it leave it, for applying several
// scripts in a row: read at the first script with views and then kept as each script writes it (read
// again after a script whose text names qo_columns itself).
struct KnownCatalogue {
    bool loaded = false;
    QList<CatalogueEntry> rows;
};

// Applies one script in its own transaction: its statements, the catalogue rows of its tables and
// views, and its number in Versiune_Schema. Errors name the script. `known`, when given, is the
// database's catalogue kept from the scripts applied before through it (see KnownCatalogue).
void applyScript(platform::db::Connection& connection, const SchemaScript& script,
                 KnownCatalogue* known = nullptr);

// Applies the scripts newer than the database's version, each in its own transaction that also
// writes the catalogue rows of its tables and views and records its number. Returns the version.
int applySchema(platform::db::Connection& connection, SchemaKind kind);

} // namespace qo::server
