// Removing a database: only one the server holds and not one of its own, with the logins' access to it,
// so that the name can be made again from scratch.
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

using ServerDrop = qo::test::DbFixture;

TEST_F(ServerDrop, RefusesTheServersOwnDatabasesAndUnknownNames) {
    createDatabases();
    server::Server s = server();
    s.createDatabase(QLatin1String(server::TemplateDatabase));
    for (const char* name : {MasterDatabase, CommonDatabase, server::TemplateDatabase, "Nu_Exista"})
        EXPECT_NE(test::errorOf([&] { s.drop(QLatin1String(name)); }), 0) << name;
    EXPECT_EQ(s.databases().size(), 3);
}

TEST_F(ServerDrop, RemovesTheDatabaseAndTheLoginsAccessToIt) {
    createDatabases();
    server::Server s = server();
    const QString login = uniqueLogin(QStringLiteral("cititor"));
    s.createLogin(login, QStringLiteral("Parola1"));
    s.addRoleMember(QLatin1String(CommonDatabase), QStringLiteral("db_DoarCitire"), login);
    s.addRoleMember(QLatin1String(Company), QStringLiteral("db_DoarCitire"), login);
    open(QLatin1String(Company)).execute(QStringLiteral("INSERT INTO MA (Cod_MA_PF) VALUES ('A1')"));

    s.drop(QStringLiteral("firma_test")); // names ignore case
    EXPECT_FALSE(s.databaseExists(QLatin1String(Company)));
    if (!onPostgres()) {
        EXPECT_EQ(open(QLatin1String(MasterDatabase))
                      .query(QStringLiteral("SELECT * FROM Utilizatori_Roluri WHERE Baza_Date = ?"),
                             {QLatin1String(Company)})
                      ->recordCount(),
                  0);
    }

    // Made again, it is empty and the login is not let in.
    s.createDatabase(QLatin1String(Company));
    EXPECT_EQ(open(QLatin1String(Company)).query(QStringLiteral("SELECT * FROM MA"))->recordCount(), 0);
    EXPECT_NE(test::errorOf([&] {
                  Connection c;
                  c.open(ConnectionDescriptor::login(serverName(), QLatin1String(Company), login,
                                                     QStringLiteral("Parola1")));
                  c.query(QStringLiteral("SELECT * FROM MA"));
              }),
              0);
}

} // namespace
