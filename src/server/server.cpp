/*
 * Carries out the server-wide operations: it checks names, roles and preconditions, opens
 * connections with the stored account, and leaves the work that differs between SQLite and
 * PostgreSQL to the ServerEngine chosen at construction. Operations that create or drop databases,
 * make logins or grant rights first call ensureMaster, so the server's own database is there
 * before they rely on it. A NewLogin shares the engine but keeps one connection and one
 * transaction of its own, through which the login and its rights are made until commit.
 */
#include "server/server.h"

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "server/server_engine.h"

#include <QFileInfo>

namespace qo::server {

using namespace platform::db;

namespace {
// Passed as the source of every error raised in this file.
const QString Source = QStringLiteral("Master");
}

Connection ServerEngine::open(const QString& database, bool readOnly) const {
    // Works on a copy, so the stored account keeps its own database and mode, and each call gives
    // a separate connection.
    ConnectionDescriptor d = access_;
    d.database = database;
    d.readOnly = readOnly;
    Connection c;
    c.open(d);
    return c;
}

void ServerEngine::refuseTaken(const QString& name, const QStringList& existing) {
    // The server's own database is compared by itself because the list of databases does not
    // include it.
    if (name.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0 ||
        existing.contains(name, Qt::CaseInsensitive))
        raise(err::EngineError, QStringLiteral("Database '%1' already exists.").arg(name), Source);
}

int ServerEngine::currentVersion(const QString& name) const {
    const QList<SchemaScript> scripts = schemaScripts(kindOfDatabase(name), address_.backend);
    // The scripts come in number order, so the last one carries the highest number. Without
    // scripts the answer is 0, the same value schemaVersion gives for a database that records
    // none.
    return scripts.isEmpty() ? 0 : scripts.last().number;
}

bool ServerEngine::isIncomplete(const QString& name) const {
    Connection c = open(name);
    return schemaVersion(c) == 0;
}

// The members are initialised in the order the class declares them: address_ needs access_, and
// engine_ needs both. The parameter has been moved from by then, so only access_ may be read.
Server::Server(ConnectionDescriptor access)
    : access_(std::move(access)), address_(resolveServerName(access_.server)),
      engine_(address_.backend == Backend::Sqlite ? makeSqliteEngine(access_, address_)
                                                  : makePgEngine(access_, address_)) {}

bool Server::reachable() const {
    return engine_->reachable();
}

void Server::ensureMaster() {
    if (!reachable())
        raise(err::Unreachable,
              QStringLiteral("The server '%1' cannot be reached.").arg(readableServerName(access_.server)),
              Source);
    engine_->ensureMaster();
}

QStringList Server::databases() {
    return engine_->databases();
}

bool Server::databaseExists(const QString& name) {
    return databases().contains(name, Qt::CaseInsensitive);
}

QString Server::dataFileOf(const QString& name) {
    return engine_->dataFileOf(name);
}

Connection Server::open(const QString& database, bool readOnly) const {
    return engine_->open(database, readOnly);
}

void Server::checkName(const QString& name) const {
    if (!isValidDatabaseName(name))
        raise(err::EngineError, QStringLiteral("Invalid database name '%1'.").arg(name), Source);
}

void Server::createDatabase(const QString& name) {
    ensureMaster();
    checkName(name);
    // The request is filled by position: name, origin, source (an image path or a template name),
    // whether to replace an incomplete database, and the completion.
    engine_->create({name, NewDatabase::From::Scripts, QString(), false, {}});
}

void Server::attach(const QString& name, const QString& imagePath, bool replaceIncomplete) {
    ensureMaster();
    // Checked before the engine is asked for anything; a folder at that path is refused as well.
    if (!QFileInfo(imagePath).isFile())
        raise(err::Unreachable, QStringLiteral("The file '%1' does not exist.").arg(imagePath), Source);
    checkName(name);
    engine_->create({name, NewDatabase::From::Image, imagePath, replaceIncomplete, {}});
}

bool Server::isComplete(const QString& name) {
    return !engine_->isIncomplete(name);
}

void Server::createFromTemplate(const QString& newName, const QString& templateName,
                                const Completion& complete) {
    ensureMaster();
    if (!databaseExists(templateName))
        raise(err::Unreachable, QStringLiteral("The database '%1' does not exist.").arg(templateName),
              Source);
    checkName(newName);
    engine_->create({newName, NewDatabase::From::Template, templateName, false, complete});
}

bool Server::removeInterruptedCreation(const QString& name, const std::function<bool()>& unclaimed) {
    ensureMaster();
    checkName(name);
    return engine_->removeInterrupted(name, unclaimed);
}

void Server::drop(const QString& name) {
    ensureMaster();
    // Refused before the existence test, so these names get this message even when the server
    // holds no such database. The server's own database is not in the list and would otherwise be
    // reported as missing.
    for (const char* kept : {MasterDatabase, CommonDatabase, TemplateDatabase})
        if (name.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            raise(err::EngineError, QStringLiteral("The database '%1' cannot be removed.").arg(name), Source);
    if (!databaseExists(name))
        raise(err::Unreachable, QStringLiteral("The database '%1' does not exist.").arg(name), Source);
    engine_->drop(name);
}

int Server::upgrade(const QString& name) {
    Connection c = open(name);
    // The kind follows from the name, so the same call serves the common database, the server's
    // own and the company ones.
    return applySchema(c, kindOfDatabase(name));
}

int Server::reindex(const QString& database) {
    ensureMaster();
    Connection db = open(database);
    Connection master = open(QLatin1String(MasterDatabase));
    // Empties the report for all databases, not just this one: after reindexing A and then B, only
    // B's rows remain.
    master.execute(QStringLiteral("DELETE FROM fragreport"));
    const QStringList tables = engine_->tablesOf(db);
    for (const QString& table : tables) {
        engine_->reindexTable(db, table);
        // Written after each table is done, so a failure on a later table comes after the rows of
        // the earlier ones. The time is an SQL expression of the engine and has to be part of the
        // statement; the names are bound as parameters.
        master.execute(
            QStringLiteral("INSERT INTO fragreport (ObjectName, PrePost, DatabaseName, Data_Rulare) "
                           "VALUES (?, 'REINDEXED', ?, ") +
                master.dialect().nowText() + QLatin1Char(')'),
            {table, database});
    }
    return int(tables.size());
}

namespace {

void checkLoginName(const QString& login) {
    // The limit counts UTF-8 bytes, not characters: 32 letters of two bytes each make 64 and are
    // refused.
    if (login.isEmpty() || login.toUtf8().size() > 63)
        raise(err::EngineError, QStringLiteral("Invalid login name '%1'.").arg(login), Source);
}

// True for db_owner, false for db_DoarCitire; any other role is refused.
bool ownerRole(const QString& role) {
    const bool owner = role.compare(QLatin1String("db_owner"), Qt::CaseInsensitive) == 0;
    const bool reader = role.compare(QLatin1String("db_DoarCitire"), Qt::CaseInsensitive) == 0;
    if (!owner && !reader)
        raise(err::EngineError, QStringLiteral("Unknown role '%1'.").arg(role), Source);
    return owner;
}

} // namespace

void Server::createLogin(const QString& login, const QString& password) {
    ensureMaster();
    checkLoginName(login);
    Connection master = open(QLatin1String(MasterDatabase));
    engine_->createLogin(master, login, password, hashIterations_);
}

void Server::grantAccess(const QString& database, const QString& login) {
    ensureMaster();
    Connection master = open(QLatin1String(MasterDatabase));
    engine_->grantAccess(master, database, login);
}

void Server::addRoleMember(const QString& database, const QString& role, const QString& login) {
    // Read first, so an unknown role is refused before the server is contacted.
    const bool owner = ownerRole(role);
    ensureMaster();
    Connection master = open(QLatin1String(MasterDatabase));
    engine_->addRoleMember(master, database, owner, login);
}

std::unique_ptr<NewLogin> Server::beginLogin(const QString& login, const QString& password) {
    ensureMaster();
    checkLoginName(login);
    // Built with new because the constructor is private: Server is a friend, std::make_unique is
    // not. The constructor starts the transaction, so the login created next is already inside it;
    // if that fails, the object is destroyed without a commit.
    std::unique_ptr<NewLogin> made(new NewLogin(engine_, open(QLatin1String(MasterDatabase)), login));
    engine_->createLogin(made->master_, login, password, hashIterations_);
    return made;
}

NewLogin::NewLogin(std::shared_ptr<const ServerEngine> engine, Connection master, QString login)
    : engine_(std::move(engine)), master_(std::move(master)), login_(std::move(login)) {
    // Started on the member, since the parameter has been moved from.
    transaction_ = std::make_unique<Transaction>(master_);
}

// Members are destroyed in reverse order of declaration, so the transaction ends while its
// connection still exists. Keep master_ declared before transaction_.
NewLogin::~NewLogin() = default;

void NewLogin::grantAccess(const QString& database) {
    engine_->grantAccess(master_, database, login_);
}

void NewLogin::addRoleMember(const QString& database, const QString& role) {
    // An unknown role raises before the engine is called, which leaves the transaction open with
    // what was granted so far.
    engine_->addRoleMember(master_, database, ownerRole(role), login_);
}

void NewLogin::commit() {
    transaction_->commit();
}

} // namespace qo::server
