// User-written SQL: the rewriting to the engine's form and the read-only guard.
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/user_sql.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(rewriteUserSql(c.in, c.backend), c.out);
    }
    EXPECT_THROW(rewriteUserSql(QStringLiteral("SELECT 1; SELECT 2"), Backend::Sqlite), Error);
    EXPECT_EQ(rewriteUserSql(QStringLiteral("SELECT ';' AS x;"), Backend::Sqlite),
              QStringLiteral("SELECT ';' AS x"));
}

class UserSqlTest : public qo::test::DbFixture {};

TEST_F(UserSqlTest, ReadsButCannotChangeAnything) {
    createDatabases();
    Connection conn = open(QLatin1String(Company));
    auto rs = queryUserSql(
        conn, QStringLiteral("SELECT TOP 1 [Cod_Fiscal], [Nume_Firma] FROM Rizor_Udirorore.[Firme] "
                             "ORDER BY [Cod_Fiscal]"));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field(1).name, QStringLiteral("Nume_Firma"));
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 1);

    const QString sideFile = programFolder() + QStringLiteral("/scapat.txt");
    QStringList refused = {
        QStringLiteral("DELETE FROM Versiune_Schema"),
        QStringLiteral("SELECT 1; DELETE FROM Versiune_Schema"),
        QStringLiteral("UPDATE Rizor_Udirorore.Firme SET Nume_Firma = 'x'"),
        QStringLiteral("ATTACH DATABASE '%1' AS alta").arg(sideFile),
        QStringLiteral("PRAGMA query_only = 0"),
        QStringLiteral("CREATE TABLE Noua (a INTEGER)"),
    };
    if (onPostgres())
        refused +=
            {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(sideFile),
             QStringLiteral("SELECT pg_read_file('/etc/passwd')"),
             QStringLiteral("SELECT set_config('role', current_user, true), pg_read_file('/etc/passwd')")};
    for (const QString& sql : refused) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(queryUserSql(conn, sql), Error);
    }
    EXPECT_FALSE(QFile::exists(sideFile));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema")).toInt(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme")).toString(),
              QStringLiteral("QO_Etalon"));
    EXPECT_EQ(conn.transactionDepth(), 0);
    conn.execute(
        QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal) VALUES ('RO1')")); // still writable
}

} // namespace
