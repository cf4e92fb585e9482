#pragma once

#include "platform/db/server_address.h"

#include <QString>

#include <memory>

namespace qo::platform::db {

class Connection;
class Recordset;

// User-written SQL (the query builder, source sandboxes) in the engine's form: "[x]" becomes "x" for
// plain names outside literals (PostgreSQL; SQLite accepts brackets) and a leading "TOP n" becomes a
// trailing "LIMIT n". Text after the first statement is refused, with one message on both engines.
QString rewriteUserSql(const QString& sql, Backend backend);

// Runs user-written SQL so that it can only read, on a session of its own that is closed after the run
// (nothing the query takes outlives it): SQLite on a read-only connection whose authorizer allows only
// reading and functions that leave the connection alone; PostgreSQL as one statement through the
// extended protocol, inside a read-only transaction under the reader role of the connection's database
// (public.qo_reader_role). A result that is no rows (a COPY) is refused, and so is a session no role
// confines (a superuser, or a login that may become one or reach the server's files). Requery runs it
// the same way.
std::shared_ptr<Recordset> queryUserSql(Connection& connection, const QString& sql, int timeoutSeconds = 30);

// The SQLite authorizer of user-written SQL: reading, and functions that leave the connection alone;
// everything else (writes, ATTACH, PRAGMA, schema changes) is denied.
int readOnlyAuthorizer(void*, int action, const char*, const char* function, const char*, const char*);

// Runs user-written SQL (one statement, rewritten as above) on a database in memory opened by
// Connection::openInMemory(), under the authorizer above: it reads the tables loaded there and
// nothing else. The connection may be loaded again afterwards.
std::shared_ptr<Recordset> querySandbox(Connection& sandbox, const QString& sql);

} // namespace qo::platform::db
