// Index maintenance from the menu, on the test's server (SQLite, or PostgreSQL when configured).
#include "login/index_maintenance.h"
#include "login/menu_dispatch.h"
#include "mainwindow_support.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_recorder.h"

#include <QFile>

namespace qo::test {
namespace {

using platform::db::Connection;

class MainWindowReindexTest : public MainWindowDbTest {
protected:
    void SetUp() override {
        // The base must run first: it resets the shared state and writes a placeholder server
        // name, which would overwrite the values set below.
        MainWindowDbTest::SetUp();
        createDatabases();
        core::SharedState& s = core::shared();
        s.Server_Name = serverName();
        s.Company_Database_Name = QLatin1String(Company);
        // These two play the connections a login leaves open. The unreachable-server test checks
        // that a failed run does not disturb them.
        s.Common_Connection = std::make_shared<Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<Connection>(open(QLatin1String(Company)));
    }

    // Counts over a connection of its own, with the catalogue query of the engine in use. Both
    // filters leave out views, so the result can be compared with the number the maintenance
    // message reports.
    int tablesOfCompany() {
        Connection c = open(QLatin1String(Company));
        return c.dialect().isSqlite()
                   ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
                         .toInt()
                   : c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                             "table_schema = current_schema() AND table_type = 'BASE TABLE'"))
                         .toInt();
    }
};

TEST_F(MainWindowReindexTest, CountsTheTablesOfThisRunOnly) {
    const int tables = tablesOfCompany();
    // With no tables, a total that wrongly grew from run to run would still read 0 and the test
    // would prove nothing.
    ASSERT_GT(tables, 0);
    loadMain();
    login::MenuDispatcher::run(QStringLiteral("Reindexare"));
    login::MenuDispatcher::run(QStringLiteral("Reindexare")); // earlier rows are not counted again
    const QString expected = QStringLiteral("Mesaj | Tabele REINDEXATE : ") + QString::number(tables);
    // With 12 tables both messages must say 12; a total carried over from the first run would make
    // the second say 24.
    EXPECT_EQ(dialogs().lines(), (QStringList{expected, expected}));
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::Information);
}

TEST_F(MainWindowReindexTest, DatabaseWithoutTablesReindexesNothing) {
    if (onPostgres())
        GTEST_SKIP() << "every PostgreSQL database of the program is built with its tables";
    // An empty database file: a database of the server without a single table.
    ASSERT_TRUE(QFile(serverFolder() + QStringLiteral("/Gol.db")).open(QIODevice::WriteOnly));
    // Only the name changes here; Company_Connection still leads to the Company database. The
    // expected 0 therefore shows that the run goes by the shared name and not by the connection
    // already open.
    core::shared().Company_Database_Name = QStringLiteral("Gol");
    login::runIndexMaintenance();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | Tabele REINDEXATE : 0")});
}

TEST_F(MainWindowReindexTest, UnreachableServerIsReportedAndTheLoginConnectionsKeepWorking) {
    // The folder does not exist, so the run cannot open its database there, while the connections
    // opened in SetUp were made under the real server name.
    core::shared().Server_Name = programFolder() + QStringLiteral("/nu_exista");
    login::runIndexMaintenance();
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& r = dialogs().records()[0];
    EXPECT_EQ(r.title, QStringLiteral("EROARE"));
    EXPECT_EQ(r.icon, platform::dialogs::Icon::Critical);
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("Eroare : -2147467259\r\n"))) << r.text.toStdString();
    // The text after the heading depends on the engine, so the test asks only that there is some.
    EXPECT_GT(r.text.size(), QStringLiteral("Eroare : -2147467259\r\n").size());

    core::SharedState& s = core::shared();
    EXPECT_NO_THROW(s.Common_Connection->scalar(QStringLiteral("SELECT COUNT(*) FROM Firme")));
    EXPECT_TRUE(s.Company_Connection->isOpen());
    EXPECT_EQ(s.Company_Connection->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

} // namespace
} // namespace qo::test
