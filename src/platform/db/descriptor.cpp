/*
 * Builds connection descriptors and renders one as text with the password masked; login() starts
 * from osAccount(), so both kinds share the same defaults for the timeout, the read-only flag and
 * the file.
 */
#include "platform/db/descriptor.h"

namespace qo::platform::db {

ConnectionDescriptor ConnectionDescriptor::osAccount(const QString& server, const QString& database) {
    ConnectionDescriptor d;
    d.server = server;
    d.database = database;
    return d;
}

ConnectionDescriptor ConnectionDescriptor::login(const QString& server, const QString& database,
                                                 const QString& user, const QString& password) {
    ConnectionDescriptor d = osAccount(server, database);
    d.auth = AuthKind::Login;
    d.user = user;
    d.password = password;
    return d;
}

QString ConnectionDescriptor::describe() const {
    // Both values go into one arg() call, so a marker such as %2 inside the server name is not
    // replaced in turn.
    QString text = QStringLiteral("server=%1; database=%2").arg(server, database);
    if (auth == AuthKind::OsAccount)
        text += QStringLiteral("; account=operating system");
    else
        text += QStringLiteral("; user=%1; password=%2")
                    .arg(user, password.isEmpty() ? QString() : QStringLiteral("****"));
    if (readOnly)
        text += QStringLiteral("; read-only");
    return text;
}

} // namespace qo::platform::db
