#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers the server procedures the logins window runs in the common database and in every company
// database before and after it makes a login a read-only member there:
// - Grant_Creare_Role_DoarCitire, Grant_ReadOnly_DoarCitire_SP, Grant_ReadOnly_DoarCitire_Table (no
//   parameters). They do nothing on either engine: a read-only login's rights come whole with its
//   membership (Server::addRoleMember): on PostgreSQL the grants go to the login itself and to the
//   database's reader role, on SQLite the membership opens the files read-only. There is no separate
//   read-only role to make or to grant rights to.
void registerLoginProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerLoginProcedures();

} // namespace qo::server
