// User-written SQL: the rewriting to the engine's form, the read-only guard and, on PostgreSQL, the
// reader role of each database.
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/user_sql.h"
#include "server/schema_runner.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;
using qo::test::errorOf;

namespace {

TEST(UserSqlRewriteTest, BracketsAndTopBecomePortable) {
    struct Case {
        QString in;
        Backend backend;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("SELECT [Cod_Fiscal] FROM [Firme]"), Backend::Postgres,
         QStringLiteral("SELECT Cod_Fiscal FROM Firme")},
        {QStringLiteral("SELECT [Cod_Fiscal] FROM [Firme]"), Backend::Sqlite,
         QStringLiteral("SELECT [Cod_Fiscal] FROM [Firme]")},
        {QStringLiteral("SELECT '[x]' AS a, [b] FROM t -- [c]"), Backend::Postgres,
         QStringLiteral("SELECT '[x]' AS a, b FROM t -- [c]")},
        {QStringLiteral("select top 10 * from t order by a;"), Backend::Sqlite,
         QStringLiteral("select * from t order by a LIMIT 10")},
        {QStringLiteral("SELECT DISTINCT TOP 5 a FROM t"), Backend::Postgres,
         QStringLiteral("SELECT DISTINCT a FROM t LIMIT 5")},
        {QStringLiteral("SELECT a FROM t WHERE b = 'TOP 3'"), Backend::Postgres,
         QStringLiteral("SELECT a FROM t WHERE b = 'TOP 3'")},
        // LIMIT goes before the comments that trail the statement, not into them.
        {QStringLiteral("SELECT TOP 1 * FROM t -- last"), Backend::Sqlite,
         QStringLiteral("SELECT * FROM t LIMIT 1 -- last")},
        {QStringLiteral("SELECT TOP 2 [a] FROM t /* x */\n-- y"), Backend::Postgres,
         QStringLiteral("SELECT a FROM t LIMIT 2 /* x */\n-- y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(rewriteUserSql(c.in, c.backend), c.out);
    }
    EXPECT_THROW(rewriteUserSql(QStringLiteral("SELECT 1; SELECT 2"), Backend::Sqlite), Error);
    EXPECT_THROW(rewriteUserSql(QStringLiteral("SELECT E'\\'';COMMIT;DELETE FROM t;--'"), Backend::Postgres),
                 Error);
    EXPECT_EQ(rewriteUserSql(QStringLiteral("SELECT ';' AS x;"), Backend::Sqlite),
              QStringLiteral("SELECT ';' AS x"));
}

class UserSqlTest : public qo::test::DbFixture {
protected:
    int schemaRows() {
        return open(QLatin1String(Company))
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema"))
            .toInt();
    }
    Connection asLogin(const QString& login, const QString& database = QLatin1String(Company)) {
        Connection c;
        c.open(ConnectionDescriptor::login(serverName(), database, login, QStringLiteral("Parola1")));
        return c;
    }
};

TEST_F(UserSqlTest, ReadsButCannotChangeAnything) {
    createDatabases();
    const int scripts = schemaRows();
    Connection conn = open(QLatin1String(Company));
    auto rs = queryUserSql(
        conn, QStringLiteral("SELECT TOP 1 [Cod_Fiscal], [Nume_Firma] FROM Rizor_Udirorore.[Firme] "
                             "ORDER BY [Cod_Fiscal]"));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field(1).name, QStringLiteral("Nume_Firma"));
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(queryUserSql(conn, QStringLiteral("SELECT TOP 1 * FROM qo_columns -- last"))->recordCount(), 1);

    const QString sideFile = programFolder() + QStringLiteral("/scapat.txt");
    QStringList refused = {
        QStringLiteral("DELETE FROM Versiune_Schema"),
        QStringLiteral("SELECT 1; DELETE FROM Versiune_Schema"),
        QStringLiteral("SELECT E'\\'';COMMIT;DELETE FROM Versiune_Schema;--'"),
        QStringLiteral("UPDATE Rizor_Udirorore.Firme SET Nume_Firma = 'x'"),
        QStringLiteral("ATTACH DATABASE '%1' AS alta").arg(sideFile),
        QStringLiteral("PRAGMA query_only = 0"),
        QStringLiteral("CREATE TABLE Noua (a INTEGER)"),
    };
    if (onPostgres())
        refused += {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(sideFile),
                    QStringLiteral("SELECT pg_read_file('/etc/passwd')")};
    for (const QString& sql : refused) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(queryUserSql(conn, sql), Error);
    }
    EXPECT_FALSE(QFile::exists(sideFile));
    EXPECT_EQ(schemaRows(), scripts);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme")).toString(),
              QStringLiteral("QO_Etalon"));
    EXPECT_EQ(conn.transactionDepth(), 0);
    conn.execute(
        QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal) VALUES ('RO1')")); // still writable
}

// The server, not the text check, keeps the statement alone: with backslash escapes in every string the
// text check sees one statement where the server would see three.
TEST_F(UserSqlTest, TheServerRunsOneStatementWhateverTheTextCheckSaw) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite's own statement check is tested above";
    createDatabases();
    const int scripts = schemaRows();
    Connection conn = open(QLatin1String(Company));
    conn.execute(QStringLiteral("SET standard_conforming_strings = off"));
    conn.execute(QStringLiteral("SET escape_string_warning = off"));
    EXPECT_NE(errorOf([&] {
                  queryUserSql(conn, QStringLiteral("SELECT '\\'';COMMIT;DELETE FROM Versiune_Schema;--'"));
              }),
              0);
    EXPECT_EQ(schemaRows(), scripts);
}

// The extended protocol's rows come typed as a plain query's do.
TEST_F(UserSqlTest, RowsAreTypedAsAPlainQuerysAre) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite user queries are plain queries";
    createDatabases();
    Connection conn = open(QLatin1String(Company));
    const QString sql = QStringLiteral(
        "SELECT 7::smallint AS a, 8000000000 AS b, 1.25::numeric(5,2) AS c, 2.5::float8 AS d, true AS e, "
        "DATE '2024-01-02' AS f, TIMESTAMP '2024-01-03 10:00' AS g, '\\x0001ff'::bytea AS h, 'ț'::text AS i, "
        "NULL::integer AS j, Versiune FROM Versiune_Schema WHERE Versiune = 1");
    auto user = queryUserSql(conn, sql);
    auto plain = conn.query(sql);
    ASSERT_EQ(user->recordCount(), 1);
    ASSERT_EQ(user->fieldCount(), plain->fieldCount());
    for (int i = 0; i < plain->fieldCount(); ++i) {
        SCOPED_TRACE(plain->field(i).name.toStdString());
        EXPECT_EQ(user->field(i).name, plain->field(i).name);
        EXPECT_EQ(user->field(i).adoType, plain->field(i).adoType);
        EXPECT_EQ(user->field(i).precision, plain->field(i).precision);
        EXPECT_EQ(user->field(i).scale, plain->field(i).scale);
        EXPECT_EQ(user->field(i).baseTable, plain->field(i).baseTable);
        EXPECT_EQ(user->value(i), plain->value(i));
    }
    EXPECT_EQ(user->value(QStringLiteral("h")).toByteArray(), QByteArray("\x00\x01\xff", 3));
}

// The session's own role is out of reach however set_config is written: each of these would give the
// operating-system account (a superuser here) back, and with it the server's files to the query run
// after it (query_to_xml checks its rights when it runs, not when the statement starts).
TEST_F(UserSqlTest, ARoleTakenBackIsRefusedHoweverSpelled) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite has no roles";
    createDatabases();
    Connection conn = open(QLatin1String(Company));
    const QString spellings[] = {
        QStringLiteral("set_config"),
        QStringLiteral("SET_CONFIG"),
        QStringLiteral("\"set_config\""),
        QStringLiteral("pg_catalog . \"set_config\""),
        QStringLiteral("U&\"set\\005fconfig\""),
        QStringLiteral("U&\"set!005fconfig\" UESCAPE '!'"),
        QStringLiteral("set_config/**/"),
    };
    for (const QString& name : spellings) {
        const QString sql =
            QStringLiteral("SELECT %1('role', 'none', true), "
                           "query_to_xml('SELECT pg_read_file(''PG_VERSION'')', true, false, '')")
                .arg(name);
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(queryUserSql(conn, sql), Error);
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
}

TEST_F(UserSqlTest, ALoginReadsOnlyTheDatabasesItWasGranted) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite user queries read only the database the login opened";
    createDatabases();
    server::Server s = server();
    s.createDatabase(QStringLiteral("Firma_B"));
    const QString onlyA = uniqueLogin(QStringLiteral("doar_a")),
                  none = uniqueLogin(QStringLiteral("fara_rol"));
    s.createLogin(onlyA, QStringLiteral("Parola1"));
    s.createLogin(none, QStringLiteral("Parola1"));
    s.addRoleMember(QLatin1String(Company), QStringLiteral("db_owner"), onlyA);
    s.addRoleMember(QStringLiteral("Firma_B"), QStringLiteral("db_owner"), onlyA);

    const QString own = QStringLiteral("SELECT * FROM Versiune_Schema");
    const QString common = QStringLiteral("SELECT * FROM Rizor_Udirorore.Firme");
    const QString other = QStringLiteral("SELECT * FROM Firma_B.Versiune_Schema");
    Connection a = asLogin(onlyA);
    // Firma_B made again under the same name: the login was granted the one that went, not this one.
    Connection top = open(QString());
    top.execute(QStringLiteral("SET client_min_messages = warning"));
    top.execute(QStringLiteral("DROP SCHEMA firma_b CASCADE"));
    s.createDatabase(QStringLiteral("Firma_B"));
    EXPECT_EQ(queryUserSql(a, own)->recordCount(), schemaRows());
    EXPECT_EQ(queryUserSql(a, common)->recordCount(), 1);
    EXPECT_NE(errorOf([&] { queryUserSql(a, other); }), 0);
    Connection againB = asLogin(onlyA, QStringLiteral("Firma_B"));
    EXPECT_NE(errorOf([&] { queryUserSql(againB, own); }), 0);

    Connection n = asLogin(none);
    for (const QString& sql : {own, common, other}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NE(errorOf([&] { queryUserSql(n, sql); }), 0);
    }
}

// A server the previous version made, with one reader shared by every database: its logins move to the
// readers of the databases they were granted.
TEST_F(UserSqlTest, TheSharedReaderOfAnEarlierInstallationGivesWayToOnePerDatabase) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite has no roles";
    Connection top = open(QString());
    top.execute(QStringLiteral("CREATE SCHEMA master"));
    Connection master = open(QLatin1String(MasterDatabase));
    for (const server::SchemaScript& script :
         server::schemaScripts(server::SchemaKind::Master, Backend::Postgres))
        if (script.number <= 2)
            server::applyScript(master, script);
    for (const QString name :
         {QLatin1String(CommonDatabase), QLatin1String(Company), QLatin1String("Firma_B")}) {
        top.execute(QStringLiteral("CREATE SCHEMA ") + name.toLower());
        Connection c = open(name);
        server::applySchema(c, server::kindOfDatabase(name));
        master.query(QStringLiteral("SELECT master.qo_grant_reader(?)"), {name.toLower()});
    }
    const QString login = uniqueLogin(QStringLiteral("vechi"));
    master.query(QStringLiteral("SELECT master.qo_create_login(?, 'Parola1')"), {login});
    master.query(QStringLiteral("SELECT master.qo_add_role_member(?, 0, ?)"),
                 {QString::fromLatin1(Company).toLower(), login});

    server().ensureMaster();
    Connection a = asLogin(login);
    EXPECT_EQ(queryUserSql(a, QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount(), schemaRows());
    EXPECT_EQ(queryUserSql(a, QStringLiteral("SELECT * FROM Rizor_Udirorore.Firme"))->recordCount(), 1);
    EXPECT_NE(errorOf([&] { queryUserSql(a, QStringLiteral("SELECT * FROM Firma_B.Versiune_Schema")); }), 0);
    EXPECT_FALSE(
        top.scalar(QStringLiteral("SELECT has_schema_privilege('qo_sql_reader', 'firma_b', 'USAGE') OR "
                                  "has_table_privilege('qo_sql_reader', 'firma_b.versiune_schema', "
                                  "'SELECT')"))
            .toBool());
}

} // namespace
