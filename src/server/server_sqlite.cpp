// The SQLite server: a folder holding <Name>.db for each database and master.db, logins and roles as
// rows of master.db. Databases are made under a lock file in the folder, each built under a temporary
// name beside its own and renamed into place when whole, so that a killed creation never leaves a
// database part-made under its name.
#include "platform/core/crash_point.h"
#include "platform/core/paths.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_file.h"
#include "platform/db/sqlite_logins.h"
#include "platform/db/transaction.h"
#include "server/schema_runner.h"
#include "server/server_engine.h"

#include <QFile>
#include <QFileInfo>

namespace qo::server {

using namespace platform::db;

namespace {

// How long a creation waits for another one on the same folder.
constexpr int LockWaitMs = 60000;
// A database is built as <Name>.db.qo-new (never listed: not "*.db") and renamed into place when whole.
constexpr const char* BuildingSuffix = ".qo-new";
// Beside a database put in place whose creation's completion is not done yet.
constexpr const char* PendingSuffix = ".qo-pending";

// Keeps all its state in the folder: the database files, the lock, and the marker of a creation
// whose completion is pending. Whatever changes the set of databases takes the folder lock first
// and looks files up only while holding it. create builds and upgrades a temporary file, writes
// the marker if there is a completion, renames the file, and then copies roles and runs the
// completion. removeInterrupted uses the marker to clear up after a killed process, and shares
// discard with drop and with create's own failure path. Login and role methods write rows through
// the master connection the caller passes.
class SqliteServer final : public ServerEngine {
public:
    using ServerEngine::ServerEngine;

    // Looks at the folder only; no database is opened, so a folder still without master.db counts
    // as reachable.
    bool reachable() const override {
        const QFileInfo info(address_.folder);
        return info.isDir() && info.isReadable();
    }

    // The first check runs without the lock, so the usual case of a current master never waits for
    // a creation in progress.
    void ensureMaster() const override {
        if (masterIsCurrent())
            return;
        sqlitefile::FolderLock lock(address_.folder);
        lock.lock(LockWaitMs);
        // Looked up again under the lock, because another process may have made the file since the
        // first check.
        const QString existing = dataFileOf(QLatin1String(MasterDatabase));
        const QString path = existing.isEmpty() ? fileOf(QStringLiteral("master")) : existing;
        if (existing.isEmpty())
            sqlitefile::createNew(path);
        try {
            Connection c = open(QLatin1String(MasterDatabase));
            applySchema(c, SchemaKind::Master);
        } catch (...) {
            // Only a file made by this call is removed; a master that was there before stays even
            // if its upgrade fails.
            if (existing.isEmpty())
                sqlitefile::remove(path);
            throw;
        }
    }

    // The server's own database is left out, and the names keep the spelling of their files:
    // "Demo.db" gives "Demo". A marker such as "Demo.db.qo-pending" does not match the pattern.
    QStringList databases() const override {
        QStringList names;
        for (const QString& file : platform::paths::listFolder(address_.folder, {QStringLiteral("*.db")}))
            if (file.compare(QLatin1String("master.db"), Qt::CaseInsensitive) != 0)
                names.append(file.chopped(3));
        return names;
    }

    // Finds the file whatever the case of the name. Callers take an empty result to mean that
    // there is no such database.
    QString dataFileOf(const QString& name) const override {
        const bool master = name.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0;
        return platform::paths::resolveNoCase(address_.folder, (master ? QStringLiteral("master") : name) +
                                                                   QStringLiteral(".db"));
    }

    void create(const NewDatabase& request) const override {
        sqlitefile::FolderLock lock(address_.folder);
        lock.lock(LockWaitMs);
        const QString existing = dataFileOf(request.name);
        // The name may be reused only if the caller allows it, a file is there and that file
        // records no script. Otherwise refuseTaken decides.
        const bool replacing = request.replaceIncomplete && !existing.isEmpty() && isIncomplete(request.name);
        if (!replacing)
            refuseTaken(request.name, databases());
        // A replacement keeps the spelling of the file found: a request for "demo" over an
        // incomplete "Demo.db" writes to "Demo.db" again.
        const QString path = replacing ? existing : fileOf(request.name);
        const QString building = path + QLatin1String(BuildingSuffix);
        // The lock says no creation runs: a file under the temporary name is one a killed run left.
        sqlitefile::remove(building);
        // The three sources differ only in what the new file starts with; applySchema then runs on
        // it in each case.
        switch (request.from) {
        case NewDatabase::From::Scripts:
            sqlitefile::createNew(building);
            break;
        case NewDatabase::From::Image:
            sqlitefile::createNew(building, request.source);
            break;
        case NewDatabase::From::Template:
            sqlitefile::createNew(building, dataFileOf(request.source));
            break;
        }
        const QString pending = path + QLatin1String(PendingSuffix);
        bool inPlace = false;
        try {
            platform::crashPoint("schema", request.name);
            {
                // The connection carries the final database name but opens the temporary file. It
                // lives only in this block, so the file is closed before it is renamed.
                ConnectionDescriptor d = access_;
                d.database = request.name;
                d.file = building;
                Connection c;
                c.open(d);
                applySchema(c, kindOfDatabase(request.name));
            }
            // Until its completion is done, the database in place is marked as this creation's.
            if (request.complete)
                writeMarker(pending);
            // The marker is written before this step, so a database with a pending completion is
            // never in place without one, even if the process is killed in between.
            sqlitefile::moveIntoPlace(building, path);
            // From here on a failure has to remove the database itself and its role rows, no
            // longer the temporary file.
            inPlace = true;
            // Logins and roles are rows of master.db, not part of the copied file, so the
            // template's rows are repeated under the new name.
            if (request.from == NewDatabase::From::Template)
                open(QLatin1String(MasterDatabase))
                    .execute(QStringLiteral("INSERT INTO Utilizatori_Roluri (Baza_Date, Login_Name, Rol) "
                                            "SELECT ?, Login_Name, Rol FROM Utilizatori_Roluri "
                                            "WHERE Baza_Date = ? ON CONFLICT DO NOTHING"),
                             {request.name, request.source});
            if (request.complete) {
                platform::crashPoint("row", request.name);
                // There is no open transaction to join here, so the completion gets a null
                // connection and the file's path. The PostgreSQL engine passes its connection and
                // the schema name.
                request.complete(nullptr, path);
            }
        } catch (...) {
            // Before the rename only the temporary file is removed, so an incomplete database that
            // was to be replaced is still there after a failure.
            if (inPlace)
                discard(request.name, path);
            else
                sqlitefile::remove(building);
            QFile::remove(pending);
            throw;
        }
        // Removed only after the completion has returned, and while the lock is still held;
        // removeInterrupted relies on both.
        QFile::remove(pending);
    }

    // Returns false when the database is missing, has no marker, or is named by something
    // according to `unclaimed`. The callback runs while the folder lock is held.
    bool removeInterrupted(const QString& name, const std::function<bool()>& unclaimed) const override {
        sqlitefile::FolderLock lock(address_.folder);
        lock.lock(LockWaitMs);
        const QString path = dataFileOf(name);
        if (path.isEmpty())
            return false;
        // A creation holds the lock until its marker is gone: a marker found under the lock is one whose
        // process was killed.
        const QString pending = path + QLatin1String(PendingSuffix);
        if (!QFileInfo::exists(pending))
            return false;
        if (!unclaimed()) {
            QFile::remove(pending); // the completion was done; only the marker's removal was not
            return false;
        }
        // The marker goes last: if discard throws, it stays and a later call can try again.
        discard(name, path);
        QFile::remove(pending);
        return true;
    }

    void drop(const QString& name) const override {
        sqlitefile::FolderLock lock(address_.folder);
        lock.lock(LockWaitMs);
        discard(name, dataFileOf(name));
    }

    QStringList tablesOf(Connection& c) const override {
        QStringList names;
        auto rs = c.query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name "
                                         "NOT LIKE 'sqlite%' ORDER BY rootpage"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            if (Dialect::isPlainName(rs->value(0).toString())) // anything else is skipped
                names.append(rs->value(0).toString());
        return names;
    }

    // The name goes into the SQL text because an identifier cannot be bound, so it must be a plain
    // one, as tablesOf returns. ANALYZE then refreshes the statistics the query planner uses.
    void reindexTable(Connection& c, const QString& table) const override {
        c.execute(QStringLiteral("REINDEX ") + table);
        c.execute(QStringLiteral("ANALYZE ") + table);
    }

    void createLogin(Connection& master, const QString& login, const QString& password,
                     int hashIterations) const override {
        // Asked beforehand so that a taken name gives a readable message.
        if (master.query(QStringLiteral("SELECT 1 FROM Utilizatori_Server WHERE Login_Name = ?"), {login})
                ->recordCount() > 0)
            raise(err::EngineError, QStringLiteral("The login '%1' already exists.").arg(login),
                  QStringLiteral("Master"));
        // Zero or less leaves the iteration count to hashPassword. The count used is stored with
        // the hash and salt, since a later password check needs the same one.
        const PasswordHash h =
            hashIterations > 0 ? hashPassword(password, hashIterations) : hashPassword(password);
        master.execute(
            QStringLiteral(
                "INSERT INTO Utilizatori_Server (Login_Name, Parola_Hash, Sare, Iteratii, Creat_La) "
                "VALUES (?, ?, ?, ?, ") +
                master.dialect().nowText() + QLatin1Char(')'),
            {login, h.hashHex, h.saltHex, h.iterations});
    }

    void grantAccess(Connection& master, const QString& database, const QString& login) const override {
        addRole(master, database, login, QStringLiteral("public"));
    }

    // The owner flag chooses between two role names. The row is added to those the login has; an
    // existing one is not changed.
    void addRoleMember(Connection& master, const QString& database, bool owner,
                       const QString& login) const override {
        addRole(master, database, login,
                owner ? QStringLiteral("db_owner") : QStringLiteral("db_DoarCitire"));
    }

private:
    // Removes a database and every login's rows for it; under the creation lock.
    void discard(const QString& name, const QString& path) const {
        // The rows are deleted in a transaction that commits only once the file is gone. If the
        // file cannot be removed, the error leaves before the commit, so the database does not
        // stay behind without its logins' rows.
        Connection master = open(QLatin1String(MasterDatabase));
        Transaction tx(master);
        master.execute(QStringLiteral("DELETE FROM Utilizatori_Roluri WHERE Baza_Date = ?"), {name});
        sqlitefile::remove(path);
        if (QFileInfo::exists(path))
            raise(err::EngineError, QStringLiteral("The file '%1' cannot be removed.").arg(path),
                  QStringLiteral("Master"));
        tx.commit();
    }

    // Only the marker's existence matters, so it stays empty; truncating accepts one left by an
    // earlier run.
    static void writeMarker(const QString& path) {
        QFile marker(path);
        if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            raise(err::EngineError,
                  QStringLiteral("The file '%1' cannot be made: %2").arg(path, marker.errorString()),
                  QStringLiteral("Master"));
    }

    // Uses the given spelling and does not look for an existing file; dataFileOf does that.
    QString fileOf(const QString& name) const {
        return address_.folder + QLatin1Char('/') + name + QStringLiteral(".db");
    }

    // The file is looked for before anything is opened. A version higher than this program's
    // counts as current, so recorded version 12 against a known 10 is left alone.
    bool masterIsCurrent() const {
        if (dataFileOf(QLatin1String(MasterDatabase)).isEmpty())
            return false;
        Connection c = open(QLatin1String(MasterDatabase));
        return schemaVersion(c) >= currentVersion(QLatin1String(MasterDatabase));
    }

    static void addRole(Connection& master, const QString& database, const QString& login,
                        const QString& role) {
        master.execute(
            QStringLiteral("INSERT INTO Utilizatori_Roluri (Baza_Date, Login_Name, Rol) VALUES (?, ?, ?) "
                           "ON CONFLICT DO NOTHING"),
            {database, login, role});
    }
};

} // namespace

// The class is local to this file, so callers get it only through the ServerEngine interface. The
// object is shared as const, which the const methods allow.
std::shared_ptr<const ServerEngine> makeSqliteEngine(ConnectionDescriptor access, ServerAddress address) {
    return std::make_shared<SqliteServer>(std::move(access), std::move(address));
}

} // namespace qo::server
