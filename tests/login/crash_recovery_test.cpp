// Company creation and the installation killed at each of their steps (SIGKILL in a child process, as a
// power cut would stop them), then run again: what a listed company names is whole and opens.
#include "login_support.h"

#include "login/company_logic.h"
#include "login/server_setup.h"
#include "platform/db/sqlite_file.h"
#include "server/schema_runner.h"

#include <QDir>
#include <QFile>

#include <csignal>

using namespace qo;
using platform::db::Connection;

namespace {

const QString CommonName = QStringLiteral("Rizor_Udirorore");

class CrashRecovery : public test::LoginTest {
protected:
    using InstallState = login::InstallState;

    void SetUp() override {
        LoginTest::SetUp();
        // The child is a fork of this process: its server, folders and environment are the test's own.
        GTEST_FLAG_SET(death_test_style, "fast");
    }

    // Runs `work` in a child process that QO_KILL_AT ends at `step`; expects it killed there.
    static void killedAt(const QString& step, const std::function<void()>& work) {
        EXPECT_EXIT(
            {
                qputenv("QO_KILL_AT", step.toUtf8());
                work();
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << step.toStdString();
    }

    login::CreateOutcome createNova(const QString& fiscalCode = QStringLiteral("RO555")) {
        server::Server s = server();
        Connection own = open(CommonName);
        Connection common = open(CommonName);
        login::NewCompany company;
        company.boxes = {{QStringLiteral("Firma_CF"), fiscalCode},
                         {QStringLiteral("Firma_Nume"), QStringLiteral("Nova SRL")}};
        company.databaseName = QStringLiteral("Nova_Db");
        return login::createCompany(s, own, common, company);
    }

    bool recordsScripts(const QString& database) {
        Connection c = open(database);
        return server::schemaVersion(c) > 0;
    }

    QStringList listedDatabases() {
        QStringList names;
        auto rs = open(CommonName).query(QStringLiteral("SELECT DataBaseName FROM Firme ORDER BY 1"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            names << rs->value(0).toString();
        return names;
    }

    // Every database that Firme names and the server holds records its scripts and opens with its
    // tables; those in `required` must be there.
    void expectListedWhole(const QStringList& required) {
        server::Server s = server();
        const QStringList listed = listedDatabases();
        for (const QString& name : required)
            EXPECT_TRUE(listed.contains(name) && s.databaseExists(name)) << name.toStdString();
        for (const QString& name : listed) {
            if (!s.databaseExists(name))
                continue;
            EXPECT_TRUE(recordsScripts(name)) << name.toStdString();
            EXPECT_NO_THROW(open(name).scalar(QStringLiteral("SELECT COUNT(*) FROM MA")))
                << name.toStdString();
        }
    }

    // Either nothing or the whole: every database the server holds records its scripts.
    void expectNothingPartMade() {
        for (const QString& name : server().databases())
            EXPECT_TRUE(recordsScripts(name)) << name.toStdString();
    }

    // After a run that finished, no temporary file or marker of a creation is left in the server folder.
    void expectNoLeftovers() {
        if (onPostgres())
            return;
        EXPECT_EQ(QDir(serverFolder()).entryList({QStringLiteral("*.qo-*")}, QDir::Files), QStringList());
    }

    InstallState installState() {
        return login::installState(access(QStringLiteral("Master")), access(CommonName));
    }
    login::InstallOutcome install() {
        return login::installDatabases(access(QStringLiteral("Master")), access(CommonName),
                                       [](const QString&, platform::dialogs::Icon) {});
    }

    // Every database off the server again, for the next step's run.
    void wipeServer() {
        server::Server s = server();
        for (const QString& name : s.databases()) {
            if (onPostgres())
                s.open(QString()).execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(name.toLower()));
            else
                platform::db::sqlitefile::remove(s.dataFileOf(name));
        }
    }

    void shipAlfa() {
        shipImages({{QStringLiteral("RO1"), QStringLiteral("Alfa SA"), QStringLiteral("Alfa_Db")},
                    {QStringLiteral("RO2"), QStringLiteral("Beta SRL"), QStringLiteral("Beta_Db")}});
    }
};

TEST_F(CrashRecovery, ACreationKilledAtAnyStepIsFinishedByItsNextRun) {
    for (const char* step : {"copy:Nova_Db", "schema:Nova_Db", "row:Nova_Db"}) {
        SCOPED_TRACE(step);
        createDatabases();
        server().createDatabase(QLatin1String(server::TemplateDatabase));

        killedAt(QLatin1String(step), [this] { createNova(); });
        // Nothing listed, and whatever is under the name is whole: the next run takes it up.
        EXPECT_FALSE(listedDatabases().contains(QStringLiteral("Nova_Db")));
        expectNothingPartMade();

        EXPECT_EQ(createNova(), login::CreateOutcome::Created);
        expectListedWhole({QStringLiteral("Nova_Db")});
        expectNoLeftovers();
        EXPECT_EQ(open(CommonName)
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM Firme WHERE Cod_Fiscal = 'RO555'"))
                      .toInt(),
                  1);
        wipeServer();
    }
}

TEST_F(CrashRecovery, ADatabaseLeftByAKilledCreationIsKeptOnceARowNamesIt) {
    createDatabases();
    server().createDatabase(QLatin1String(server::TemplateDatabase));
    killedAt(QStringLiteral("row:Nova_Db"), [this] { createNova(); });
    if (onPostgres()) {
        // One transaction: the schema went with the row.
        EXPECT_FALSE(server().databaseExists(QStringLiteral("Nova_Db")));
        return;
    }
    ASSERT_TRUE(server().databaseExists(QStringLiteral("Nova_Db")));
    addCompany(QStringLiteral("RO556"), QStringLiteral("Alta SRL"), QStringLiteral("NOVA_DB"));
    open(QStringLiteral("Nova_Db")).execute(QStringLiteral("INSERT INTO MA (Cod_MA_PF) VALUES ('A1')"));

    EXPECT_EQ(createNova(), login::CreateOutcome::DatabaseTaken);
    EXPECT_EQ(open(QStringLiteral("Nova_Db")).scalar(QStringLiteral("SELECT COUNT(*) FROM MA")).toInt(), 1);
}

TEST_F(CrashRecovery, AnInstallationKilledAtAnyStepIsFinishedByItsNextRun) {
    const char* steps[] = {"copy:Rizor_Udirorore", "schema:Rizor_Udirorore", "copy:QO_Etalon", "copy:Alfa_Db",
                           "schema:Alfa_Db"};
    shipAlfa();
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        killedAt(QLatin1String(step), [this] { install(); });
        EXPECT_NE(installState(), InstallState::Installed);
        expectNothingPartMade();

        EXPECT_EQ(install(), login::InstallOutcome::Completed);
        EXPECT_EQ(installState(), InstallState::Installed);
        expectListedWhole(
            {QStringLiteral("QO_Etalon"), QStringLiteral("Alfa_Db"), QStringLiteral("Beta_Db")});
        expectNoLeftovers();
        wipeServer();
    }
}

// Databases of no tables, as a killed run of an older build left them under their names, are made
// again rather than taken as installed.
TEST_F(CrashRecovery, AnInstallationRedoesADatabaseThatRecordsNoScript) {
    shipAlfa();
    EXPECT_THROW(login::installDatabases(
                     access(QStringLiteral("Master")), access(CommonName),
                     [](const QString&, platform::dialogs::Icon) {},
                     [] { throw Error(err::EngineError, QStringLiteral("the program was ended")); }),
                 Error);
    ASSERT_EQ(installState(), InstallState::Unfinished);
    for (const QString& name : {CommonName, QStringLiteral("Alfa_Db")}) {
        if (onPostgres()) {
            Connection c = server().open(QString());
            const QString schema = name.toLower();
            c.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
            c.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
            c.execute(QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(schema, name));
        } else {
            const QString path = serverFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
            QFile::remove(path);
            QFile empty(path);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
    }
    EXPECT_FALSE(recordsScripts(CommonName));

    EXPECT_EQ(install(), login::InstallOutcome::Completed);
    expectListedWhole({QStringLiteral("QO_Etalon"), QStringLiteral("Alfa_Db"), QStringLiteral("Beta_Db")});
}

} // namespace
