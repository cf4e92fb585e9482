#pragma once

#include <QString>

namespace qo::platform::db {

class Connection;

// Logins of a PostgreSQL server. A role's password is given to the server only as the verifier it
// stores (SCRAM-SHA-256 with a fresh salt, built by libpq on the workstation, as psql's \password does):
// the password itself never travels, so it is in no statement, no error context and no server log,
// and the role still logs in with it. Raises 0x80040E14 when the connection is no open PostgreSQL one
// or libpq cannot build the verifier.
QString pgPasswordVerifier(const Connection& connection, const QString& login, const QString& password);

} // namespace qo::platform::db
