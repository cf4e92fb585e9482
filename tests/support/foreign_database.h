#pragma once

#include <QString>

namespace qo::test {

// Databases of another program on a test server, built from plain DDL scripts as that program would
// build them (never through Server::createDatabase, which makes one of this program's companies): the
// file <name>.db of the SQLite folder, left in its rollback journal, or the schema of that name in
// lower case on PostgreSQL.
void createForeignDatabase(const QString& serverName, const QString& name, const QString& script);

// Lets a login read such a database: the SQLite folder's role db_DoarCitire there, or USAGE on the
// PostgreSQL schema and SELECT on its tables.
void grantForeignRead(const QString& serverName, const QString& name, const QString& login);

// The bytes of a SQLite foreign database's file ("" on PostgreSQL), to show that it stayed unchanged.
QByteArray foreignFileBytes(const QString& serverName, const QString& name);

} // namespace qo::test
