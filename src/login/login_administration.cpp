/*
 * Holds an administrator's two connections to a server, its master and its common database, and
 * uses them to make logins. Connecting fills the list of company databases, and making a login
 * walks that list, so a connect has to come first. The new login stays uncommitted while rights
 * are granted in the common database and then in each company database. Closing drops the
 * connections and the list, after which a connect is needed again.
 */
#include "login/login_administration.h"

#include "login/server_setup.h"
#include "platform/core/error.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "server/server.h"

#include <QDir>
#include <QFileInfo>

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

// Accepts an empty pointer or a connection that is already closed, so it can run before the first
// connect. The pointer itself is kept; callers replace or reset it.
void closeConnection(std::unique_ptr<Connection>& connection) {
    if (connection && connection->isOpen())
        connection->close();
}

} // namespace

QString embeddedAdministratorNote(const QString& serverName) {
    const platform::db::ServerAddress address = platform::db::resolveServerName(serverName);
    if (address.backend != platform::db::Backend::Sqlite)
        return {};
    const QString folder = platform::db::readableServerName(QDir::toNativeSeparators(address.folder));
    const QString owner = QFileInfo(address.folder).owner();
    QString note = QStringLiteral("Administratorul serverului local este contul sistemului de operare care "
                                  "detine directorul bazelor de date (%1)")
                       .arg(folder);
    // Qt returns an empty owner where the system cannot tell; the note then names the folder
    // alone.
    if (!owner.isEmpty())
        note += QStringLiteral(": \"%1\"").arg(owner);
    return note + QStringLiteral(". Conectati-va cu el bifand \"Use Windows NT Security\".");
}

LoginAdministration::LoginAdministration() = default;

// Defined here because the header only forward-declares Connection, and destroying the unique_ptr
// members needs the complete type.
LoginAdministration::~LoginAdministration() = default;

ConnectionDescriptor LoginAdministration::descriptor(const QString& database,
                                                     const AdminAccount& account) const {
    return serverDescriptor(serverName_, database, account.osAccount, account.user, account.password);
}

void LoginAdministration::connect(const QString& serverName, const AdminAccount& account) {
    // Emptied before any step that can fail, so a failed connect does not leave the companies of
    // the previous server listed.
    companies_.clear();
    serverName_ = serverName;
    closeConnection(master_);
    master_ = std::make_unique<Connection>(
        openMaster(descriptor(QLatin1String(platform::db::MasterDatabase), account)));

    closeConnection(common_);
    // Stored before it is opened: if opening fails, the pointer is set but the connection is
    // closed, which is why createLogin tests isOpen as well as the pointer.
    common_ = std::make_unique<Connection>();
    common_->open(descriptor(QLatin1String(platform::db::CommonDatabase), account));

    auto list = common_->query(QStringLiteral("SELECT Nume_Firma, DataBaseName FROM Firme"));
    QStringList databases;
    // Column 1 is the second one selected, DataBaseName.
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
    // Zero or a negative number leaves the server's own setting in force.
    if (hashIterations_ > 0)
        server.setHashIterations(hashIterations_);
    // The login and every access and role it is given are one piece of work: a step that fails leaves
    // no login behind, with or without rights.
    const std::unique_ptr<server::NewLogin> made = server.beginLogin(login, password);

    grantDatabase(*common_, *made, QLatin1String(platform::db::CommonDatabase), fullRights);

    // One company connection, reused for each database in turn.
    Connection company;
    for (const QString& database : companies_) {
        if (company.isOpen())
            company.close();
        // The account is asked for again before each database, so what the boxes hold at that
        // moment counts. Without a callback the account of the last connect is used.
        company.open(descriptor(database, accountNow ? accountNow() : account_));
        grantDatabase(company, *made, database, fullRights);
    }
    made->commit();
}

void LoginAdministration::grantDatabase(Connection& connection, server::NewLogin& made,
                                        const QString& database, bool fullRights) const {
    // For read-only rights, one procedure runs before the role is used and two more after the
    // membership is given. Full rights need none of them.
    if (!fullRights)
        runProcedure(connection, "Grant_Creare_Role_DoarCitire");
    made.grantAccess(database);
    made.addRoleMember(database, QLatin1String(fullRights ? FullRightsRole : ReadOnlyRole));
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
