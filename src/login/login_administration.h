#pragma once

#include "platform/db/descriptor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qo::platform::db {
class Connection;
}
namespace qo::server {
class NewLogin;
}

// What the logins window does that needs no window: the administrator's connections, the company list
// and the making of a login with full or read-only rights in every database.
namespace qo::login {

// The administrator's account as the window's boxes give it at a given moment.
struct AdminAccount {
    bool osAccount = false;
    QString user;
    QString password;
};

// The roles a new login is made a member of in every database.
inline constexpr const char* FullRightsRole = "db_owner";
inline constexpr const char* ReadOnlyRole = "db_DoarCitire";

// On the embedded server (a SQLite folder), the sentence that names its administrator: the
// operating-system account that owns the folder, the one account that may make logins there. "" for a
// PostgreSQL server, whose administrator is one of its own roles.
QString embeddedAdministratorNote(const QString& serverName);

// The connections the logins window holds while it is loaded, and the steps it runs on them.
class LoginAdministration {
public:
    LoginAdministration();
    ~LoginAdministration();
    LoginAdministration(const LoginAdministration&) = delete;
    LoginAdministration& operator=(const LoginAdministration&) = delete;

    // The connect step: (re)opens the server's own database and the common database of the named server
    // with the account, then reads the databases of the companies listed in Firme, in the order the server
    // gives them. The failing step's error is raised; what opened before it stays open.
    void connect(const QString& serverName, const AdminAccount& account);
    // The company databases as the last successful connect read them.
    const QStringList& companyDatabases() const { return companies_; }

    // The create step: the login, then in the common database and in every listed company database in
    // turn the access and the membership of the role (db_owner for full rights, else db_DoarCitire with
    // the read-only procedures around it). Each company database is opened with the account `accountNow`
    // gives at that moment. All or nothing: the first failure is raised and leaves no login behind.
    void createLogin(const QString& login, const QString& password, bool fullRights,
                     const std::function<AdminAccount()>& accountNow);

    // Releases the company list and the connections.
    void close();

    // Iterations of the password hash for logins made on a SQLite server (0: the server's default).
    void setHashIterations(int iterations) { hashIterations_ = iterations; }

private:
    platform::db::ConnectionDescriptor descriptor(const QString& database, const AdminAccount& account) const;
    // The steps every database takes, on a connection to it, for the login being made.
    void grantDatabase(platform::db::Connection& connection, server::NewLogin& made, const QString& database,
                       bool fullRights) const;

    QString serverName_;
    AdminAccount account_; // the account of the last connect
    std::unique_ptr<platform::db::Connection> master_;
    std::unique_ptr<platform::db::Connection> common_;
    QStringList companies_;
    int hashIterations_ = 0;
};

} // namespace qo::login
