#pragma once

#include <QString>

namespace qo::platform::db {

enum class AuthKind { OsAccount, Login };

// What to open: a database of a server, with the operating-system account or a login. The password
// never appears in any text the descriptor gives.
struct ConnectionDescriptor {
    QString server;
    QString database;
    AuthKind auth = AuthKind::OsAccount;
    QString user;
    QString password;
    int timeoutSeconds = 60;
    bool readOnly = false;
    // SQLite only, for the server making a database: the file opened as `database` in place of the
    // server folder's <database>.db (a new database is built under a temporary name beside it).
    QString file;

    static ConnectionDescriptor osAccount(const QString& server, const QString& database);
    static ConnectionDescriptor login(const QString& server, const QString& database, const QString& user,
                                      const QString& password);

    // A text for logs and messages: server, database and user, the password masked.
    QString describe() const;
};

} // namespace qo::platform::db
