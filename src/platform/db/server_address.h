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

// A server name (or the host or folder it leads to) as a message shows it: line breaks and tabs become
// blanks, and a name longer than ReadableServerLength keeps its start and its end (where a port or a
// database stands) around "...".
inline constexpr int ReadableServerLength = 60;
QString readableServerName(const QString& name);

// The text with every occurrence of the server name cut as readableServerName does.
QString withReadableServerName(const QString& text, const QString& name);

} // namespace qo::platform::db
