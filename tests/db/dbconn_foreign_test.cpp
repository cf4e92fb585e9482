// Another program's database on the same server: opened read-only as it stands, with nothing attached
// and the login checked against that database alone; and the hooks that wait for a transaction's end.
#include "support/db_fixture.h"
#include "support/error_of.h"
#include "support/foreign_database.h"

#include "platform/core/error.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

using namespace qo;
using namespace qo::platform::db;

namespace {

const QString Other = QStringLiteral("Alt_Program");
const QString OtherScript =
    QStringLiteral("CREATE TABLE Firme (Nume_firma VARCHAR(100), Cod_Fiscal VARCHAR(30), "
                   "DataBaseName VARCHAR(128));\n"
                   "INSERT INTO Firme VALUES ('Alfa SRL', '123', 'Brend_Alfa');\n");

class ForeignOpenTest : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        test::createForeignDatabase(serverName(), Other, OtherScript);
    }
};

TEST_F(ForeignOpenTest, ReadsTheDatabaseAsItStandsWithNothingAttached) {
    const QByteArray before = test::foreignFileBytes(serverName(), Other);
    {
        Connection c;
        c.openForeign(access(Other));
        EXPECT_TRUE(c.isReadOnly());
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nume_firma FROM Firme")).toString(),
                  QStringLiteral("Alfa SRL"));
        EXPECT_NE(errorOf([&] { c.execute(QStringLiteral("DELETE FROM Firme")); }), 0);
        if (!onPostgres()) {
            EXPECT_EQ(c.rawRows(QStringLiteral("PRAGMA database_list")).size(), 1);
            EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        } else {
            EXPECT_NE(errorOf([&] { c.query(QStringLiteral("SELECT * FROM Firme_Tari")); }), 0);
        }
    }
    EXPECT_EQ(test::foreignFileBytes(serverName(), Other), before);
    Connection c;
    EXPECT_EQ(errorOf([&] { c.openForeign(access(QStringLiteral("Lipsa"))); }), err::Unreachable);
    EXPECT_EQ(errorOf([&] { c.openForeign(access(QStringLiteral("../Rizor_Udirorore"))); }),
              err::Unreachable);
}

// A login needs a role in that database only, not in the common one a company connection attaches.
TEST_F(ForeignOpenTest, TheLoginNeedsARoleInThatDatabaseOnly) {
    const QString login = uniqueLogin(QStringLiteral("vama"));
    server().createLogin(login, QStringLiteral("Parola1"));
    const QString server = onPostgres() ? tcpServerName() : serverName();
    auto foreign = [&](const QString& password) {
        return errorOf([&] {
            Connection c;
            c.openForeign(ConnectionDescriptor::login(server, Other, login, password));
            c.query(QStringLiteral("SELECT * FROM Firme"));
        });
    };
    EXPECT_NE(foreign(QStringLiteral("Parola1")), 0); // no right there yet
    test::grantForeignRead(serverName(), Other, login);
    EXPECT_EQ(foreign(QStringLiteral("Parola1")), 0);
    EXPECT_EQ(foreign(QStringLiteral("gresita")), err::LoginRefused);
    if (!onPostgres()) { // the company rule would ask for a role in the common database
        EXPECT_EQ(errorOf([&] {
                      Connection c;
                      c.open(ConnectionDescriptor::login(server, Other, login, QStringLiteral("Parola1")));
                  }),
                  err::LoginRefused);
    }
}

// What the engine refuses inside a transaction waits for the outermost one to end, after a procedure
// call whether it succeeded or failed.
TEST_F(ForeignOpenTest, IdleHooksRunOnceTheCallsTransactionHasEnded) {
    Connection c = open(QLatin1String(Company));
    auto registry = std::make_shared<ProcedureRegistry>();
    c.setProcedures(registry);
    QList<int> depths;
    for (const bool fails : {false, true}) {
        registry->registerProcedure(QStringLiteral("P"), {{}, true}, [&, fails](ProcedureContext& ctx) {
            ctx.connection().whenIdle([&] { depths.append(c.transactionDepth()); });
            EXPECT_TRUE(depths.isEmpty());
            if (fails)
                ctx.fail(QStringLiteral("nu"));
        });
        QVariantList values;
        depths.clear();
        const qint32 error = errorOf([&] { c.procedures().call(c, QStringLiteral("P"), values); });
        EXPECT_EQ(error != 0, fails);
        EXPECT_EQ(depths, QList<int>{0});
    }
    depths.clear();
    {
        Transaction outer(c);
        QVariantList values;
        registry->registerProcedure(QStringLiteral("P"), {{}, true}, [&](ProcedureContext& ctx) {
            ctx.connection().whenIdle([&] { depths.append(c.transactionDepth()); });
        });
        c.procedures().call(c, QStringLiteral("P"), values);
        EXPECT_TRUE(depths.isEmpty()); // the caller's transaction is still open
    }
    c.runIdleHooks();
    EXPECT_EQ(depths, QList<int>{0});
    c.whenIdle([&] { depths.append(-1); }); // nothing open: at once
    EXPECT_EQ(depths.size(), 2);
}

} // namespace
