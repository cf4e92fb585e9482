/*
 * Gives each test a server of its own, as SQLite files or as a PostgreSQL database, with the
 * databases, tables and connections on it. SetUp() settles the backend by filling pgDatabase_ or
 * leaving it empty, and onPostgres() then steers naming, creation and cleanup. Names flow from
 * serverName() through access() into open() and server(), so both reach the same place. On SQLite
 * createDatabases() attaches files from a build kept in the temporary folder; on PostgreSQL it
 * creates them for the test.
 */
#include "db_fixture.h"

#include "platform/core/error.h"
#include "platform/db/catalogue.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "server/schema_text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace qo::test {

using namespace platform::db;

namespace {
QString randomSuffix() {
    // Base 36 gives digits and lower-case letters, at most 13 for 64 bits, so the suffix can stand
    // in an unquoted PostgreSQL name without being folded.
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// SQLite: the common and company databases built from the scripts once for every test process of one
// test binary (each test runs in a process of its own), kept in a folder named by a hash of the binary's
// date and of the scripts; each
// test then gets copies of their files, which is what building them again would give (the common
// database alone loads the whole tariff). Processes that race build in folders of their own and the
// first rename wins.
QString schemaHash() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QFileInfo binary(QCoreApplication::applicationFilePath());
    hash.addData(binary.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(binary.lastModified().toMSecsSinceEpoch()));
    QDirIterator it(QStringLiteral(":/schema"), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, and processes must feed the hash the same sequence to arrive
    // at the same folder.
    files.sort();
    for (const QString& path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(path.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Folders of earlier builds, unused for two hours, are removed.
void removeOldBuilds() {
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * 3600);
    // The pattern also matches the folders with a random ending that an interrupted build leaves
    // behind.
    const QFileInfoList found =
        QDir(QDir::tempPath()).entryInfoList({QStringLiteral("qo-test-databases-*")}, QDir::Dirs);
    // Both times must be old. Without a ready file the second time is invalid, which Qt orders
    // before any valid one, so the folder's own time decides.
    for (const QFileInfo& f : found)
        if (f.lastModified() < old && QFileInfo(f.filePath() + QStringLiteral("/ready")).lastModified() < old)
            QDir(f.filePath()).removeRecursively();
}

QString builtDatabasesFolder(const QString& company) {
    const QString folder = QDir::tempPath() + QStringLiteral("/qo-test-databases-") + schemaHash();
    // The ready file is written before the folder gets this name, so finding it here means the
    // build ran to its end.
    if (QFileInfo(folder + QStringLiteral("/ready")).exists())
        return folder;
    removeOldBuilds();
    // Built beside its final place, so that publishing it is a plain rename within one file
    // system.
    QTemporaryDir building(folder + QStringLiteral("-XXXXXX"));
    {
        // The inner block ends the Server's life before the folder is marked ready and renamed.
        server::Server s(ConnectionDescriptor::osAccount(building.path(), QString()));
        s.setHashIterations(1000);
        s.createDatabase(QLatin1String(CommonDatabase));
        s.createDatabase(company);
        // The copies get fixed names, so createDatabases() can find them without asking a server
        // where its data files lie.
        QFile::copy(s.dataFileOf(QLatin1String(CommonDatabase)), building.path() + QStringLiteral("/common"));
        QFile::copy(s.dataFileOf(company), building.path() + QStringLiteral("/company"));
    }
    QFile ready(building.path() + QStringLiteral("/ready"));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    // The winner's files now live under the final name, so the temporary folder has nothing left
    // to remove. A loser keeps automatic removal on, drops its own build and returns the winner's
    // folder.
    if (QDir().rename(building.path(), folder))
        building.setAutoRemove(false);
    return folder;
}
} // namespace

void DbFixture::SetUp() {
    Fixture::SetUp();
    pgServer_ = QString::fromLocal8Bit(qgetenv("QUORENDO_TEST_PG"));
    if (pgServer_.isEmpty())
        return;
    // Set before the CREATE, so TearDown() sees PostgreSQL even if the creation fails; its DROP
    // has IF EXISTS for that case.
    pgDatabase_ = QStringLiteral("qo_t_") + randomSuffix();
    admin().execute(QStringLiteral("CREATE DATABASE ") + pgDatabase_);
}

void DbFixture::TearDown() {
    if (onPostgres()) {
        try {
            Connection a = admin();
            // The reader roles of the test's databases: named from the test's own database, they
            // hold rights there and nowhere else.
            QStringList roles = roles_;
            // Read before the drop, because dropping the database also clears its pg_shdepend
            // rows. The backslashes make the underscores literal: qo_r_x matches, qoxr_x does not.
            auto readers = a.query(
                QStringLiteral("SELECT DISTINCT r.rolname FROM pg_shdepend d "
                               "JOIN pg_roles r ON r.oid = d.refobjid JOIN pg_database b ON b.oid = d.dbid "
                               "WHERE b.datname = ? AND r.rolname LIKE 'qo\\_r\\_%'"),
                {pgDatabase_});
            for (readers->moveFirst(); !readers->eof(); readers->moveNext())
                roles.append(readers->value(0).toString());
            // FORCE ends connections the test left open. The database goes before the roles, since
            // PostgreSQL refuses to drop a role that still holds rights in it.
            a.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + pgDatabase_ +
                      QStringLiteral(" WITH (FORCE)"));
            for (const QString& role : roles)
                a.execute(QStringLiteral("DROP ROLE IF EXISTS ") + Dialect::quoted(role));
        } catch (const Error& e) {
            // An Error here becomes a test failure instead of leaving the method, so the base
            // cleanup below still runs.
            ADD_FAILURE() << "cleaning the test database failed: " << e.what();
        }
    }
    Fixture::TearDown();
}

// Connects to the server's postgres database, because the test's own one does not exist yet at
// creation and cannot be dropped over a connection to itself.
Connection DbFixture::admin() const {
    Connection c;
    c.open(ConnectionDescriptor::osAccount(pgServer_ + QStringLiteral("/postgres"), QString()));
    return c;
}

QString DbFixture::serverName() const {
    return onPostgres() ? pgServer_ + QLatin1Char('/') + pgDatabase_ : serverFolder();
}

QString DbFixture::tcpServerName() const {
    if (!onPostgres())
        return {};
    // The port is what follows the last colon: "/tmp/pg:5433" gives 5433.
    const QString port = pgServer_.mid(pgServer_.lastIndexOf(QLatin1Char(':')) + 1);
    return QStringLiteral("127.0.0.1:") + port + QLatin1Char('/') + pgDatabase_;
}

ConnectionDescriptor DbFixture::access(const QString& database) const {
    return ConnectionDescriptor::osAccount(serverName(), database);
}

server::Server DbFixture::server() const {
    server::Server s(access());
    s.setHashIterations(1000);
    return s;
}

void DbFixture::createDatabases() {
    server::Server s = server();
    if (onPostgres()) {
        s.createDatabase(QLatin1String(CommonDatabase));
        s.createDatabase(QLatin1String(Company));
        return;
    }
    // Static, so the scripts are hashed and the folder looked up once in a process, however often
    // this is called.
    static const QString built = builtDatabasesFolder(QLatin1String(Company));
    s.attach(QLatin1String(CommonDatabase), built + QStringLiteral("/common"));
    s.attach(QLatin1String(Company), built + QStringLiteral("/company"));
}

Connection DbFixture::open(const QString& database, bool readOnly) const {
    ConnectionDescriptor d = access(database);
    d.readOnly = readOnly;
    Connection c;
    c.open(d);
    return c;
}

void DbFixture::createTables(Connection& connection, const QString& portableScript) {
    // The columns are read from the portable text, before translation, so the catalogue rows do
    // not depend on the backend.
    const QList<server::CatalogueEntry> entries = server::declaredColumns(portableScript);
    Transaction tx(connection);
    connection.executeScript(server::translateDdl(portableScript, connection.backend()));
    for (const server::CatalogueEntry& e : entries)
        connection.execute(
            QStringLiteral(
                "INSERT INTO qo_columns (object_name, column_name, ordinal, ado_type, defined_size, "
                "precision, scale, base_table, base_column, is_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {e.object, e.field.name, e.ordinal, e.field.adoType, e.field.definedSize, e.field.precision,
             e.field.scale, e.field.baseTable, e.field.baseColumn, e.field.isKey ? 1 : 0});
    tx.commit();
    // The rows went straight into qo_columns, past the connection's catalogue object, so that
    // object is reset once they are committed.
    connection.catalogue().reset();
}

Connection DbFixture::companyWithTables(const QString& portableScript) {
    createDatabases();
    Connection company = open(QLatin1String(Company));
    createTables(company, portableScript);
    return company;
}

// Only the name is made and noted here; the caller creates the role. A name never used does no
// harm, as TearDown() drops with IF EXISTS.
QString DbFixture::uniqueLogin(const QString& stem) {
    const QString name = stem + QLatin1Char('_') + randomSuffix();
    roles_.append(name);
    return name;
}

} // namespace qo::test
