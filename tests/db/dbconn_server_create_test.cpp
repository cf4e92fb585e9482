// Creating and attaching databases: all or nothing, one at a time, never over an existing file.
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Drives the ways of making a database (from scripts, from an attached image, from a template)
// into failure, and checks that a refusal leaves nothing behind and harms nothing already there.
// The failures come from outside the code under test: an event trigger that rejects late DDL, two
// threads asking for one name together, a file or a dangling link already at the target path.
// Results are read through connections opened afterwards, or from the files themselves. Whoever
// calls refuseLastCommonScript must drop its trigger and function again before the next call,
// since it creates both under fixed names.
class ServerCreation : public qo::test::DbFixture {
protected:
    // Makes the server refuse to create the report catalogue, the common database's last script; with
    // `dropConnections` it also ends every other session on the database as it refuses (an administrator,
    // a restart), so that nothing but the failing transaction itself can clean up.
    void refuseLastCommonScript(bool dropConnections) {
        Connection c = open(QString());
        // The trigger runs inside the creating transaction, so its exception aborts that
        // transaction. It matches only identities ending in ".reports", in whatever schema, which
        // lets the DDL before that table through. The optional PERFORM must stand before RAISE,
        // which ends the function; ending a session is a signal that the rollback does not take
        // back.
        c.executeScript(
            QStringLiteral(
                "CREATE FUNCTION public.qo_test_refuse() RETURNS event_trigger LANGUAGE plpgsql AS $$ "
                "BEGIN IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands() "
                "WHERE object_identity LIKE '%.reports') THEN ") +
            (dropConnections
                 ? QStringLiteral("PERFORM pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND pid <> pg_backend_pid(); ")
                 : QString()) +
            QStringLiteral("RAISE EXCEPTION 'no report catalogue here'; END IF; END $$;"
                           "CREATE EVENT TRIGGER qo_test_refuse ON ddl_command_end "
                           "EXECUTE FUNCTION public.qo_test_refuse();"));
    }
};

TEST_F(ServerCreation, PostgresCreationFailingInItsLastScriptLeavesNothing) {
    if (!onPostgres())
        GTEST_SKIP() << "PostgreSQL builds a database in one transaction";
    server::Server s = server();
    s.ensureMaster();
    for (bool dropConnections : {false, true}) {
        refuseLastCommonScript(dropConnections);
        try {
            s.createDatabase(QLatin1String(CommonDatabase));
            // Records the failure without leaving the loop, so the clean-up at its end still runs.
            ADD_FAILURE() << "the creation went through";
        } catch (const Error& e) {
            // The source must be the last script: a failure in an earlier step would leave little
            // to roll back and prove less.
            EXPECT_EQ(e.source(), QStringLiteral("0004_reports.sql")) << e.what();
            if (!dropConnections) {
                EXPECT_TRUE(e.description().contains(QLatin1String("no report catalogue here"))) << e.what();
            }
        }
        // Opened anew in each round, because the refusal with dropConnections ends the sessions
        // that were open before it.
        Connection c = open(QString());
        EXPECT_EQ(c.query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'rizor_udirorore'"))
                      ->recordCount(),
                  0)
            << "dropping connections: " << dropConnections;
        // The trigger goes before the function it depends on, as PostgreSQL refuses to drop a
        // function still in use. The schema is dropped only if a failed check left it there, so
        // that one bad round does not spoil the next.
        c.executeScript(
            QStringLiteral("DROP SCHEMA IF EXISTS rizor_udirorore CASCADE;"
                           "DROP EVENT TRIGGER qo_test_refuse; DROP FUNCTION public.qo_test_refuse();"));
    }
    s.createDatabase(QLatin1String(CommonDatabase)); // nothing was left in the way
    EXPECT_TRUE(s.databaseExists(QLatin1String(CommonDatabase)));
}

// Each kind of creation, started twice at once under one name from two threads.
TEST_F(ServerCreation, TwoCreationsOfOneNameGiveOneDatabaseAndOneRefusal) {
    server::Server s = server();
    s.createDatabase(QLatin1String(CommonDatabase));
    s.createDatabase(QStringLiteral("QO_Etalon"));
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    {
        server::Server maker(ConnectionDescriptor::osAccount(images.path(), QString()));
        maker.createDatabase(QLatin1String(CommonDatabase));
        maker.createDatabase(QStringLiteral("QO_Etalon"));
        // Leaving write-ahead logging folds the log into the main file, so the single .db file
        // holds everything when it is attached as an image.
        maker.open(QStringLiteral("QO_Etalon")).executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    const QString image = images.path() + QStringLiteral("/QO_Etalon.db");

    using Make = std::function<void(server::Server&, const QString&)>;
    const QList<QPair<const char*, Make>> kinds{
        {"create", [](server::Server& x, const QString& n) { x.createDatabase(n); }},
        {"attach", [&](server::Server& x, const QString& n) { x.attach(n, image); }},
        {"template",
         [](server::Server& x, const QString& n) { x.createFromTemplate(n, QStringLiteral("QO_Etalon")); }},
    };
    int round = 0;
    for (const auto& [kind, make] : kinds) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Six rounds in all, each with a fresh name: Firma_1 and Firma_2 for create, Firma_3
            // and Firma_4 for attach, Firma_5 and Firma_6 for template.
            const QString name = QStringLiteral("Firma_%1").arg(++round);
            std::atomic<int> ready{0};
            // Each thread writes only its own slot, and the slots are read after both joins, so
            // they need no lock.
            QStringList refusals[2];
            bool made[2] = {false, false};
            // The init-capture copies `make`, since C++17 does not let a lambda capture a
            // structured binding directly. The other captures are references to locals, which the
            // joins below keep alive long enough.
            auto run = [&, make = make](int i) {
                // Each thread has a server object of its own, so the exclusion cannot rest on a
                // lock inside one shared object.
                server::Server own = server();
                ++ready;
                // Spins until both threads have their server, so that the two creations start as
                // close together as possible.
                while (ready.load() < 2) {
                }
                try {
                    // The second thread asks in capitals, so the names clash only if letter case
                    // is ignored.
                    make(own, i == 0 ? name : name.toUpper());
                    made[i] = true;
                } catch (const Error& e) {
                    refusals[i] << e.description();
                }
            };
            std::thread a(run, 0), b(run, 1);
            a.join();
            b.join();
            EXPECT_NE(made[0], made[1]) << kind << ": " << refusals[0].join(QLatin1Char(' ')).toStdString()
                                        << " / " << refusals[1].join(QLatin1Char(' ')).toStdString();
            // The loser's message quotes the name as the loser wrote it: if thread 0 makes
            // Firma_3, thread 1 must read "Database 'FIRMA_3' already exists."
            const QStringList refusal = made[0] ? refusals[1] : refusals[0];
            EXPECT_EQ(refusal.join(QLatin1Char('|')).toStdString(),
                      QStringLiteral("Database '%1' already exists.")
                          .arg(made[0] ? name.toUpper() : name)
                          .toStdString())
                << kind;
            EXPECT_TRUE(s.databaseExists(name)) << kind;
            Connection c = open(name);
            // The winner's database must be complete; a loser that cleaned up after itself too
            // widely would show here.
            EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema")).toInt(), 0) << kind;
        }
    }
}

// The file helper under every SQLite creation: a new file or nothing, whatever stands at the name.
TEST_F(ServerCreation, SqliteCopyOntoAnExistingFileIsRefused) {
    const QString source = serverFolder() + QStringLiteral("/Sursa.db");
    sqlitefile::createNew(source);
    const QString taken = serverFolder() + QStringLiteral("/Luat.db");
    const QString link = serverFolder() + QStringLiteral("/Legatura.db"); // leads nowhere yet
    const QString linkTarget = serverFolder() + QStringLiteral("/alt_loc.db");
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not to be lost");
    file.close();
    // A plain existence check follows the link and reports nothing there, yet the name is taken.
    ASSERT_TRUE(QFile::link(linkTarget, link));
    for (const QString& from : {source, QString()}) {
        EXPECT_THROW(sqlitefile::createNew(taken, from), Error);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("not to be lost"));
        file.close();
        EXPECT_THROW(sqlitefile::createNew(link, from), Error);
        // Writing through the link would have created its target, so the target must still be
        // missing.
        EXPECT_FALSE(QFile::exists(linkTarget));
    }
    // A missing source leaves nothing at the name.
    EXPECT_THROW(sqlitefile::createNew(serverFolder() + QStringLiteral("/Nou.db"),
                                       serverFolder() + QStringLiteral("/Lipsa.db")),
                 Error);
    EXPECT_FALSE(QFile::exists(serverFolder() + QStringLiteral("/Nou.db")));
}

} // namespace
