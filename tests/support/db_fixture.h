#pragma once

#include "fixture.h"

#include "platform/db/connection.h"
#include "server/server.h"

#include <QStringList>

namespace qo::test {

// A fresh database server for each test: the fixture's SQLite server folder, or, when
// QUORENDO_TEST_PG names a PostgreSQL socket folder and port ("/abs/socketdir:PORT"), a new
// PostgreSQL database of that server, dropped with the roles the test made.
class DbFixture : public Fixture {
protected:
    static constexpr const char* Company = "Firma_Test";

    void SetUp() override;
    void TearDown() override;

    bool onPostgres() const { return !pgDatabase_.isEmpty(); }
    // The server name the program would be given for this server.
    QString serverName() const;
    // PostgreSQL: the same server over TCP on 127.0.0.1 ("" on SQLite).
    QString tcpServerName() const;
    // The operating-system account on this server.
    platform::db::ConnectionDescriptor access(const QString& database = {}) const;
    server::Server server() const;
    // The common database and the company database Firma_Test, built from the scripts.
    void createDatabases();
    platform::db::Connection open(const QString& database, bool readOnly = false) const;
    // Runs a script of test tables written as the schema scripts are (portable types such as CODE(n)
    // and FLAG, views with their "@view" block) and catalogues their columns the same way, in one
    // transaction.
    static void createTables(platform::db::Connection& connection, const QString& portableScript);
    // createDatabases(), then a connection to the company database holding the script's test tables.
    platform::db::Connection companyWithTables(const QString& portableScript);
    // A login or role name unique to this test (PostgreSQL roles are shared by the whole server);
    // dropped at the end of the test.
    QString uniqueLogin(const QString& stem);

private:
    platform::db::Connection admin() const;

    QString pgServer_;   // "/socketdir:port"
    QString pgDatabase_; // this test's database
    QStringList roles_;
};

} // namespace qo::test
