// The server update on both engines: the connection, the package's scripts per database with their logs,
// the companies Firme lists, and the report catalogue.
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "server/schema_runner.h"
#include "support/db_fixture.h"
#include "updater/frm_update.h"
#include "updater/server_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qo;
using platform::db::Connection;
using platform::db::ConnectionDescriptor;

namespace {

// The expected log lines spell this name out as a literal, so a change here has to be made there
// too.
const QString Common = QStringLiteral("Rizor_Udirorore");

// Gives each test a package folder with Script/Comun, Script/DB and Script/Master, and a set of
// databases to update. A test writes scripts numbered from the current schema version, lists
// companies in Firme, calls run() and then reads the versions, the log files and the recorded
// dialogs. Scripts in Comun go to the common database, those in Master to Master, and those in DB
// to each company database that Firme names.
class ServerUpdate : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        package_ = programFolder() + QStringLiteral("/pachet");
        for (const char* sub : {"Script/Comun", "Script/DB", "Script/Master"})
            QDir().mkpath(package_ + QLatin1Char('/') + QLatin1String(sub));
        createDatabases();
        Connection common = open(Common);
        // Starts from an empty company list, so a run visits the companies a test adds with
        // company() and no others. The yield count and the exact log texts depend on this.
        common.execute(QStringLiteral("DELETE FROM Firme"));
    }

    // Writing the same name again replaces the script. A failed ASSERT leaves this helper only;
    // the calling test goes on.
    void script(const char* folder, const QString& name, const QByteArray& text) const {
        QFile f(package_ + QStringLiteral("/Script/") + QLatin1String(folder) + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Pads the number to four digits, the form the runner accepts: 7 with "_nou.sql" gives
    // "0007_nou.sql".
    static QString numbered(int number, const char* rest) {
        return QStringLiteral("%1%2").arg(number, 4, 10, QLatin1Char('0')).arg(QLatin1String(rest));
    }
    // The fiscal code doubles as the company's name. The database is a QVariant so that a test can
    // store NULL in the column.
    void company(const QString& fiscalCode, const QVariant& database) {
        open(Common).execute(
            QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
            {fiscalCode, fiscalCode, database});
    }
    // Opens its own connection on each call, so it sees what the update left in the database and
    // not the state of an earlier session.
    int version(const QString& database) const {
        Connection c = open(database);
        return server::schemaVersion(c);
    }
    // The log keeps the script's full name and adds .txt: 0007_nou.sql is logged in
    // LOG/0007_nou.sql.txt. A missing file reads as an empty string, so a check that some text is
    // absent passes on a missing log too.
    QString log(const QString& scriptFile) const {
        QFile f(package_ + QStringLiteral("/LOG/") + scriptFile + QStringLiteral(".txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The operating-system account on SQLite; on PostgreSQL the test's superuser, let in by its socket.
    updater::ServerUpdateRequest request() const {
        // The values go in by position, and two neighbouring strings swapped here would still
        // compile. The password is the text the log search looks for, so both literals have to
        // stay the same.
        return {serverName(),
                Common,
                onPostgres() ? QStringLiteral("root") : QStringLiteral("sa"),
                QStringLiteral("Parola-Secreta-77"),
                QString(),
                QString(),
                package_};
    }
    // Resets the counter first, so yields_ holds the calls of the latest run alone.
    updater::ServerUpdateOutcome run(const updater::ServerUpdateRequest& r) {
        yields_ = 0;
        return updater::Server_Update(r, [this] { ++yields_; });
    }
    // Decides by trying to read the table. Any Error, from the opening or from the query, counts
    // as no table.
    bool hasTable(const QString& database, const QString& table) const {
        try {
            open(database).query(QStringLiteral("SELECT * FROM ") + table);
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    QString package_;
    int yields_ = 0;
};

// With the common database at version v, scripts v-1 and v are old and only v+1 runs. The second
// run finds the database at v+1 and skips that script as well.
TEST_F(ServerUpdate, OnlyNewerScriptsOfTheRunnersFormRunAndTheLogsSaySo) {
    // The numbers are taken from the version found, not written as constants, so the test still
    // holds when the product gains schema scripts.
    const int v = version(Common);
    script("Comun", numbered(v - 1, "_vechi.sql"), "CREATE TABLE Upd_Vechi (A INTEGER);");
    script("Comun", numbered(v, "_curent.sql"), "CREATE TABLE Upd_Curent (A INTEGER);");
    const QString third = numbered(v + 1, "_X.SQL");
    script("Comun", third, "CREATE TABLE Upd_Nou (Cod CODE(10) NOT NULL PRIMARY KEY, Nume VARCHAR(40));");
    script("Comun", QStringLiteral("01.sql"), "CREATE TABLE Upd_Fara_Numar (A INTEGER);");
    // The leading dot hides the file. Were it read, its number v+2 would take the database one
    // version further than the test expects.
    script("Comun", QStringLiteral(".") + numbered(v + 2, "_ascuns.sql"),
           "CREATE TABLE Upd_Ascuns (A INTEGER);");
    script("Comun", QStringLiteral("readme.txt"), "nu se citeste");
    const QString master = QStringLiteral("Master");
    const int m = version(master);
    script("Master", numbered(m + 1, "_upd.sql"), "CREATE TABLE Upd_Master (A INTEGER);");
    const QString reports = programFolder() + QStringLiteral("/Rapoarte/");
    QDir().mkpath(reports);
    updater::ServerUpdateRequest r = request();
    r.reportFolder = reports;

    const auto first = run(r);
    EXPECT_TRUE(first.connected);
    EXPECT_TRUE(first.failures.isEmpty());
    EXPECT_EQ(dialogs().lines(),
              QStringList({QStringLiteral("Actualizare | CONEXIUNE REALIZATA"),
                           QStringLiteral("Actualizare | SERVER - Actualizare Terminata")}));
    EXPECT_EQ(version(Common), v + 1);
    EXPECT_EQ(version(master), m + 1);
    // Compares the whole file, so it also fixes that there is one entry, that it starts with the
    // database's name and that it ends in CRLF.
    EXPECT_EQ(log(numbered(m + 1, "_upd.sql")), QStringLiteral("Master: aplicat\r\n"));
    for (const char* table : {"Upd_Vechi", "Upd_Curent", "Upd_Fara_Numar", "Upd_Ascuns"})
        EXPECT_FALSE(hasTable(Common, QLatin1String(table))) << table;
    // Counts the two columns, Cod and Nume. SQLite keeps a table name as written while PostgreSQL
    // folds an unquoted one to lower case, so the name is lowered before the comparison.
    EXPECT_EQ(
        open(Common)
            .query(QStringLiteral("SELECT column_name FROM qo_columns WHERE LOWER(object_name) = 'upd_nou'"))
            ->recordCount(),
        2);
    EXPECT_EQ(log(third), QStringLiteral("Rizor_Udirorore: aplicat\r\n"));
    // A .sql file without a proper number is not run, yet it gets a log entry; readme.txt gets no
    // log at all.
    EXPECT_TRUE(log(QStringLiteral("01.sql")).startsWith(QStringLiteral("Rizor_Udirorore: neaplicat")));
    EXPECT_FALSE(QFile::exists(package_ + QStringLiteral("/LOG/readme.txt.txt")));
    // Every report row must carry the requested folder. An empty table would satisfy this as well,
    // which is why the count of all rows is checked below.
    EXPECT_EQ(open(Common)
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Reports WHERE XML_PATH <> ?"), {reports})
                  .toInt(),
              0);
    EXPECT_EQ(yields_, 4); // after the connection, after each database (master, common), after the catalogue
    EXPECT_GT(open(Common).scalar(QStringLiteral("SELECT COUNT(*) FROM Reports")).toInt(), 0);

    // Clears the recorded dialogs so that the last one read below can only come from the second
    // run.
    dialogs().clear();
    run(request());
    EXPECT_EQ(version(Common), v + 1);
    // The first run wrote "aplicat" to this same file. An exact match with the skip entry alone
    // shows that a run starts its logs afresh and does not append to them.
    EXPECT_EQ(log(third),
              QStringLiteral("Rizor_Udirorore: sarit: baza de date are versiunea %1\r\n").arg(v + 1));
    EXPECT_TRUE(log(numbered(v, "_curent.sql")).contains(QStringLiteral("sarit")));
    EXPECT_EQ(dialogs().lines().last(), QStringLiteral("Actualizare | SERVER - Actualizare Terminata"));
    // The password reaches no log.
    for (const QString& file : QDir(package_ + QStringLiteral("/LOG")).entryList(QDir::Files))
        EXPECT_FALSE(log(file.chopped(4)).contains(QStringLiteral("Parola-Secreta-77")));
}

// Two companies get the same two scripts, and the first script fails in Firma_Test only. That
// database stays at v and its next script is not tried, while Firma_Doi goes on to v+2.
TEST_F(ServerUpdate, AFailingScriptStopsOnlyItsDatabaseAndTheMessageNamesIt) {
    const QString second = QStringLiteral("Firma_Doi");
    server().createDatabase(second);
    company(QStringLiteral("RO1"), QLatin1String(Company));
    company(QStringLiteral("RO2"), second);
    const int v = version(QLatin1String(Company));
    // The script numbers below are computed from v once and have to be new for both databases, so
    // both must start at the same version.
    ASSERT_EQ(version(second), v);
    // Makes the second CREATE TABLE of the failing script collide here; Firma_Doi has no such
    // table, so the same script succeeds there.
    open(QLatin1String(Company)).execute(QStringLiteral("CREATE TABLE Upd_Tabel (A INTEGER)"));
    const QString failing = numbered(v + 1, "_upd_tabel.sql");
    const QString next = numbered(v + 2, "_upd_urmator.sql");
    // Refused halfway: its first statement is rolled back with it.
    script("DB", failing, "CREATE TABLE Upd_Primul (A INTEGER);\nCREATE TABLE Upd_Tabel (A INTEGER);");
    script("DB", next, "CREATE TABLE Upd_Urmator (A INTEGER);");

    const auto outcome = run(request());
    EXPECT_EQ(version(QLatin1String(Company)), v);
    EXPECT_FALSE(hasTable(QLatin1String(Company), QStringLiteral("Upd_Urmator")));
    // Upd_Primul was created by the statement before the failing one. Its absence shows that the
    // script is applied as a whole or not at all.
    EXPECT_FALSE(hasTable(QLatin1String(Company), QStringLiteral("Upd_Primul")));
    EXPECT_EQ(version(second), v + 2);
    // Each entry ends in CRLF, so a plain split would give an empty last piece; SkipEmptyParts
    // drops it and leaves one entry per company.
    const QStringList entries = log(failing).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries.at(0).startsWith(QStringLiteral("Firma_Test: EROARE ")));
    EXPECT_EQ(entries.at(1), QStringLiteral("Firma_Doi: aplicat"));
    // The script after the failed one still gets an entry for Firma_Test, with the reason it was
    // not applied.
    EXPECT_EQ(log(next),
              QStringLiteral("Firma_Test: neaplicat: un script anterior a esuat\r\nFirma_Doi: aplicat\r\n"));
    // The script held back by the earlier failure is not counted as a second one.
    ASSERT_EQ(outcome.failures.size(), 1);
    const auto& message = dialogs().records().last();
    EXPECT_EQ(message.title, QStringLiteral("Actualizare"));
    EXPECT_EQ(message.icon, platform::dialogs::Icon::Critical);
    EXPECT_TRUE(message.text.contains(QStringLiteral("Firma_Test - scriptul ") + failing))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(package_ + QStringLiteral("/LOG"))) << message.text.toStdString();
    // The failure message takes the place of the success message; they are not shown one after the
    // other.
    EXPECT_FALSE(dialogs().texts().contains(QStringLiteral("SERVER - Actualizare Terminata")));
}

// Six rows show the ways a company can be listed: a name that is a path, the common database
// itself, a database the server lacks, a NULL name, and one real company twice. Only the missing
// database is a failure.
TEST_F(ServerUpdate, CompanyRowsThatNameNoCompanyDatabaseArePassedOver) {
    for (const auto& [code, name] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"RO1", QStringLiteral("../x")},
             {"RO2", Common},
             {"RO3", QStringLiteral("Nu_Exista")},
             {"RO4", QVariant(QMetaType(QMetaType::QString))},
             {"RO5", QLatin1String(Company)},
             {"RO6", QLatin1String(Company)}})
        company(QLatin1String(code), name);
    const int v = version(QLatin1String(Company));
    const QString added = numbered(v + 1, "_adaugat.sql");
    // Makes repeated runs visible. On the empty table COUNT(*) is 0, so one run inserts one row; a
    // second run would leave two rows, and the final count would be 2 instead of 1.
    script("DB", added, "INSERT INTO Upd_Numarator (A) SELECT COUNT(*) FROM Upd_Numarator;");
    open(QLatin1String(Company)).execute(QStringLiteral("CREATE TABLE Upd_Numarator (A INTEGER)"));
    // Taken before the run to show that visiting a missing name creates nothing. SQLite by default
    // creates a database file when it opens one that does not exist.
    const QStringList before = server().databases();

    const auto outcome = run(request());
    // The NULL name of RO4 is in neither list: it is not reported as passed over, nor does it
    // count as a failure.
    EXPECT_EQ(outcome.passedOver, QStringList({QStringLiteral("../x"), Common}));
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures.first().database, QStringLiteral("Nu_Exista"));
    EXPECT_EQ(server().databases(), before);
    const QString entries = log(added);
    EXPECT_TRUE(entries.contains(QStringLiteral("../x: trecuta cu vederea")));
    // Listing the common database in Firme does not make it a company: the DB script is not
    // applied to it.
    EXPECT_TRUE(entries.contains(QStringLiteral("Rizor_Udirorore: trecuta cu vederea")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Nu_Exista: neactualizata: lipseste de pe server")));
    // A name listed twice is visited twice: applied, then skipped.
    EXPECT_TRUE(entries.contains(QStringLiteral("Firma_Test: aplicat\r\nFirma_Test: sarit")));
    EXPECT_EQ(
        open(QLatin1String(Company)).scalar(QStringLiteral("SELECT COUNT(*) FROM Upd_Numarator")).toInt(), 1);
}

// A row in Master's Instalare_In_Curs marks an installation that was begun and not ended. With it
// present, a company database that does not exist is explained by that installation.
TEST_F(ServerUpdate, AnUnfinishedInstallationIsReportedAsSuch) {
    open(QStringLiteral("Master"))
        .execute(
            QStringLiteral("INSERT INTO Instalare_In_Curs (Baza_Date, Inceputa_La) VALUES (?, '2026-12-15')"),
            {Common});
    company(QStringLiteral("RO1"), QStringLiteral("Firma_Neinstalata"));
    const auto outcome = run(request());
    EXPECT_TRUE(outcome.unfinishedInstallation);
    const QString text = dialogs().texts().last();
    EXPECT_TRUE(text.contains(QStringLiteral("Instalarea bazelor de date nu a fost terminata")))
        << text.toStdString();
    // Without the marker row, a missing database is logged with "lipseste". Here that wording must
    // give way to the one about the installation.
    EXPECT_FALSE(text.contains(QStringLiteral("lipseste"))) << text.toStdString();
}

// Two logins must be refused on connecting: an owner with a wrong password, and a reader whose
// password is right but whose role cannot write. In both cases no script may run.
TEST_F(ServerUpdate, AWrongPasswordOrAReadOnlyLoginFailsToConnect) {
    server::Server s = server();
    // PostgreSQL roles belong to the whole cluster and not to one database, so a fixed name could
    // collide with a login left by another test.
    const QString owner = uniqueLogin(QStringLiteral("upd"));
    s.createLogin(owner, QStringLiteral("Parola1"));
    s.addRoleMember(Common, QStringLiteral("db_owner"), owner);
    const QString reader = uniqueLogin(QStringLiteral("cit"));
    s.createLogin(reader, QStringLiteral("Parola1"));
    s.addRoleMember(Common, QStringLiteral("db_DoarCitire"), reader);
    // Leaves a script waiting to be applied. Without one, the version check in the loop would hold
    // even if the update had gone on after the refusal.
    script("Comun", numbered(version(Common) + 1, "_nou.sql"), "CREATE TABLE Upd_Nou (A INTEGER);");
    const int v = version(Common);

    const struct {
        QString user, password;
    } refused[] = {{owner, QStringLiteral("gresita")}, {reader, QStringLiteral("Parola1")}};
    for (const auto& c : refused) {
        if (onPostgres() && c.user == reader)
            continue; // a PostgreSQL reader cannot write, and the scripts' failure says so
        dialogs().clear();
        updater::ServerUpdateRequest r = request();
        r.user = c.user;
        r.password = c.password;
        EXPECT_FALSE(run(r).connected) << c.user.toStdString();
        EXPECT_EQ(dialogs().lines(),
                  QStringList{QStringLiteral("Eroare | EROARE LA CONECTARE\r\nSe va actualiza doar local")});
        EXPECT_EQ(version(Common), v);
    }
}

// The server and the login are those the other tests connect with, and the named database exists.
// Being a company's database and not the common one is enough to refuse it.
TEST_F(ServerUpdate, ACommonBoxNamingAnotherDatabaseFailsToConnect) {
    updater::ServerUpdateRequest r = request();
    r.databaseName = QLatin1String(Company);
    EXPECT_FALSE(run(r).connected);
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("Eroare | EROARE LA CONECTARE\r\nSe va actualiza doar local")});
}

// The reader gets its role before the table exists, so the read works only if the update leaves a
// new table open to the roles already given.
TEST_F(ServerUpdate, ACompanysReadOnlyLoginReadsATableAPackageScriptAdded) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite reads are file rights";
    server::Server s = server();
    const QString reader = uniqueLogin(QStringLiteral("cit"));
    s.createLogin(reader, QStringLiteral("Parola1"));
    s.addRoleMember(Common, QStringLiteral("db_DoarCitire"), reader);
    s.addRoleMember(QLatin1String(Company), QStringLiteral("db_DoarCitire"), reader);
    // Without this row the update would not visit the company, and the table would never be
    // created.
    company(QStringLiteral("RO1"), QLatin1String(Company));
    script("DB", numbered(version(QLatin1String(Company)) + 1, "_citit.sql"),
           "CREATE TABLE Upd_Citit (A INTEGER);\nINSERT INTO Upd_Citit (A) VALUES (7);");
    ASSERT_TRUE(run(request()).failures.isEmpty());
    // Connects as the reader itself. The account that ran the update is a superuser and could read
    // the table whatever rights it carried.
    Connection c;
    c.open(
        ConnectionDescriptor::login(serverName(), QLatin1String(Company), reader, QStringLiteral("Parola1")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT A FROM Upd_Citit")).toInt(), 7);
}

// Drives both parts through the window with a package folder that has nothing in it. Empty parts
// are not errors: each one still ends with its own message, the server's first.
TEST_F(ServerUpdate, TheWindowRunsBothPartsAndAPackageWithoutFoldersStillEnds) {
    QDir(package_).removeRecursively(); // no Script, EXE or copy folders
    QDir().mkpath(package_);
    // The registry has to know the updater's forms before load can create one by name.
    updater::registerUpdaterForms();
    auto* form =
        platform::forms::registry().load<updater::Frm_Update>(QLatin1String(updater::UpdaterWindowName));
    form->setPackageFolder(package_);
    platform::forms::registry().show(form);
    form->control<QLineEdit>(QStringLiteral("TxtServerName"))->setText(serverName());
    form->control<QLineEdit>(QStringLiteral("TxtUserName"))->setText(request().user);
    form->control<QLineEdit>(QStringLiteral("TxtEXEPath"))->setText(programFolder());
    QTest::mouseClick(form->control<QPushButton>(QStringLiteral("CmdUpdate")), Qt::LeftButton);
    EXPECT_EQ(dialogs().lines(),
              QStringList({QStringLiteral("Actualizare | CONEXIUNE REALIZATA"),
                           QStringLiteral("Actualizare | SERVER - Actualizare Terminata"),
                           QStringLiteral("Actualizare | LOCAL - Actualizare Terminata")}));
    // The log folder is made even when there is no script to write about.
    EXPECT_TRUE(QFileInfo(package_ + QStringLiteral("/LOG")).isDir());
    EXPECT_TRUE(QFileInfo(programFolder() + QStringLiteral("/SaveApp")).isDir());
    // This fixture does not keep track of windows, so the test unloads its own.
    platform::forms::registry().unload(form);
}

// "(local)" in any letter case, "." and an empty name all mean the Database folder under the given
// program folder. Other names pass through unchanged.
TEST(UpdaterServerName, LocalNamesTheInstallationsDatabaseFolder) {
    EXPECT_EQ(updater::updaterServerName(QStringLiteral("(local)"), QStringLiteral("/opt/q/")),
              QStringLiteral("/opt/q/Database"));
    EXPECT_EQ(updater::updaterServerName(QStringLiteral("(LOCAL)"), QStringLiteral("/opt/q/")),
              QStringLiteral("/opt/q/Database"));
    EXPECT_EQ(updater::updaterServerName(QStringLiteral("."), QStringLiteral("/opt/q/")),
              QStringLiteral("/opt/q/Database"));
    // A blank folder counts as none, so the running program's own folder is used instead.
    EXPECT_EQ(updater::updaterServerName(QString(), QStringLiteral(" ")),
              platform::paths::programFolder() + QStringLiteral("/Database"));
    // A real server name keeps its port, and the folder has no part in the result.
    EXPECT_EQ(updater::updaterServerName(QStringLiteral("db.firma.ro:5432"), QStringLiteral("/opt/q/")),
              QStringLiteral("db.firma.ro:5432"));
}

} // namespace
