#pragma once

// What differs between the engines behind Server: where databases live, how one is made under the
// server's creation lock, and the stand-ins of logins and roles. One implementation per engine
// (server_sqlite.cpp, server_pg.cpp); Server (server.h) holds what they share.
#include "platform/db/connection.h"
#include "platform/db/descriptor.h"
#include "platform/db/server_address.h"
#include "server/server.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qo::server {

// A database to be made, and what it is made from.
struct NewDatabase {
    enum class From { Scripts, Image, Template };
    QString name;
    From from = From::Scripts;
    QString source; // the image file (Image) or the template database (Template)
    // A database of the name that is there but incomplete (no script recorded: what a creation stopped
    // before this one could be left) is replaced instead of refusing the name.
    bool replaceIncomplete = false;
    // What completes the creation besides the database (a company's Firme row); see Server.
    Completion complete;
};

class ServerEngine {
public:
    ServerEngine(platform::db::ConnectionDescriptor access, platform::db::ServerAddress address)
        : access_(std::move(access)), address_(std::move(address)) {}
    virtual ~ServerEngine() = default;

    virtual bool reachable() const = 0;
    // Makes the server's own database when missing and brings it to the current version; the work, if
    // any, is done under the creation lock.
    virtual void ensureMaster() const = 0;
    virtual QStringList databases() const = 0;
    virtual QString dataFileOf(const QString& name) const = 0;
    // Makes a database whose name has been checked: the creation lock is taken before anything exists
    // and held until the database is complete; a name taken meanwhile is refused (refuseTaken); a
    // failure leaves nothing behind and its own error is the one raised. Killed at any point, it leaves
    // the database whole or not at all under its name.
    virtual void create(const NewDatabase& request) const = 0;
    // Removes what a creation with a completion left when it was killed after its database was in place
    // and before the completion was done: only when that creation's process is gone and `unclaimed` says
    // nothing names the database. Returns whether it removed it.
    virtual bool removeInterrupted(const QString& name, const std::function<bool()>& unclaimed) const = 0;
    // Removes a database the server holds, with the logins' access to it, under the creation lock.
    virtual void drop(const QString& name) const = 0;

    // The tables of the connection's own database, plain names only.
    virtual QStringList tablesOf(platform::db::Connection& c) const = 0;
    virtual void reindexTable(platform::db::Connection& c, const QString& table) const = 0;

    virtual void createLogin(platform::db::Connection& master, const QString& login, const QString& password,
                             int hashIterations) const = 0;
    virtual void grantAccess(platform::db::Connection& master, const QString& database,
                             const QString& login) const = 0;
    virtual void addRoleMember(platform::db::Connection& master, const QString& database, bool owner,
                               const QString& login) const = 0;

    // Whether a database the server holds records no script: made by a creation that was stopped before
    // this program built databases under a temporary name, or one that is not this program's at all.
    bool isIncomplete(const QString& name) const;
    // Opens a database of the server with the server's account ("" on PostgreSQL: no schema).
    platform::db::Connection open(const QString& database, bool readOnly = false) const;

protected:
    // Raises "Database '<name>' already exists." when the name is the server's own database or one of
    // `existing` (ignoring case).
    static void refuseTaken(const QString& name, const QStringList& existing);
    // The highest script number of the kind of database the name gives.
    int currentVersion(const QString& name) const;

    platform::db::ConnectionDescriptor access_;
    platform::db::ServerAddress address_;
};

std::shared_ptr<const ServerEngine> makeSqliteEngine(platform::db::ConnectionDescriptor access,
                                                     platform::db::ServerAddress address);
std::shared_ptr<const ServerEngine> makePgEngine(platform::db::ConnectionDescriptor access,
                                                 platform::db::ServerAddress address);

} // namespace qo::server
