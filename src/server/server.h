#pragma once

#include "platform/db/connection.h"
#include "platform/db/descriptor.h"
#include "platform/db/server_address.h"
#include "platform/db/transaction.h"
#include "server/schema_runner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qo::server {

// The template every company database is copied from.
inline constexpr const char* TemplateDatabase = "QO_Etalon";

class ServerEngine;
class NewLogin;

// What completes a creation besides its database (a company's Firme row), done as its last step: on
// PostgreSQL inside the creating transaction, `creating` being its connection (the new database's schema
// first on the search path, the common database's after it); on SQLite once the new file is in place,
// `creating` null. `dataFile` is what dataFileOf gives for the new database. A failure removes the
// database again and is the error raised.
using Completion = std::function<void(platform::db::Connection* creating, const QString& dataFile)>;

// The server as a whole: the stand-in of its system database and system procedures. SQLite: the
// server folder, one <Name>.db per database and master.db; PostgreSQL: one schema per database in
// the server's database, and the schema master. What differs between the two is a ServerEngine
// (server_engine.h); this class holds what they share.
class Server {
public:
    // `access` gives the server name and the account (its database is not used).
    explicit Server(platform::db::ConnectionDescriptor access);

    const platform::db::ServerAddress& address() const { return address_; }
    platform::db::Backend backend() const { return address_.backend; }

    // SQLite: the folder exists and can be read. PostgreSQL: the server answers.
    bool reachable() const;

    // First contact: creates master.db (SQLite) or the schema master (PostgreSQL) with its scripts
    // when missing, and brings it to the current version. 0x80004005 when the server cannot be
    // reached or the account may not create it.
    void ensureMaster();

    // Databases of the server (SQLite: the *.db files; master not included), names as created.
    QStringList databases();
    bool databaseExists(const QString& name); // ignoring case
    // The file (SQLite) or schema (PostgreSQL) holding a database; "" when there is none.
    QString dataFileOf(const QString& name);

    // Opens a database of the server with this server's account.
    platform::db::Connection open(const QString& database, bool readOnly = false) const;

    // Every creation below is all or nothing and takes its turn: one lock per server, taken before
    // anything exists, serialises them across processes (SQLite: a lock file in the server folder;
    // PostgreSQL: an advisory lock held by the creating transaction). A name already taken is refused
    // with "Database '<name>' already exists."; a failure leaves nothing behind and is the error raised.

    // Killed at any point (a power cut), a creation leaves the database whole or not at all: SQLite
    // builds the file under a temporary name beside its own (<Name>.db.qo-new, never listed) and renames
    // it into place when complete; PostgreSQL makes it in one transaction.

    // A new database from a shipped image: SQLite copies the file in as <Name>.db (never over an
    // existing file); PostgreSQL builds the schema from the scripts and copies the image's rows. With
    // `replaceIncomplete`, a database of the name that records no script (see isComplete) is replaced.
    void attach(const QString& name, const QString& imagePath, bool replaceIncomplete = false);
    // Whether a database the server holds records its scripts (Versiune_Schema is not empty).
    bool isComplete(const QString& name);
    // A new, empty database of the kind its name gives, built from the scripts.
    void createDatabase(const QString& name);
    // Applies the scripts newer than the database's version; returns the version.
    int upgrade(const QString& name);

    // A copy of a template database under a new name (SQLite: an online backup of the template file;
    // PostgreSQL: a schema from the scripts, then the template's rows). The logins the template lets in
    // get the same access and role in the copy, as a copy of the template's file would have kept them.
    // `complete` is the creation's last step (see Completion).
    void createFromTemplate(const QString& newName, const QString& templateName,
                            const Completion& complete = {});
    // SQLite: a creation with a completion that was killed after its file was put in place and before
    // its completion was done leaves the file with a marker beside it (<Name>.db.qo-pending) whose
    // process is gone; this removes such a file when `unclaimed` (asked under the creation lock) says
    // nothing names the database, and returns whether it did. Any other database is left alone. On
    // PostgreSQL a creation is one transaction and leaves nothing: always false.
    bool removeInterruptedCreation(const QString& name, const std::function<bool()>& unclaimed);

    // Removes a database and every login's access to it (SQLite: its file and its rows of master.db;
    // PostgreSQL: its schema), under the creation lock. The server's own database, the common database
    // and the template are refused, and so is a name the server does not hold.
    void drop(const QString& name);

    // Rebuilds the indexes of a database and refreshes its statistics, writing one 'REINDEXED' row per
    // table to fragreport (emptied first). Returns the number of tables.
    int reindex(const QString& database);

    // A new login (SQLite: a row with a salted hash in master.db; PostgreSQL: a login role).
    // Refused when it exists.
    void createLogin(const QString& login, const QString& password);
    // Lets a login use a database (SQLite: a 'public' row; PostgreSQL: USAGE on its schema).
    void grantAccess(const QString& database, const QString& login);
    // Gives a login a role in a database: "db_owner" or "db_DoarCitire" (read-only).
    void addRoleMember(const QString& database, const QString& role, const QString& login);
    // Iterations of the password hash for new SQLite logins.
    void setHashIterations(int iterations) { hashIterations_ = iterations; }

    // A login made together with its rights (NewLogin): refused, as createLogin is, when it exists.
    std::unique_ptr<NewLogin> beginLogin(const QString& login, const QString& password);

private:
    void checkName(const QString& name) const;

    platform::db::ConnectionDescriptor access_;
    platform::db::ServerAddress address_;
    std::shared_ptr<const ServerEngine> engine_;
    int hashIterations_ = 0;
};

// A login being made with its access and roles, all in one transaction on the server's own database,
// opened once with the server's account: commit() makes the login with every right given through it,
// and a NewLogin destroyed before its commit leaves nothing of it on the server. Nothing here opens the
// server again, so a login made while no login existed (SQLite lets any name in then) keeps its rights.
class NewLogin {
public:
    ~NewLogin();
    NewLogin(const NewLogin&) = delete;
    NewLogin& operator=(const NewLogin&) = delete;

    const QString& name() const { return login_; }
    void grantAccess(const QString& database);
    // "db_owner" or "db_DoarCitire".
    void addRoleMember(const QString& database, const QString& role);
    void commit();

private:
    friend class Server;
    NewLogin(std::shared_ptr<const ServerEngine> engine, platform::db::Connection master, QString login);

    std::shared_ptr<const ServerEngine> engine_;
    platform::db::Connection master_;
    std::unique_ptr<platform::db::Transaction> transaction_;
    QString login_;
};

} // namespace qo::server
