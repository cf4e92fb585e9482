// Server operations that copy or maintain whole databases: copies of the template, index rebuilds
// and database access.
#include "platform/core/paths.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "server/server.h"

#include <QFile>
#include <QLockFile>
#include <QUrl>

#include <sqlite3.h>

namespace qo::server {

using namespace platform::db;

namespace {

// Works on both backends: on SQLite a database is a file in the server's folder, on PostgreSQL a
// schema with a lower-case name. createFromTemplate copies the SQLite file whole and then calls
// upgrade, whereas on PostgreSQL it first builds an empty database and then copies rows table by
// table. Both ways undo a failed copy with dropDatabase and rethrow the first error. tablesOf
// supplies the plain table names that the row copy and reindex put straight into their SQL text.
// The public operations call ensureMaster before anything else.
const QString Source = QStringLiteral("Master");

// Copies one SQLite database file into a new one through the online backup API, so a template in
// use by other connections is read consistently.
void backupFile(const QString& from, const QString& to) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // Closing a null handle does nothing, so this also serves when only one of the two files was
    // opened.
    auto closeBoth = [&] {
        sqlite3_close_v2(src);
        sqlite3_close_v2(dst);
    };
    // Encoding keeps characters such as '?' and '#' in a path from being read as URI syntax, while
    // "/" is left alone: "/data/a b.db" becomes "file:/data/a%20b.db?mode=ro".
    const QByteArray srcUri = "file:" + QUrl::toPercentEncoding(from, "/") + "?mode=ro";
    const QByteArray dstUri = "file:" + QUrl::toPercentEncoding(to, "/") + "?mode=rwc";
    if (sqlite3_open_v2(srcUri.constData(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK ||
        sqlite3_open_v2(dstUri.constData(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, so a null dst means that the
        // source was the one that failed. The text belongs to the handle and must be copied before
        // closing.
        const QString text = QString::fromUtf8(sqlite3_errmsg(dst ? dst : src));
        closeBoth();
        raise(err::Unreachable, text, Source);
    }
    sqlite3_busy_timeout(src, 30000);
    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
    // Stays an error if the backup cannot even be started, which leads to the failure branch
    // below.
    int rc = SQLITE_ERROR;
    if (backup) {
        do {
            // -1 asks for all remaining pages in one step. A busy or locked database is tried
            // again after 50 ms, and the loop ends with SQLITE_DONE or a real error.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
    if (rc != SQLITE_DONE) {
        // The backup API records its errors on the destination connection, for a failed start as
        // well.
        const QString text = QString::fromUtf8(sqlite3_errmsg(dst));
        closeBoth();
        raise(err::EngineError, text, Source);
    }
    closeBoth();
}

} // namespace

// On PostgreSQL the result depends on the connection's current schema, so each database needs its
// own connection to be listed. Without tables the list is empty.
QStringList Server::tablesOf(Connection& c) const {
    std::shared_ptr<Recordset> rs =
        c.dialect().isSqlite()
            ? c.query(QStringLiteral(
                  "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                  "ORDER BY rootpage"))
            : c.query(QStringLiteral(
                  "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename"));
    QStringList names;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString name = rs->value(0).toString();
        if (Dialect::isPlainName(name)) // names from the engine's own catalogue; anything else is skipped
            names.append(name);
    }
    return names;
}

// Serves as cleanup inside catch blocks, so it must not throw: a second exception would replace
// the one being handled.
void Server::dropDatabase(const QString& name) noexcept {
    try {
        if (address_.backend == Backend::Sqlite) {
            const QString path = address_.folder + QLatin1Char('/') + name + QStringLiteral(".db");
            QFile::remove(path);
            // A write-ahead log left behind could be taken for that of a later database with the
            // same name.
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
            return;
        }
        Connection server;
        ConnectionDescriptor d = access_;
        // Connects without choosing a schema, since the one to be dropped may not exist; IF EXISTS
        // accepts that case too.
        d.database.clear();
        server.open(d);
        server.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + Dialect::quoted(name.toLower()) +
                       QStringLiteral(" CASCADE"));
    } catch (...) {
        // Cleaning up after a failure: the original error is the one reported.
    }
}

void Server::createFromTemplate(const QString& newName, const QString& templateName) {
    ensureMaster();
    if (!databaseExists(templateName))
        raise(err::Unreachable, QStringLiteral("The database '%1' does not exist.").arg(templateName),
              Source);
    if (address_.backend == Backend::Sqlite) {
        QLockFile lock(address_.folder + QStringLiteral("/.qo_create.lock"));
        if (!lock.tryLock(60000))
            raise(err::Timeout, QStringLiteral("Another database is being created on this server."), Source);
        // Checked under the lock, so two creations cannot both find the name free. It stays
        // outside the try block: a refused name must not reach dropDatabase, which would delete
        // the database already using it.
        checkNewName(newName);
        const QString path = address_.folder + QLatin1Char('/') + newName + QStringLiteral(".db");
        try {
            backupFile(dataFileOf(templateName), path);
            upgrade(newName);
        } catch (...) {
            dropDatabase(newName);
            throw;
        }
        return;
    }
    // Outside the try block, so that a failure here does not drop a schema this call may not have
    // made.
    createDatabase(newName);
    try {
        Connection target = open(newName);
        Transaction tx(target);
        // A transaction-level lock, held until the commit or rollback; hashtext turns the text
        // into the lock's numeric key.
        target.query(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qo_create_database'))"));
        // Needed only to list the template's tables. The rows are read through the target
        // connection, with the template's schema written before the table name.
        Connection source = open(templateName);
        const QString from = Dialect::quoted(templateName.toLower());
        const QStringList built = tablesOf(target);
        for (const QString& table : tablesOf(source)) {
            if (!built.contains(table, Qt::CaseInsensitive))
                continue; // objects come from the scripts alone; rows only into what they built
            if (table.compare(QLatin1String("versiune_schema"), Qt::CaseInsensitive) == 0 ||
                table.compare(QLatin1String("qo_columns"), Qt::CaseInsensitive) == 0)
                continue;
            // Columns are matched by position, so the table must have the same column order in
            // both schemas. A row that conflicts with one already in the target is skipped.
            target.execute(
                QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1 ON CONFLICT DO NOTHING").arg(table, from));
        }
        tx.commit();
    } catch (...) {
        dropDatabase(newName);
        throw;
    }
}

int Server::reindex(const QString& database) {
    ensureMaster();
    Connection db = open(database);
    Connection master = open(QLatin1String(MasterDatabase));
    // The report is emptied first, so it holds the tables of the latest run only, whichever
    // database that was for.
    master.execute(QStringLiteral("DELETE FROM fragreport"));
    const QStringList tables = tablesOf(db);
    for (const QString& table : tables) {
        if (db.dialect().isSqlite()) {
            db.execute(QStringLiteral("REINDEX ") + table);
            db.execute(QStringLiteral("ANALYZE ") + table);
        } else {
            db.execute(QStringLiteral("REINDEX TABLE ") + table);
            db.execute(QStringLiteral("ANALYZE ") + table);
        }
        // The table and database names are bound as values, but the current time is an SQL
        // expression of the master's dialect and has to be part of the text.
        master.execute(
            QStringLiteral("INSERT INTO fragreport (ObjectName, PrePost, DatabaseName, Data_Rulare) "
                           "VALUES (?, 'REINDEXED', ?, ") +
                master.dialect().nowText() + QLatin1Char(')'),
            {table, database});
    }
    return int(tables.size());
}

void Server::grantAccess(const QString& database, const QString& login) {
    ensureMaster();
    Connection master = open(QLatin1String(MasterDatabase));
    if (address_.backend == Backend::Sqlite) {
        master.execute(
            QStringLiteral(
                "INSERT INTO Utilizatori_Roluri (Baza_Date, Login_Name, Rol) VALUES (?, ?, 'public') "
                "ON CONFLICT DO NOTHING"),
            {database, login});
        return;
    }
    // The name is lowered to match the schema name, as in dropDatabase.
    master.query(QStringLiteral("SELECT master.qo_grant_access(?, ?)"), {database.toLower(), login});
}

} // namespace qo::server
