// Logins of a SQLite server: the roles a login holds decide what it may open and write, and a logins
// table that cannot be read never lets a login in.
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/error_of.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

using qo::test::errorOf;

namespace {

// Both loginWith and openAs use this one password, so a refusal in these tests comes from the
// roles or the damaged table and not from a wrong password.
const QString Password = QStringLiteral("Parola1");

// Helpers come in a pair: loginWith creates a login on the server and returns its name, and openAs
// connects with that name. The databases must exist before either is of use, so SetUp builds them.
class SqliteLogins : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // GTEST_SKIP returns from SetUp at once, so no databases are made, and googletest then
        // leaves out the test body as well.
        if (onPostgres())
            GTEST_SKIP() << "PostgreSQL logins are the server's own roles";
        createDatabases();
    }

    // A new login holding the roles given as (database, role); "public" grants access only.
    QString loginWith(const QList<QPair<QString, QString>>& roles) {
        // The tests call this in loops against the same server, so each call asks for a fresh name
        // instead of reusing "ion".
        const QString login = uniqueLogin(QStringLiteral("ion"));
        server::Server s = server();
        s.createLogin(login, Password);
        for (const auto& [database, role] : roles) {
            // "public" goes through grantAccess and not addRoleMember: {common, public} gives the
            // login access to that database with no role in it.
            if (role == QLatin1String("public"))
                s.grantAccess(database, login);
            else
                s.addRoleMember(database, role, login);
        }
        return login;
    }

    // A refused login leaves here as an error, which the callers turn into a number with errorOf,
    // where 0 means that it opened.
    Connection openAs(const QString& login, const QString& database) const {
        Connection c;
        c.open(ConnectionDescriptor::login(serverName(), database, login, Password));
        return c;
    }
};

TEST_F(SqliteLogins, RolesDecideWhatALoginOpensAndWrites) {
    const QString company = QLatin1String(Company), common = QLatin1String(CommonDatabase);
    const QString owner = QStringLiteral("db_owner"), reader = QStringLiteral("db_DoarCitire"),
                  pub = QStringLiteral("public");
    // Opening the company database takes a role beyond "public" in both databases, as the first
    // four rows show. Their two write flags are fillers, since the loop leaves a refused case
    // before reading them.
    const struct {
        const char* what;
        QList<QPair<QString, QString>> roles;
        qint32 opens;       // the company database
        bool writesCompany; // when it opens
        bool writesCommon;  // through the company connection
    } cases[] = {
        {"no role", {}, err::LoginRefused, false, false},
        {"only public", {{company, pub}, {common, pub}}, err::LoginRefused, false, false},
        {"owner without a role in the common database", {{company, owner}}, err::LoginRefused, false, false},
        {"owner with only public in the common database",
         {{company, owner}, {common, pub}},
         err::LoginRefused,
         false,
         false},
        {"reader of both", {{company, reader}, {common, reader}}, 0, false, false},
        {"owner reading the common database", {{company, owner}, {common, reader}}, 0, true, false},
        {"reader writing the common database", {{company, reader}, {common, owner}}, 0, false, false},
        {"owner of both", {{company, owner}, {common, owner}}, 0, true, true},
    };
    for (const auto& c : cases) {
        const QString login = loginWith(c.roles);
        // Declared outside the lambda so that the opened connection outlives errorOf and serves
        // the statements below.
        Connection conn;
        const qint32 opened = errorOf([&] { conn = openAs(login, company); });
        EXPECT_EQ(opened, c.opens) << c.what;
        // A mismatch has already been reported above; without an open connection the remaining
        // checks would only add noise.
        if (opened != 0 || c.opens != 0)
            continue;
        EXPECT_EQ(conn.query(QStringLiteral("SELECT Cod_Fiscal FROM Rizor_Udirorore.Firme"))->recordCount(),
                  1)
            << c.what;
        // Setting a column to itself needs the right to write but leaves the data as it was for
        // the next case.
        EXPECT_EQ(errorOf([&] {
                      conn.execute(QStringLiteral("UPDATE Versiune_Schema SET Aplicata_La = Aplicata_La"));
                  }) == 0,
                  c.writesCompany)
            << c.what;
        // Being owner of the common database is not enough here: a login that only reads the
        // company database is refused this write too. Only the row with db_owner in both expects
        // it to pass.
        EXPECT_EQ(errorOf([&] {
                      conn.execute(
                          QStringLiteral("UPDATE Rizor_Udirorore.Firme SET Cod_Fiscal = Cod_Fiscal"));
                  }) == 0,
                  c.writesCommon)
            << c.what;
    }
}

TEST_F(SqliteLogins, EveryLoginReadsTheServerDatabaseOnlyItsOwnersWriteIt) {
    const QString master = QLatin1String(MasterDatabase);
    for (const bool owner : {false, true}) {
        // With owner false the role list is empty, and the login must still open the server
        // database. The same login is refused by the company database in the test above.
        const QString login =
            loginWith(owner ? QList<QPair<QString, QString>>{{master, QStringLiteral("db_owner")}}
                            : QList<QPair<QString, QString>>{});
        Connection conn = openAs(login, master);
        EXPECT_GE(conn.query(QStringLiteral("SELECT * FROM Utilizatori_Server"))->recordCount(), 1);
        // A DELETE succeeds even when it matches no row, so the result depends on the right to
        // write and not on what the table holds.
        EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("DELETE FROM fragreport")); }) == 0, owner)
            << owner;
    }
}

TEST_F(SqliteLogins, ALoginsTableThatCannotBeReadRefusesTheLogin) {
    const QString masterFile = serverFolder() + QStringLiteral("/master.db");
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"roles table gone",
         [&] {
             open(QLatin1String(MasterDatabase)).execute(QStringLiteral("DROP TABLE Utilizatori_Roluri"));
         }},
        {"logins table unreadable",
         [&] {
             // SQLite does not check a view's tables when it is created, so the script succeeds
             // and the name still exists, but a SELECT from it fails because Lipsa does not.
             open(QLatin1String(MasterDatabase))
                 .executeScript(QStringLiteral("DROP TABLE Utilizatori_Server;"
                                               "CREATE VIEW Utilizatori_Server AS SELECT * FROM Lipsa;"));
         }},
        {"no database at all",
         [&] {
             // The side files go first, so that no pages kept in the write-ahead log can stand in
             // for the content overwritten below.
             for (const char* suffix : {"-wal", "-shm"})
                 QFile::remove(masterFile + QLatin1String(suffix));
             QFile file(masterFile);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(4096, 'x'));
         }},
    };
    // Each case starts from a new server database, because the one before left it damaged. The
    // login is made anew as well, since its record went with the old file.
    for (const auto& c : cases) {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(masterFile + QLatin1String(suffix));
        server().ensureMaster();
        const QString login = loginWith({{QLatin1String(Company), QStringLiteral("db_owner")},
                                         {QLatin1String(CommonDatabase), QStringLiteral("db_owner")}});
        // Opening once before the damage proves that the login and its roles are good, so the
        // refusal afterwards can only come from the damage.
        ASSERT_EQ(errorOf([&] { openAs(login, QLatin1String(Company)); }), 0) << c.what;
        c.damage();
        EXPECT_NE(errorOf([&] { openAs(login, QLatin1String(Company)); }), 0) << c.what;
        // The operating-system account still opens: file permissions are its gate.
        EXPECT_EQ(errorOf([&] { open(QLatin1String(Company)); }), 0) << c.what;
    }
}

} // namespace
