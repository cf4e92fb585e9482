// Opening connections: server names, failures by situation, logins and read-only access.
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/server_address.h"
#include "support/error_of.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

using qo::test::errorOf;

namespace {

// Needs no database: these tests resolve names and open no connection.
class ServerNameTest : public qo::test::Fixture {};

TEST_F(ServerNameTest, NamesLeadToTheirBackend) {
    QTemporaryDir dir;
    const QString socketDir = dir.path() + QStringLiteral("/sock");
    const QString defaultDir = dir.path() + QStringLiteral("/pg");
    QDir().mkpath(socketDir);
    QDir().mkpath(defaultDir);
    // An empty file named as PostgreSQL names its socket for port 5433. No server stands behind
    // it, so the name is resolved from what is in the folder. The temporary QFile closes at once,
    // but the file stays until the folder is removed.
    QFile(socketDir + QStringLiteral("/.s.PGSQL.5433")).open(QIODevice::WriteOnly);
    QFile(defaultDir + QStringLiteral("/.s.PGSQL.5432")).open(QIODevice::WriteOnly);
    // Blank, "." and "(LOCAL)" all lead to this folder. It is cleaned first so that the texts
    // compare equal.
    const QString local = QDir::cleanPath(serverFolder());

    struct Case {
        QString name;
        Backend backend;
        QString folderOrHost;
        int port;
        QString database;
        bool socket;
    };
    // A missing port reads as 5432 and a missing database as "quorendo". With the default folder,
    // ".../pg/contab" splits into the host ".../pg" and the database "contab", because the socket
    // file lies in the parent, while ".../date" has no socket or port and is taken as an SQLite
    // folder.
    const Case cases[] = {
        {QString(), Backend::Sqlite, local, 0, {}, false},
        {QStringLiteral("."), Backend::Sqlite, local, 0, {}, false},
        {QStringLiteral("(LOCAL)"), Backend::Sqlite, local, 0, {}, false},
        {dir.path() + QStringLiteral("/date"),
         Backend::Sqlite,
         dir.path() + QStringLiteral("/date"),
         0,
         {},
         false},
        {socketDir + QStringLiteral(":5433"), Backend::Postgres, socketDir, 5433, QStringLiteral("quorendo"),
         true},
        {socketDir + QStringLiteral(":5433/firma"), Backend::Postgres, socketDir, 5433,
         QStringLiteral("firma"), true},
        // A socket folder and a port where no server listens yet: still a PostgreSQL server, whose own
        // reason is reported when it cannot be reached, never a "server folder".
        {socketDir + QStringLiteral(":5434"), Backend::Postgres, socketDir, 5434, QStringLiteral("quorendo"),
         true},
        {defaultDir, Backend::Postgres, defaultDir, 5432, QStringLiteral("quorendo"), true},
        {defaultDir + QStringLiteral("/contab"), Backend::Postgres, defaultDir, 5432,
         QStringLiteral("contab"), true},
        {QStringLiteral("srv-db"), Backend::Postgres, QStringLiteral("srv-db"), 5432,
         QStringLiteral("quorendo"), false},
        {QStringLiteral("10.0.0.5:6000/firme"), Backend::Postgres, QStringLiteral("10.0.0.5"), 6000,
         QStringLiteral("firme"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ServerAddress a = resolveServerName(c.name);
        EXPECT_EQ(a.backend, c.backend);
        // An SQLite address is judged by its folder alone; the port, database and socket columns
        // matter for PostgreSQL.
        if (c.backend == Backend::Sqlite) {
            EXPECT_EQ(a.folder, c.folderOrHost);
        } else {
            EXPECT_EQ(a.host, c.folderOrHost);
            EXPECT_EQ(a.port, c.port);
            EXPECT_EQ(a.database, c.database);
            EXPECT_EQ(a.socket, c.socket);
        }
    }
}

TEST(ConnectionDescriptorTest, DescribeNeverShowsThePassword) {
    const auto d = ConnectionDescriptor::login(QStringLiteral("srv"), QStringLiteral("Firma"),
                                               QStringLiteral("ion"), QStringLiteral("Parola#Secreta9"));
    const QString text = d.describe();
    EXPECT_FALSE(text.contains(QStringLiteral("Parola#Secreta9")));
    EXPECT_TRUE(text.contains(QStringLiteral("ion")));
    // The mask must be there as well, so a description that simply left the password out would not
    // pass.
    EXPECT_TRUE(text.contains(QStringLiteral("****")));
}

class ConnectionOpenTest : public qo::test::DbFixture {};

TEST_F(ConnectionOpenTest, MissingDatabaseIsUnreachableAndNotCreated) {
    createDatabases();
    EXPECT_EQ(errorOf([&] { open(QStringLiteral("Nu_Exista")); }), err::Unreachable);
    // SQLite by default creates a file it is asked to open and doesn't find, so a mistyped company
    // name could leave an empty database behind. The check shows that the failed open made none.
    if (!onPostgres()) {
        EXPECT_FALSE(QFile::exists(serverFolder() + QStringLiteral("/Nu_Exista.db")));
    }
    EXPECT_FALSE(server().databaseExists(QStringLiteral("Nu_Exista")));
}

TEST_F(ConnectionOpenTest, CompanyWithoutCommonDatabaseIsUnreachable) {
    server().ensureMaster();
    if (onPostgres()) {
        // On PostgreSQL the company schema is built without the common one for this check.
        Connection c;
        // Opened with no database name, so the connection doesn't depend on the common schema,
        // which is absent here.
        c.open(ConnectionDescriptor::osAccount(serverName(), QString()));
        c.execute(QStringLiteral("CREATE SCHEMA firma_singura"));
    } else {
        // An empty file is a valid SQLite database. The company therefore exists, and the common
        // database is the one thing that can make the open fail.
        QFile f(serverFolder() + QStringLiteral("/Firma_Singura.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(errorOf([&] { open(QStringLiteral("Firma_Singura")); }), err::Unreachable);
    if (!onPostgres()) {
        // The failed open must not create the missing common database on the way.
        EXPECT_FALSE(QFile::exists(serverFolder() + QStringLiteral("/Rizor_Udirorore.db")));
    }
}

TEST_F(ConnectionOpenTest, CompanyConnectionReachesTheCommonDatabaseByName) {
    createDatabases();
    Connection c = open(QLatin1String(Company));
    // The common database's name stands before the table in a statement sent over the company
    // connection. The same text must work on both backends.
    auto rs = c.query(QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"),
                      {QStringLiteral("0")});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("QO_Etalon"));
}

TEST_F(ConnectionOpenTest, UnreachableServerFailsFast) {
    QElapsedTimer clock;
    clock.start();
    Connection c;
    // Each backend gets a target that can't answer: a local port on which no server is expected,
    // or a folder that doesn't exist.
    ConnectionDescriptor d =
        onPostgres()
            ? ConnectionDescriptor::login(QStringLiteral("127.0.0.1:1"), QLatin1String(CommonDatabase),
                                          QStringLiteral("ion"), QStringLiteral("x"))
            : ConnectionDescriptor::osAccount(QStringLiteral("/nu/exista/server"),
                                              QLatin1String(CommonDatabase));
    d.timeoutSeconds = 3;
    EXPECT_EQ(errorOf([&] { c.open(d); }), err::Unreachable);
    // Well above the timeout of 3 seconds, so a slow machine still passes while an open that
    // ignores the timeout and hangs does not.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(c.isOpen());
    // reachable() answers false for the same descriptor instead of raising; an exception here
    // would fail the test.
    EXPECT_FALSE(server::Server(d).reachable());
}

// The operating-system account reaches a server through its local socket only: over TCP a server that
// answers refuses it, and one that does not answer is unreachable, as it is.
TEST_F(ConnectionOpenTest, OperatingSystemAccountOverTcp) {
    Connection c;
    // With nothing listening at that port, the result is the same on both backends: the failure to
    // connect is reported, not the kind of account.
    EXPECT_EQ(errorOf([&] {
                  c.open(ConnectionDescriptor::osAccount(QStringLiteral("127.0.0.1:1"), QStringLiteral("X")));
              }),
              err::Unreachable);
    if (onPostgres()) {
        createDatabases();
        EXPECT_EQ(errorOf([&] {
                      c.open(ConnectionDescriptor::osAccount(tcpServerName(), QLatin1String(CommonDatabase)));
                  }),
                  err::LoginRefused);
    }
}

TEST_F(ConnectionOpenTest, LoginsAreCheckedOnceOneExists) {
    createDatabases();
    server::Server s = server();
    // PostgreSQL logins belong to the whole server and not to one database, so a fixed name could
    // clash with one left by another test.
    const QString login = uniqueLogin(QStringLiteral("ion"));
    const QString db = QLatin1String(Company);
    // Gives the error number of one login attempt, or 0 if it opened. The connection is local, so
    // each attempt starts afresh and closes at its end.
    auto withLogin = [&](const QString& user, const QString& password) {
        return errorOf([&] {
            Connection c;
            c.open(ConnectionDescriptor::login(serverName(), db, user, password));
        });
    };
    if (!onPostgres()) { // no login yet: every open is the operating-system account
        EXPECT_EQ(withLogin(QStringLiteral("oricine"), QStringLiteral("x")), 0);
    }
    s.createLogin(login, QStringLiteral("Parola1"));
    // A second login of the same name is refused and must not replace the first: the old password
    // is the one that works below.
    EXPECT_NE(errorOf([&] { s.createLogin(login, QStringLiteral("alta")); }), 0);
    // Membership is given in both databases because a company connection also reaches the common
    // one.
    for (const char* database : {CommonDatabase, Company})
        s.addRoleMember(QLatin1String(database), QStringLiteral("db_owner"), login);
    EXPECT_EQ(withLogin(login, QStringLiteral("Parola1")), 0);
    EXPECT_EQ(withLogin(login, QStringLiteral("parola1")), err::LoginRefused);
    // An unknown login gives the same error as a wrong password.
    EXPECT_EQ(withLogin(login + QStringLiteral("x"), QStringLiteral("Parola1")), err::LoginRefused);
    EXPECT_EQ(errorOf([&] { open(db); }), 0); // the operating-system account still opens
    if (onPostgres()) {                       // a login may come over TCP too
        auto overTcp = [&](const QString& password) {
            return errorOf([&] {
                Connection c;
                c.open(ConnectionDescriptor::login(tcpServerName(), db, login, password));
            });
        };
        EXPECT_EQ(overTcp(QStringLiteral("Parola1")), 0);
        EXPECT_EQ(overTcp(QStringLiteral("gresita")), err::LoginRefused);
    }
    if (!onPostgres()) {
        auto rs = open(QLatin1String(MasterDatabase))
                      .query(QStringLiteral("SELECT Parola_Hash, Sare FROM Utilizatori_Server"));
        // One row, since the refused duplicate stored nothing.
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_FALSE(rs->value(0).toString().contains(QStringLiteral("Parola1")));
        // The salt is stored beside the hash as text of at least 32 characters.
        EXPECT_GE(rs->value(1).toString().size(), 32);
    }
}

// The server is given the password's verifier, never the password: a server that would hash a password
// it is given with md5 still stores the workstation's SCRAM verifier, and the login gets in with it.
TEST_F(ConnectionOpenTest, PostgresIsGivenThePasswordsVerifierNeverThePassword) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite keeps salted hashes of its own";
    // The order matters from here on: the database setting must be in place before the session
    // that creates the login, as PostgreSQL applies it to sessions started later.
    createDatabases();
    // The test's own database (a generated name of letters, digits and "_") for the sessions to come.
    const QString database = serverName().section(QLatin1Char('/'), -1);
    open(QLatin1String(CommonDatabase))
        .execute(QStringLiteral("ALTER DATABASE %1 SET password_encryption = 'md5'").arg(database));
    const QString login = uniqueLogin(QStringLiteral("ion"));
    server::Server s = server();
    s.createLogin(login, QStringLiteral("Parola1"));
    s.addRoleMember(QLatin1String(CommonDatabase), QStringLiteral("db_owner"), login);
    // Reads what the server really stored. pg_authid is closed to ordinary logins, so this goes
    // through the operating-system account.
    const QString stored =
        open(QLatin1String(CommonDatabase))
            .scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {login})
            .toString();
    // With md5 set for the database, a plain password would have been stored with the prefix
    // "md5". The SCRAM prefix shows that the verifier was made before it was sent.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("SCRAM-SHA-256$"))) << stored.toStdString();
    // The prefix alone doesn't prove that the verifier fits the password; a successful login does.
    EXPECT_EQ(errorOf([&] {
                  Connection c;
                  c.open(ConnectionDescriptor::login(serverName(), QLatin1String(CommonDatabase), login,
                                                     QStringLiteral("Parola1")));
              }),
              0);
}

TEST_F(ConnectionOpenTest, ReadOnlyMemberCanReadButNotWrite) {
    createDatabases();
    // Counted before the attempts, to be compared at the end.
    const qsizetype scripts =
        open(QLatin1String(Company)).query(QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount();
    server::Server s = server();
    const QString login = uniqueLogin(QStringLiteral("cititor"));
    s.createLogin(login, QStringLiteral("Parola1"));
    s.addRoleMember(QLatin1String(CommonDatabase), QStringLiteral("db_DoarCitire"), login);
    s.addRoleMember(QLatin1String(Company), QStringLiteral("db_DoarCitire"), login);
    Connection c;
    c.open(
        ConnectionDescriptor::login(serverName(), QLatin1String(Company), login, QStringLiteral("Parola1")));
    // Reading must work in the common database too, through the company connection.
    EXPECT_EQ(c.query(QStringLiteral("SELECT Cod_Fiscal FROM Rizor_Udirorore.Firme"))->recordCount(), 1);
    EXPECT_NE(errorOf([&] {
                  c.execute(QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal) VALUES (?)"),
                            {QStringLiteral("RO1")});
              }),
              0);
    // Without a WHERE this would empty the table if it got through, so the count below shows any
    // harm at once. The two refusals cover one write in each database.
    EXPECT_NE(errorOf([&] { c.execute(QStringLiteral("DELETE FROM Versiune_Schema")); }), 0);
    // Counted over a new connection of the operating-system account, so the result doesn't depend
    // on what the reader may see.
    EXPECT_EQ(
        open(QLatin1String(Company)).query(QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount(),
        scripts);
}

TEST_F(ConnectionOpenTest, FirstContactCreatesTheServerDatabaseOnce) {
    // createDatabases() is left out on purpose: the test needs a server that has not been set up
    // yet.
    server::Server s = server();
    EXPECT_TRUE(s.reachable());
    // A server can be reachable while its master database is still missing, and opening that
    // database doesn't create it.
    EXPECT_EQ(errorOf([&] { open(QLatin1String(MasterDatabase)); }), err::Unreachable);
    s.ensureMaster();
    // The second call must accept the existing database and leave it usable, as the query below
    // shows.
    s.ensureMaster();
    Connection m = open(QLatin1String(MasterDatabase));
    EXPECT_EQ(m.query(QStringLiteral("SELECT * FROM fragreport"))->fieldCount(), 4);
    // The master database is not listed among the server's databases, so the list is still empty
    // after it is created.
    EXPECT_TRUE(s.databases().isEmpty());
}

} // namespace
