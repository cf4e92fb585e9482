// The server stand-in: databases, attaching shipped images, schema versions.
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "server/schema_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Checks the server's work on whole databases: listing and finding them, attaching an image file,
// upgrading, copying from a template and reindexing. A test calls the server and then reads the
// outcome through ordinary connections, often comparing row counts or schema versions. Most start
// from createDatabases(); the attach test does not, because it brings in the common database
// itself and the name must still be free. Refusals are followed where it matters by a check that
// no half-made database or table remains.
class ServerTest : public qo::test::DbFixture {};

TEST_F(ServerTest, ListsItsDatabasesButNotItself) {
    createDatabases();
    server::Server s = server();
    const QStringList names = s.databases();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Firma_Test"), QStringLiteral("Rizor_Udirorore")}));
    EXPECT_TRUE(s.databaseExists(QStringLiteral("firma_test")));
    EXPECT_FALSE(s.databaseExists(QStringLiteral("Master")));
    EXPECT_FALSE(s.dataFileOf(QStringLiteral("Firma_Test")).isEmpty());
    // An unknown name gives an empty path, not an error.
    EXPECT_TRUE(s.dataFileOf(QStringLiteral("Alta")).isEmpty());
    // Two separate refusals: a name already taken in another letter case, and a name with a space
    // and a semicolon in it.
    EXPECT_THROW(s.createDatabase(QStringLiteral("FIRMA_TEST")), Error);
    EXPECT_THROW(s.createDatabase(QStringLiteral("Nume rau;")), Error);
}

TEST_F(ServerTest, AttachCopiesTheImageRows) {
    // An image as the build makes them, with one company more than the scripts ship.
    QTemporaryDir imageDir;
    {
        // A second server over a temporary folder makes the image. The block closes its connection
        // before the file is copied below.
        server::Server maker(ConnectionDescriptor::osAccount(imageDir.path(), QString()));
        maker.createDatabase(QLatin1String(CommonDatabase));
        Connection c = maker.open(QLatin1String(CommonDatabase));
        // The picture is five bytes ending in a zero byte, hence the explicit length; handling it
        // as C text anywhere on the way would lose that byte.
        c.execute(
            QStringLiteral(
                "INSERT INTO Firme (Cod_Fiscal, Nume_Firma, ValoareStatistica, Antet) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("RO123"), QStringLiteral("Alfa SRL"), 1, QByteArray("\x89PNG\x00", 5)});
        // Brings any write-ahead log into the main file, as only that one file is copied.
        c.executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    const QString image = imageDir.path() + QStringLiteral("/Rizor_Udirorore_Data.mdf");
    ASSERT_TRUE(QFile::copy(imageDir.path() + QStringLiteral("/Rizor_Udirorore.db"), image));

    server::Server s = server();
    s.attach(QLatin1String(CommonDatabase), image);
    Connection c = open(QLatin1String(CommonDatabase));
    auto rs = c.query(QStringLiteral(
        "SELECT Cod_Fiscal, Nume_Firma, ValoareStatistica, Antet FROM Firme ORDER BY Cod_Fiscal"));
    // One company from the scripts and the one added above; RO123 sorts last, so moveLast() lands
    // on it.
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Alfa SRL"));
    // Inserted as the integer 1, read back as a flag.
    EXPECT_TRUE(rs->value(2).toBool());
    EXPECT_EQ(rs->value(3).toByteArray(), QByteArray("\x89PNG\x00", 5));
    // The attached database must stand at the number of the last common script for the engine in
    // use.
    EXPECT_EQ(server::schemaVersion(c),
              server::schemaScripts(server::SchemaKind::Common, c.backend()).last().number);

    EXPECT_THROW(s.attach(QStringLiteral("rizor_udirorore"), image), Error);
    EXPECT_THROW(s.attach(QStringLiteral("QO_Etalon"), imageDir.path() + QStringLiteral("/lipsa.mdf")),
                 Error);
    // The failed attach of a missing file must not leave the name registered.
    EXPECT_FALSE(s.databaseExists(QStringLiteral("QO_Etalon")));
}

TEST_F(ServerTest, UpgradeAppliesOnlyNewerScripts) {
    createDatabases();
    server::Server s = server();
    Connection c = open(QLatin1String(Company));
    const int version = server::schemaVersion(c);
    EXPECT_GT(version, 0);
    // Numbers may leave gaps (a number held for work not merged yet): count what was applied.
    const int applied = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema")).toInt();
    // Nothing is newer than the database, so the upgrade returns the same version and adds no row
    // to Versiune_Schema.
    EXPECT_EQ(s.upgrade(QLatin1String(Company)), version);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema")).toInt(), applied);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MAX(Versiune) FROM Versiune_Schema")).toInt(), version);
    // A failing script leaves neither its objects nor its number.
    const server::SchemaScript broken{
        version + 1, QStringLiteral("9999_gresit.sql"),
        QStringLiteral("CREATE TABLE Jumatate (A INTEGER); INSERT INTO Nu_Exista VALUES (1);")};
    // The first statement is valid and the second names a missing table, so the error comes when
    // the script is half done. The table must be rolled back together with the version number.
    EXPECT_THROW(server::applyScript(c, broken), Error);
    EXPECT_EQ(server::schemaVersion(c), version);
    EXPECT_THROW(c.query(QStringLiteral("SELECT * FROM Jumatate")), Error);
}

TEST_F(ServerTest, TemplateCopiesCarryObjectsAndRows) {
    createDatabases();
    server::Server s = server();
    {
        // The block closes this connection before the database is used as a template.
        Connection t = open(QLatin1String(Company));
        t.executeScript(
            QStringLiteral("CREATE TABLE Serii_Proba (Seria VARCHAR(10) NOT NULL PRIMARY KEY, Nr INTEGER);"
                           "INSERT INTO Serii_Proba VALUES ('AB', 1);"));
    }
    s.createFromTemplate(QStringLiteral("Firma_Noua"), QLatin1String(Company));
    Connection copy = open(QStringLiteral("Firma_Noua"));
    Connection original = open(QLatin1String(Company));
    EXPECT_EQ(server::schemaVersion(copy), server::schemaVersion(original));
    if (!onPostgres()) {
        // SQLite copies the file itself; PostgreSQL builds the copy from the scripts.
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT Nr FROM Serii_Proba WHERE Seria = 'AB'")).toInt(), 1);
        // A row written to the copy must not reach the original, which still counts one: the two
        // share no file.
        copy.execute(QStringLiteral("INSERT INTO Serii_Proba VALUES ('CD', 2)"));
        EXPECT_EQ(original.scalar(QStringLiteral("SELECT COUNT(*) FROM Serii_Proba")).toInt(), 1);
    }
    EXPECT_THROW(s.createFromTemplate(QStringLiteral("firma_noua"), QLatin1String(Company)), Error);
    EXPECT_THROW(s.createFromTemplate(QStringLiteral("Alta"), QStringLiteral("Lipsa")), Error);
    // A missing template must be refused without leaving the new name behind.
    EXPECT_FALSE(s.databaseExists(QStringLiteral("Alta")));
}

TEST_F(ServerTest, ReindexReportsEveryTable) {
    createDatabases();
    server::Server s = server();
    const int tables = s.reindex(QLatin1String(CommonDatabase));
    EXPECT_GE(tables, 4);
    Connection m = open(QLatin1String(MasterDatabase));
    // The report lives in the master database, one row for each table that reindex() counted.
    EXPECT_EQ(m.scalar(QStringLiteral("SELECT COUNT(*) FROM fragreport WHERE PrePost = 'REINDEXED'")).toInt(),
              tables);
    s.reindex(QLatin1String(CommonDatabase)); // each run starts afresh
    // Counts all rows whatever their mark: with 4 tables the second run must leave 4 rows, not 8.
    EXPECT_EQ(m.scalar(QStringLiteral("SELECT COUNT(*) FROM fragreport")).toInt(), tables);
}

} // namespace
