#pragma once

#include <QString>

namespace qo::platform::db {

enum class Backend { Sqlite, Postgres };

// Where a server name leads. SQLite: `folder` is the server folder. PostgreSQL: `host` is a host
// name, or the socket folder when `socket` is set; `database` is the PostgreSQL database that holds
// one schema per database of the program.
struct ServerAddress {
    Backend backend = Backend::Sqlite;
    QString folder;
    QString host;
    int port = 5432;
    QString database;
    bool socket = false;
};

// The default PostgreSQL database when a server name names none.
inline constexpr const char* DefaultPgDatabase = "quorendo";

// Resolves a server name, ignoring case: "", "." and "(local)" are the SQLite folder
// <program folder>/Database; an absolute path is PostgreSQL over the Unix socket in that folder when it
// holds the socket ("/dir[:port][/database]"), otherwise a SQLite server folder; anything else is
// PostgreSQL over TCP ("host[:port][/database]").
ServerAddress resolveServerName(const QString& serverName);

} // namespace qo::platform::db
