#pragma once

#include "platform/db/field.h"
#include "platform/db/server_address.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qo::server {

// The portable DDL words turned into the engine's own: CODE(n) (a code compared ignoring case:
// VARCHAR(n) COLLATE NOCASE on SQLite, citext with a length check on PostgreSQL), FLAG (SMALLINT),
// BLOB/BYTEA. Quoted text and comments stay as written.
QString translateDdl(const QString& portable, platform::db::Backend backend);

// One row of the column catalogue.
struct CatalogueEntry {
    QString object;
    int ordinal = 0;
    platform::db::FieldInfo field;
};

// The catalogue rows a script declares: every column of its CREATE TABLE statements, and the
// columns of each view as its "@view" block lists them:
//   /*@view Name
//   Column TYPE [= Table.Column] [KEY]     -- the type may be left out when a base column is given
//   */
// A view column without a type takes the base column's entry from `known` (earlier scripts).
QList<CatalogueEntry> declaredColumns(const QString& portableScript, const QList<CatalogueEntry>& known = {});

// The same in two steps, for a script applied to many databases: what its text declares (read once),
// then the rows with the view columns' base entries taken from `known` and the script's own tables.
struct DeclaredViewColumn {
    QString view;
    int ordinal = 0;
    QString name;
    bool typed = false; // a type of its own, given in typedField
    platform::db::FieldInfo typedField;
    QString baseTable; // "" when the line names none
    QString baseColumn;
    bool key = false;
};
struct ScriptDeclarations {
    QList<CatalogueEntry> tables;
    QList<DeclaredViewColumn> viewColumns; // the "@view" blocks' lines, in order
};
ScriptDeclarations scriptDeclarations(const QString& portableScript);
QList<CatalogueEntry> declaredColumns(const ScriptDeclarations& declarations,
                                      const QList<CatalogueEntry>& known);

} // namespace qo::server
