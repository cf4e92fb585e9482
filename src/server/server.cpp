#include "server/server.h"

#include "platform/core/paths.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_logins.h"
#include "platform/db/transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace qo::server {

using namespace platform::db;

namespace {

const QString Source = QStringLiteral("Master");

// Creates an empty SQLite file (the only place besides copying that makes one).
void createSqliteFile(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=rwc";
    const int rc = sqlite3_open_v2(uri.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        raise(err::Unreachable, text, Source);
    }
    sqlite3_close_v2(db);
}

void removeSqliteFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace

Server::Server(ConnectionDescriptor access)
    : access_(std::move(access)), address_(resolveServerName(access_.server)) {}

ConnectionDescriptor Server::descriptorFor(const QString& database, bool readOnly) const {
    ConnectionDescriptor d = access_;
    d.database = database;
    d.readOnly = readOnly;
    return d;
}

Connection Server::openServerLevel() const {
    Connection c;
    c.open(descriptorFor(QString()));
    return c;
}

bool Server::reachable() const {
    if (address_.backend == Backend::Sqlite) {
        const QFileInfo info(address_.folder);
        return info.isDir() && info.isReadable();
    }
    const QByteArray host = address_.host.toUtf8(), port = QByteArray::number(address_.port),
                     name = address_.database.toUtf8(),
                     wait = QByteArray::number(qMax(2, access_.timeoutSeconds));
    const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* values[] = {host.constData(), port.constData(), name.constData(), wait.constData(), nullptr};
    return PQpingParams(keys, values, 0) == PQPING_OK;
}

void Server::ensureMaster() {
    if (!reachable())
        raise(err::Unreachable, QStringLiteral("The server '%1' cannot be reached.").arg(access_.server),
              Source);
    if (address_.backend == Backend::Sqlite) {
        const QString existing = platform::paths::resolveNoCase(address_.folder, QStringLiteral("master.db"));
        const QString path = existing.isEmpty() ? address_.folder + QStringLiteral("/master.db") : existing;
        const bool created = existing.isEmpty();
        if (created)
            createSqliteFile(path);
        try {
            Connection c = open(QLatin1String(MasterDatabase));
            applySchema(c, SchemaKind::Master);
        } catch (...) {
            if (created)
                removeSqliteFiles(path);
            throw;
        }
        return;
    }
    {
        Connection server = openServerLevel();
        if (server.query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'master'"))
                ->recordCount() == 0) {
            try {
                server.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS master"));
            } catch (const Error& e) {
                throw Error(err::Unreachable, e.description(), Source);
            }
        }
    }
    Connection c = open(QLatin1String(MasterDatabase));
    applySchema(c, SchemaKind::Master);
}

QStringList Server::databases() {
    QStringList names;
    if (address_.backend == Backend::Sqlite) {
        for (const QString& file : platform::paths::listFolder(address_.folder, {QStringLiteral("*.db")})) {
            if (file.compare(QLatin1String("master.db"), Qt::CaseInsensitive) != 0)
                names.append(file.chopped(3));
        }
        return names;
    }
    Connection server = openServerLevel();
    auto rs = server.query(QStringLiteral(
        "SELECT COALESCE(obj_description(oid, 'pg_namespace'), nspname) FROM pg_namespace "
        "WHERE nspname NOT LIKE 'pg\\_%' AND nspname NOT IN ('information_schema', 'public', 'master') "
        "ORDER BY lower(nspname)"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        names.append(rs->value(0).toString());
    return names;
}

bool Server::databaseExists(const QString& name) {
    return databases().contains(name, Qt::CaseInsensitive);
}

QString Server::dataFileOf(const QString& name) {
    if (address_.backend == Backend::Sqlite) {
        if (name.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0)
            return platform::paths::resolveNoCase(address_.folder, QStringLiteral("master.db"));
        return platform::paths::resolveNoCase(address_.folder, name + QStringLiteral(".db"));
    }
    return databaseExists(name) ? name.toLower() : QString();
}

Connection Server::open(const QString& database, bool readOnly) const {
    Connection c;
    c.open(descriptorFor(database, readOnly));
    return c;
}

void Server::checkNewName(const QString& name) {
    if (!isValidDatabaseName(name))
        raise(err::EngineError, QStringLiteral("Invalid database name '%1'.").arg(name), Source);
    if (name.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0 || databaseExists(name))
        raise(err::EngineError, QStringLiteral("Database '%1' already exists.").arg(name), Source);
}

void Server::createDatabase(const QString& name) {
    ensureMaster();
    checkNewName(name);
    if (address_.backend == Backend::Sqlite) {
        const QString path = address_.folder + QLatin1Char('/') + name + QStringLiteral(".db");
        createSqliteFile(path);
        try {
            Connection c = open(name);
            applySchema(c, kindOfDatabase(name));
        } catch (...) {
            removeSqliteFiles(path);
            throw;
        }
        return;
    }
    Connection server = openServerLevel();
    const QString schema = Dialect::quoted(name.toLower());
    server.execute(QStringLiteral("CREATE SCHEMA ") + schema);
    // The name is checked above (letters, digits, "_"), so it may stand as a literal here.
    server.execute(QStringLiteral("COMMENT ON SCHEMA ") + schema + QStringLiteral(" IS '") + name +
                   QLatin1Char('\''));
    try {
        Connection c = open(name);
        applySchema(c, kindOfDatabase(name));
        open(QLatin1String(MasterDatabase))
            .query(QStringLiteral("SELECT master.qo_grant_reader(?)"), {name.toLower()});
    } catch (...) {
        server.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
        throw;
    }
}

int Server::upgrade(const QString& name) {
    Connection c = open(name);
    return applySchema(c, kindOfDatabase(name));
}

void Server::attach(const QString& name, const QString& imagePath) {
    ensureMaster();
    if (!QFileInfo(imagePath).isFile())
        raise(err::Unreachable, QStringLiteral("The file '%1' does not exist.").arg(imagePath), Source);
    checkNewName(name);
    if (address_.backend == Backend::Sqlite) {
        const QString path = address_.folder + QLatin1Char('/') + name + QStringLiteral(".db");
        if (!QFile::copy(imagePath, path))
            raise(err::EngineError,
                  QStringLiteral("The file '%1' cannot be copied to '%2'.").arg(imagePath, path), Source);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
        try {
            upgrade(name);
        } catch (...) {
            removeSqliteFiles(path);
            throw;
        }
        return;
    }
    createDatabase(name);
    try {
        Connection c = open(name);
        copyImageRows(c, imagePath);
    } catch (...) {
        Connection server = openServerLevel();
        server.execute(QStringLiteral("DROP SCHEMA ") + Dialect::quoted(name.toLower()) +
                       QStringLiteral(" CASCADE"));
        throw;
    }
}

void Server::copyImageRows(Connection& target, const QString& imagePath) {
    sqlite3* image = nullptr;
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(imagePath, "/") + "?mode=ro";
    if (sqlite3_open_v2(uri.constData(), &image, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(image));
        sqlite3_close_v2(image);
        raise(err::Unreachable, text, Source);
    }
    auto closeImage = qScopeGuard([&] { sqlite3_close_v2(image); });
    auto rowsOf = [&](const QByteArray& sql, auto&& onRow) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(image, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            raiseSqlite(image, Source);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            onRow(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            raiseSqlite(image, Source);
    };
    QStringList tables;
    rowsOf("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
           "AND lower(name) NOT IN ('versiune_schema', 'qo_columns') ORDER BY rootpage",
           [&](sqlite3_stmt* st) {
               tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
           });
    Transaction tx(target);
    for (const QString& table : tables) {
        if (!Dialect::isPlainName(table))
            continue;
        rowsOf("SELECT * FROM " + table.toUtf8(), [&](sqlite3_stmt* st) {
            const int count = sqlite3_column_count(st);
            QStringList names, marks;
            QVariantList values;
            for (int i = 0; i < count; ++i) {
                const QString column = QString::fromUtf8(sqlite3_column_name(st, i));
                if (!Dialect::isPlainName(column))
                    continue;
                names.append(column);
                marks.append(QStringLiteral("?"));
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL:
                    values.append(QVariant(QMetaType::fromType<QString>()));
                    break;
                case SQLITE_INTEGER:
                    values.append(qint64(sqlite3_column_int64(st, i)));
                    break;
                case SQLITE_FLOAT:
                    values.append(sqlite3_column_double(st, i));
                    break;
                case SQLITE_BLOB:
                    values.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                             sqlite3_column_bytes(st, i)));
                    break;
                default:
                    values.append(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
                }
            }
            target.execute(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        });
    }
    tx.commit();
}

void Server::createLogin(const QString& login, const QString& password) {
    ensureMaster();
    if (login.isEmpty() || login.toUtf8().size() > 63)
        raise(err::EngineError, QStringLiteral("Invalid login name '%1'.").arg(login), Source);
    Connection master = open(QLatin1String(MasterDatabase));
    if (address_.backend == Backend::Sqlite) {
        if (master.query(QStringLiteral("SELECT 1 FROM Utilizatori_Server WHERE Login_Name = ?"), {login})
                ->recordCount() > 0)
            raise(err::EngineError, QStringLiteral("The login '%1' already exists.").arg(login), Source);
        const PasswordHash h =
            hashIterations_ > 0 ? hashPassword(password, hashIterations_) : hashPassword(password);
        master.execute(
            QStringLiteral(
                "INSERT INTO Utilizatori_Server (Login_Name, Parola_Hash, Sare, Iteratii, Creat_La) "
                "VALUES (?, ?, ?, ?, ") +
                master.dialect().nowText() + QLatin1Char(')'),
            {login, h.hashHex, h.saltHex, h.iterations});
        return;
    }
    master.query(QStringLiteral("SELECT master.qo_create_login(?, ?)"), {login, password});
}

void Server::addRoleMember(const QString& database, const QString& role, const QString& login) {
    const bool owner = role.compare(QLatin1String("db_owner"), Qt::CaseInsensitive) == 0;
    const bool reader = role.compare(QLatin1String("db_DoarCitire"), Qt::CaseInsensitive) == 0;
    if (!owner && !reader)
        raise(err::EngineError, QStringLiteral("Unknown role '%1'.").arg(role), Source);
    ensureMaster();
    Connection master = open(QLatin1String(MasterDatabase));
    if (address_.backend == Backend::Sqlite) {
        master.execute(
            QStringLiteral("INSERT INTO Utilizatori_Roluri (Baza_Date, Login_Name, Rol) VALUES (?, ?, ?) "
                           "ON CONFLICT DO NOTHING"),
            {database, login, owner ? QStringLiteral("db_owner") : QStringLiteral("db_DoarCitire")});
        return;
    }
    master.query(QStringLiteral("SELECT master.qo_add_role_member(?, ?, ?)"),
                 {database.toLower(), owner, login});
}

} // namespace qo::server
