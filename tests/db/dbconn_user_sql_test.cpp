// User-written SQL: the rewriting to the engine's form, the read-only guard and, on PostgreSQL, the
// reader role of each database.
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/user_sql.h"
#include "server/schema_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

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
    // A new login with a role in the company and the common database.
    QString newLogin(const QString& stem, const QString& role) {
        const QString login = uniqueLogin(stem);
        server::Server s = server();
        s.createLogin(login, QStringLiteral("Parola1"));
        s.addRoleMember(QLatin1String(CommonDatabase), role, login);
        s.addRoleMember(QLatin1String(Company), role, login);
        return login;
    }
    // The company as a user query may run on it: on PostgreSQL an owner login (the test server's own
    // account is a superuser, on whose session user queries do not run); on SQLite the server's account.
    Connection userConnection() {
        if (!onPostgres())
            return open(QLatin1String(Company));
        return asLogin(newLogin(QStringLiteral("proprietar"), QStringLiteral("db_owner")));
    }
};

TEST_F(UserSqlTest, ReadsButCannotChangeAnything) {
    createDatabases();
    const int scripts = schemaRows();
    Connection conn = userConnection();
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

// Statements the read-only guard must refuse beyond those above, on both engines: a REPLACE writes, a
// VACUUM INTO copies the database to a file of the caller's choosing, a DO block and a CALL run code.
TEST_F(UserSqlTest, ReplaceVacuumDoAndCallAreRefused) {
    createDatabases();
    const int scripts = schemaRows();
    if (onPostgres())
        open(QLatin1String(Company))
            .execute(
                QStringLiteral("CREATE PROCEDURE Proc_Proba() LANGUAGE plpgsql AS $$BEGIN PERFORM 1; END$$"));
    Connection conn = userConnection();
    const QString sideFile = programFolder() + QStringLiteral("/copie.db");
    const QString refused[] = {
        QStringLiteral("REPLACE INTO Versiune_Schema (Versiune, Aplicata_La) VALUES (999, 'x')"),
        QStringLiteral("replace into Versiune_Schema (Versiune) select 998"),
        QStringLiteral("VACUUM"),
        QStringLiteral("VACUUM INTO '%1'").arg(sideFile),
        QStringLiteral("DO $$BEGIN PERFORM 1; END$$"),
        QStringLiteral("/* x */ do 'BEGIN PERFORM 1; END'"),
        QStringLiteral("CALL Proc_Proba()"),
        QStringLiteral("call proc_proba ()"),
    };
    for (const QString& sql : refused) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NE(errorOf([&] { queryUserSql(conn, sql); }), 0);
    }
    EXPECT_FALSE(QFile::exists(sideFile));
    EXPECT_EQ(schemaRows(), scripts);
    EXPECT_EQ(queryUserSql(conn, QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount(), scripts);
}

// A query that would run for ever ends with the time-out it is given, and the next one runs.
TEST_F(UserSqlTest, TheTimeOutGivenEndsALongQuery) {
    createDatabases();
    Connection conn = userConnection();
    QElapsedTimer t;
    t.start();
    EXPECT_NE(errorOf([&] {
                  queryUserSql(
                      conn,
                      QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                     "SELECT COUNT(*) FROM r"),
                      1);
              }),
              0);
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(queryUserSql(conn, QStringLiteral("SELECT * FROM Versiune_Schema"), 1)->recordCount(),
              schemaRows());
}

// The server, not the text check, keeps the statement alone: with backslash escapes in every string the
// text check sees one statement where the server would see three.
TEST_F(UserSqlTest, TheServerRunsOneStatementWhateverTheTextCheckSaw) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite's own statement check is tested above";
    createDatabases();
    const int scripts = schemaRows();
    // Every session of the login reads strings so, the one a user query runs on too.
    const QString login = newLogin(QStringLiteral("proprietar"), QStringLiteral("db_owner"));
    open(QString()).execute(QStringLiteral("ALTER ROLE %1 SET standard_conforming_strings = off").arg(login));
    open(QString()).execute(QStringLiteral("ALTER ROLE %1 SET escape_string_warning = off").arg(login));
    Connection conn = asLogin(login);
    ASSERT_EQ(conn.scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(),
              QStringLiteral("off"));
    EXPECT_NE(errorOf([&] {
                  queryUserSql(conn, QStringLiteral("SELECT '\\'';COMMIT;DELETE FROM Versiune_Schema;--'"));
              }),
              0);
    EXPECT_EQ(schemaRows(), scripts);
}

// The extended protocol's rows come typed as a plain query's do: with types read through Qt's driver
// (times, floats, bytes), and with only the types a plain query reads straight from libpq.
TEST_F(UserSqlTest, RowsAreTypedAsAPlainQuerysAre) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite user queries are plain queries";
    createDatabases();
    Connection conn = userConnection();
    const QString statements[] = {
        QStringLiteral("SELECT 7::smallint AS a, 8000000000 AS b, 1.25::numeric(5,2) AS c, 2.5::float8 AS d, "
                       "true AS e, DATE '2024-01-02' AS f, TIMESTAMP '2024-01-03 10:00' AS g, "
                       "'\\x0001ff'::bytea AS h, 'ț'::text AS i, NULL::integer AS j, Versiune "
                       "FROM Versiune_Schema WHERE Versiune = 1"),
        QStringLiteral("SELECT -7::smallint AS a, -8000000000 AS b, -1.25::numeric(5,2) AS c, "
                       "SUM(Versiune) / 3 AS d, false AS e, DATE '1999-12-31' AS f, ''::text AS g, "
                       "'Ăț'::citext AS h, NULL::date AS i, NULL::numeric(5,2) AS j, 0.1::numeric AS k, "
                       "'NaN'::numeric(5,2) AS l, Versiune FROM Versiune_Schema WHERE Versiune = 1 "
                       "GROUP BY Versiune"),
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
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
            EXPECT_EQ(user->value(i).metaType(), plain->value(i).metaType());
        }
    }
    auto first = queryUserSql(conn, statements[0]);
    EXPECT_EQ(first->value(QStringLiteral("h")).toByteArray(), QByteArray("\x00\x01\xff", 3));
}

// The session's own role is out of reach however set_config is written: each of these would give the
// login's own rights back to the query run after it (query_to_xml checks its rights when it runs, not
// when the statement starts).
TEST_F(UserSqlTest, ARoleTakenBackIsRefusedHoweverSpelled) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite has no roles";
    createDatabases();
    Connection conn = userConnection();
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

// Functions that change the connection are refused (fts3_tokenizer hands out and takes in a pointer);
// plain functions, the layer's own among them, run.
TEST_F(UserSqlTest, FunctionsThatChangeTheConnectionAreRefused) {
    if (onPostgres())
        GTEST_SKIP() << "PostgreSQL: the reader role and the read-only transaction decide";
    createDatabases();
    Connection conn = userConnection();
    auto rs = queryUserSql(
        conn, QStringLiteral(
                  "SELECT upper('a') AS a, qo_year('2024-03-05') AS y, length(hex(randomblob(2))) AS n"));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(rs->value(1).toInt(), 2024);
    EXPECT_EQ(rs->value(2).toInt(), 4);
    const QString refused[] = {
        QStringLiteral("SELECT hex(fts3_tokenizer('simple'))"),
        QStringLiteral("SELECT FTS3_TOKENIZER('porter')"),
        QStringLiteral("SELECT fts3_tokenizer('alt', fts3_tokenizer('simple'))"),
        QStringLiteral("SELECT load_extension('libm.so.6')"),
        QStringLiteral("SELECT * FROM pragma_table_info('Firme')"),
    };
    for (const QString& sql : refused) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(queryUserSql(conn, sql), Error);
    }
}

// Runs COPY statements as user queries on a session of the login and says what went wrong, "" when
// nothing did: each is refused with a clear message, the time-out holds inside a COPY, and the session
// goes on.
QString copiesAreRefused(const ConnectionDescriptor& login, int scripts) {
    QStringList problems;
    Connection conn;
    conn.open(login);
    // A COPY in is refused before it starts (the reader may not write); a COPY out gets under way.
    for (const char* sql : {"COPY (SELECT 1) TO STDOUT", "COPY Versiune_Schema FROM STDIN",
                            "COPY (SELECT * FROM generate_series(1, 100000)) TO STDOUT"}) {
        try {
            queryUserSql(conn, QLatin1String(sql));
            problems.append(QStringLiteral("ran: ") + QLatin1String(sql));
        } catch (const Error& e) {
            if (QByteArray(sql).contains("STDOUT") && !e.description().contains(QLatin1String("COPY")))
                problems.append(QStringLiteral("unclear: ") + e.description());
        }
    }
    QElapsedTimer t;
    t.start();
    try {
        queryUserSql(conn, QStringLiteral("COPY (SELECT pg_sleep(60)) TO STDOUT"), 1);
        problems.append(QStringLiteral("the sleeping COPY ran"));
    } catch (const Error&) {
    }
    if (t.elapsed() > 15000)
        problems.append(QStringLiteral("the time-out did not hold"));
    if (queryUserSql(conn, QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount() != scripts ||
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema")).toInt() != scripts)
        problems.append(QStringLiteral("the session did not go on"));
    return problems.join(QLatin1Char('\n'));
}

// A result the path cannot read (a COPY either way) is refused at once and the session goes on. Run in
// a child process that an alarm ends, so that a session waiting for ever fails the test, not the run.
TEST_F(UserSqlTest, ACopyIsRefusedAndTheSessionGoesOn) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite has no COPY";
    createDatabases();
    const int scripts = schemaRows();
    const ConnectionDescriptor login = ConnectionDescriptor::login(
        serverName(), QLatin1String(Company),
        newLogin(QStringLiteral("proprietar"), QStringLiteral("db_owner")), QStringLiteral("Parola1"));
    GTEST_FLAG_SET(death_test_style, "fast"); // the child forks from here: its database and login exist
    EXPECT_EXIT(
        {
            alarm(60);
            const QString problems = copiesAreRefused(login, scripts);
            fprintf(stderr, "%s\n", qPrintable(problems));
            std::_Exit(problems.isEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A session-level advisory lock a user query takes ends with the query: the administrator creates a
// company at once, and no lock of the program's stays held.
TEST_F(UserSqlTest, ALockTakenByAUserQueryEndsWithIt) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite user queries run on a connection of their own, closed after each";
    createDatabases();
    Connection reader = asLogin(newLogin(QStringLiteral("cititor"), QStringLiteral("db_DoarCitire")));
    for (const char* sql : {"SELECT pg_advisory_lock(hashtext('qo_create_database'))",
                            "SELECT pg_advisory_lock(hashtext('qo_intrastat_' || current_schema()))"}) {
        try {
            queryUserSql(reader, QLatin1String(sql));
        } catch (const Error&) { // refused or run: either way nothing may stay held
        }
    }
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(test::errorOf([&] { server().createDatabase(QStringLiteral("Firma_C")); }), 0);
    EXPECT_LT(t.elapsed(), 10000);
    // A session's locks go when the server has seen it close, a moment after the client did.
    Connection top = open(QString());
    int held = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            held = top.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                             "database = (SELECT oid FROM pg_database "
                                             "WHERE datname = current_database())"))
                       .toInt();
            return held == 0;
        },
        10000));
    EXPECT_EQ(held, 0);
}

// No role confines a superuser, a login that may become one, or one that may read the server's files:
// user queries refuse such a session and say why and what to use instead. An ordinary login that steps
// out of the reader role gets only its own rights back.
TEST_F(UserSqlTest, ASuperuserSessionIsRefusedAndOrdinaryLoginsKeepTheirOwnRights) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite has no superusers";
    createDatabases();
    server::Server s = server();
    s.createDatabase(QStringLiteral("Firma_B"));
    const QString escapes[] = {
        QStringLiteral("SELECT query_to_xml('SELECT set_config(''role'',''none'',true)', true, false, ''), "
                       "query_to_xml('SELECT pg_read_file(''PG_VERSION'')', true, false, '')"),
        QStringLiteral("SELECT query_to_xml('SELECT set_config(''role'',''none'',true)', true, false, ''), "
                       "query_to_xml('SELECT * FROM firma_b.versiune_schema', true, false, '')"),
        QStringLiteral("DO $$BEGIN RESET ROLE; PERFORM pg_read_file('PG_VERSION'); END$$"),
        QStringLiteral("DO $$BEGIN RESET ROLE; PERFORM * FROM firma_b.versiune_schema; END$$"),
    };
    Connection top = open(QString());
    const QString superRole = uniqueLogin(QStringLiteral("super"));
    top.execute(QStringLiteral("CREATE ROLE %1 SUPERUSER NOLOGIN").arg(superRole));
    const QString viaRole = newLogin(QStringLiteral("prin_rol"), QStringLiteral("db_owner"));
    top.execute(QStringLiteral("GRANT %1 TO %2").arg(superRole, viaRole));
    const QString files = newLogin(QStringLiteral("fisiere"), QStringLiteral("db_owner"));
    top.execute(QStringLiteral("GRANT pg_read_server_files TO %1").arg(files));

    struct Refused {
        Connection conn;
        const char* reason;
    };
    Refused refused[] = {{open(QLatin1String(Company)), "superuser"},
                         {asLogin(viaRole), "superuser"},
                         {asLogin(files), "server's files"}};
    for (Refused& r : refused) {
        for (const QString& sql :
             QStringList{QStringLiteral("SELECT 1")} + QStringList(std::begin(escapes), std::end(escapes))) {
            SCOPED_TRACE(sql.toStdString());
            try {
                queryUserSql(r.conn, sql);
                ADD_FAILURE() << "ran";
            } catch (const Error& e) {
                EXPECT_TRUE(e.description().contains(QLatin1String(r.reason)))
                    << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QLatin1String("ordinary login")))
                    << e.description().toStdString();
            }
        }
    }

    for (const char* role : {"db_owner", "db_DoarCitire"}) {
        SCOPED_TRACE(role);
        Connection conn = asLogin(newLogin(QStringLiteral("obisnuit"), QLatin1String(role)));
        EXPECT_EQ(queryUserSql(conn, QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount(),
                  schemaRows());
        for (const QString& sql : escapes) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_NE(test::errorOf([&] { queryUserSql(conn, sql); }), 0);
        }
    }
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

namespace {

// A database in memory: private to its connection, writable by the program, and under querySandbox
// closed to everything but reading what was loaded (no ATTACH, PRAGMA or writes, one statement).
TEST(SandboxTest, InMemoryDatabaseReadsOnlyUnderTheAuthorizer) {
    const QString cwd = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir::setCurrent(dir.path());
    Connection memory;
    memory.openInMemory();
    memory.execute(QStringLiteral("CREATE TABLE \"f.txt\" (a, b)"));
    memory.execute(QStringLiteral("INSERT INTO \"f.txt\" VALUES (?, ?)"), {2, QStringLiteral("y")});
    memory.execute(QStringLiteral("INSERT INTO \"f.txt\" VALUES (?, ?)"), {1, QStringLiteral("x")});

    auto rows = querySandbox(memory, QStringLiteral("SELECT * FROM [f.txt] ORDER BY a"));
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->value(1).toString(), QStringLiteral("x"));

    for (const QString& sql :
         {QStringLiteral("SELECT * FROM [f.txt] ORDER BY 1; ATTACH 'q.db' AS q"),
          QStringLiteral("ATTACH 'q.db' AS q"), QStringLiteral("PRAGMA writable_schema = 1"),
          QStringLiteral("DELETE FROM [f.txt]"), QStringLiteral("CREATE TABLE t (x)"),
          QStringLiteral("SELECT load_extension('x')")}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(querySandbox(memory, sql), Error);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("q.db"))));
    // The program loads again after a run; the rows are still all there.
    memory.execute(QStringLiteral("INSERT INTO \"f.txt\" VALUES (3, 'z')"));
    EXPECT_EQ(memory.scalar(QStringLiteral("SELECT COUNT(*) FROM \"f.txt\"")).toInt(), 3);

    // Two databases in memory share nothing.
    Connection other;
    other.openInMemory();
    EXPECT_THROW(other.query(QStringLiteral("SELECT * FROM \"f.txt\"")), Error);
    QDir::setCurrent(cwd);
}

} // namespace
