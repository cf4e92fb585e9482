#include "login/login_administration.h"

#include "login/server_setup.h"
#include "platform/core/error.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "server/server.h"

namespace qo::login {

using platform::db::Command;
using platform::db::CommandKind;
using platform::db::Connection;
using platform::db::ConnectionDescriptor;

namespace {

void runProcedure(Connection& connection, const char* name) {
    Command command(connection, QLatin1String(name), CommandKind::StoredProcedure);
    command.execute();
}

void closeConnection(std::unique_ptr<Connection>& connection) {
    if (connection && connection->isOpen())
        connection->close();
}

} // namespace

LoginAdministration::LoginAdministration() = default;

LoginAdministration::~LoginAdministration() = default;

ConnectionDescriptor LoginAdministration::descriptor(const QString& database,
                                                     const AdminAccount& account) const {
    return serverDescriptor(serverName_, database, account.osAccount, account.user, account.password);
}

void LoginAdministration::connect(const QString& serverName, const AdminAccount& account) {
    companies_.clear();
    serverName_ = serverName;
    closeConnection(master_);
    master_ = std::make_unique<Connection>(
        openMaster(descriptor(QLatin1String(platform::db::MasterDatabase), account)));

    closeConnection(common_);
    common_ = std::make_unique<Connection>();
    common_->open(descriptor(QLatin1String(platform::db::CommonDatabase), account));

    auto list = common_->query(QStringLiteral("SELECT Nume_Firma, DataBaseName FROM Firme"));
    QStringList databases;
    for (list->moveFirst(); !list->eof(); list->moveNext())
        databases.append(list->value(1).toString());
    companies_ = databases;
    account_ = account;
}

void LoginAdministration::createLogin(const QString& login, const QString& password, bool fullRights,
                                      const std::function<AdminAccount()>& accountNow) {
    if (!master_ || !common_ || !common_->isOpen())
        throw Error::standard(err::ObjectClosed, QStringLiteral("Frm_Users"));

    server::Server server(descriptor(QString(), account_));
    if (hashIterations_ > 0)
        server.setHashIterations(hashIterations_);
    server.createLogin(login, password);

    grantDatabase(*common_, descriptor(QLatin1String(platform::db::CommonDatabase), account_),
                  QLatin1String(platform::db::CommonDatabase), login, fullRights);

    // One company connection, reused for each database in turn.
    Connection company;
    for (const QString& database : companies_) {
        if (company.isOpen())
            company.close();
        const ConnectionDescriptor access = descriptor(database, accountNow ? accountNow() : account_);
        company.open(access);
        grantDatabase(company, access, database, login, fullRights);
    }
}

void LoginAdministration::grantDatabase(Connection& connection, const ConnectionDescriptor& access,
                                        const QString& database, const QString& login,
                                        bool fullRights) const {
    if (!fullRights)
        runProcedure(connection, "Grant_Creare_Role_DoarCitire");
    ConnectionDescriptor serverAccess = access;
    serverAccess.database.clear();
    server::Server server(serverAccess);
    server.grantAccess(database, login);
    server.addRoleMember(database, QLatin1String(fullRights ? FullRightsRole : ReadOnlyRole), login);
    if (!fullRights) {
        runProcedure(connection, "Grant_ReadOnly_DoarCitire_SP");
        runProcedure(connection, "Grant_ReadOnly_DoarCitire_Table");
    }
}

void LoginAdministration::close() {
    companies_.clear();
    closeConnection(common_);
    closeConnection(master_);
    common_.reset();
    master_.reset();
}

} // namespace qo::login
