/*
 * Makes, opens to a login and reads back databases that stand for another program's, choosing the
 * way by the backend the server name resolves to. On SQLite a database is a file written through
 * the plain sqlite3 interface; on PostgreSQL it is a schema filled over an administrator's
 * connection. Create the database before granting on it.
 */
#include "foreign_database.h"

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "server/server.h"

#include <QFile>

#include <sqlite3.h>

namespace qo::test {

using namespace platform::db;

namespace {
bool onSqlite(const QString& serverName) {
    return resolveServerName(serverName).backend == Backend::Sqlite;
}

QString sqliteFile(const QString& serverName, const QString& name) {
    return resolveServerName(serverName).folder + QLatin1Char('/') + name + QStringLiteral(".db");
}
} // namespace

void createForeignDatabase(const QString& serverName, const QString& name, const QString& script) {
    if (onSqlite(serverName)) {
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(sqliteFile(serverName, name));
        int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        char* message = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message);
        // Without a message from sqlite3_exec, as when opening failed, the handle gives the text.
        // It is copied before the message is freed and the handle closed, and the handle is closed
        // after a failed open too.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throw Error(err::EngineError, text, QStringLiteral("createForeignDatabase"));
        return;
    }
    Connection admin;
    admin.open(ConnectionDescriptor::osAccount(serverName, QString()));
    const QString schema = Dialect::plainName(name.toLower(), QStringLiteral("createForeignDatabase"));
    // With search_path set, unqualified table names in the script land in the new schema.
    admin.executeScript(QStringLiteral("CREATE SCHEMA ") + schema + QStringLiteral("; SET search_path TO ") +
                        schema + QStringLiteral(";\n") + script);
}

void grantForeignRead(const QString& serverName, const QString& name, const QString& login) {
    if (onSqlite(serverName)) {
        server::Server s(ConnectionDescriptor::osAccount(serverName, QString()));
        s.grantAccess(name, login);
        s.addRoleMember(name, QStringLiteral("db_DoarCitire"), login);
        return;
    }
    Connection admin;
    admin.open(ConnectionDescriptor::osAccount(serverName, QString()));
    const QString schema = Dialect::plainName(name.toLower(), QStringLiteral("grantForeignRead"));
    // ALL TABLES covers those present at this moment; tables added later need another grant.
    admin.executeScript(QStringLiteral("GRANT USAGE ON SCHEMA ") + schema + QStringLiteral(" TO ") +
                        Dialect::quoted(login) + QStringLiteral("; GRANT SELECT ON ALL TABLES IN SCHEMA ") +
                        schema + QStringLiteral(" TO ") + Dialect::quoted(login));
}

QByteArray foreignFileBytes(const QString& serverName, const QString& name) {
    if (!onSqlite(serverName))
        return {};
    QFile f(sqliteFile(serverName, name));
    // A file that cannot be opened also gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qo::test
