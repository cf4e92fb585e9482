/*
 * Connection is a handle that shares one ConnectionImpl between its copies, so opening, closing or
 * setting a flag through one copy shows in the others. Statement calls pass through checkOpen()
 * and then go to the lite or pg functions by the dialect. openAs() stores the whole target in the
 * shared state before openNow() connects, because a lost session is later reopened from that state
 * alone. raiseLost() records a loss, and the next checkOpen() reconnects once the transactions of
 * the lost session have ended. closeNow() is the common reset for closing, for a failed open and
 * for the start of each openNow().
 */
#include "platform/db/connection.h"

#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"

#include <QAtomicInt>
#include <QSqlQuery>

#include <sqlite3.h>

namespace qo::platform::db {

namespace {
// Qt registers connections under process-wide names, so each session takes a fresh number. Relaxed
// ordering is enough, since only uniqueness matters.
QAtomicInt connectionCounter;
}

bool isValidDatabaseName(const QString& name) {
    // The limit counts UTF-8 bytes, not characters: isDigit() below also accepts digits outside
    // ASCII, which take more than one byte.
    if (name.isEmpty() || name.toUtf8().size() > 63)
        return false;
    for (const QChar ch : name)
        if (!(ch.isDigit() || ch == QLatin1Char('_') || (ch.unicode() < 128 && ch.isLetter())))
            return false;
    return true;
}

ConnectionImpl::~ConnectionImpl() {
    closeNow();
}

void ConnectionImpl::checkOpen() {
    if (open)
        return;
    // Neither open nor lost means never opened or closed on purpose, and such a connection is not
    // reopened behind the caller's back.
    if (!lost)
        throw Error::standard(err::ObjectClosed, QStringLiteral("Connection"));
    // Reconnecting now would let the rest of a broken transaction run on a new session without its
    // earlier statements.
    if (lostLevels > 0)
        raise(err::Unreachable, lostReason, QStringLiteral("Connection"));
    // Once: a server still away fails this call, and the next one tries again.
    const QHash<QString, bool> kept = flags;
    // openNow() starts with closeNow(), which clears both the flags and the reason, so copies are
    // taken first.
    const QString reason = lostReason;
    try {
        openNow();
    } catch (...) {
        // The failed open has cleared the loss. Without putting it back, the next call would
        // report a closed connection instead of trying again.
        lost = true;
        lostReason = reason;
        flags = kept;
        throw;
    }
    // Flags that are off need no resend, as a new server session starts without them.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        if (it.value() && !dialect.isSqlite())
            pg::rows(*this, QStringLiteral("SELECT set_config(?, ?, false)"),
                     QVariantList{QVariant(QStringLiteral("qo.") + it.key()), QVariant(QStringLiteral("1"))});
    flags = kept;
}

void ConnectionImpl::openNow() {
    // After a loss the old Qt connection is still registered; it is released here before its name
    // is overwritten.
    closeNow();
    qtName = QStringLiteral("qo_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    try {
        if (dialect.isSqlite())
            lite::open(*this);
        else
            pg::open(*this);
    } catch (...) {
        // Removes the Qt connection if the open got as far as registering it, so a failed open
        // leaves nothing behind.
        closeNow();
        throw;
    }
    open = true;
}

void ConnectionImpl::raiseLost(const QString& reason) {
    QString text = QStringLiteral("The connection to the server was lost");
    if (!reason.trimmed().isEmpty())
        text += QStringLiteral(": ") + reason.trimmed();
    // Only the first report records the loss. With two transactions open it sets lostLevels to 2
    // and depth to 0; a second report storing depth again would turn the 2 into 0 and allow a
    // reconnect too early.
    if (open) {
        open = false;
        lost = true;
        lostReason = text;
        lostLevels = depth;
        depth = 0;
        // Lets a transaction begun before the loss see that its session is gone.
        ++session;
    }
    raise(err::Unreachable, text,
          dialect.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"));
}

void ConnectionImpl::closeNow() {
    // Must come first: SQLite does not close a connection cleanly while prepared statements on it
    // remain unfinalized.
    lite::dropStatements(*this);
    open = false;
    lost = false;
    lostReason.clear();
    lostLevels = 0;
    ++session;
    lite = nullptr;
    depth = 0;
    flags.clear();
    // Hooks still waiting are dropped without being run.
    idleHooks.clear();
    catalogue.reset();
    pgColumns.clear();
    pgColumnsLoaded = false;
    // An empty name means nothing is registered, so closing twice is harmless.
    if (!qtName.isEmpty()) {
        db.close();
        // Qt expects no QSqlDatabase copy to hold the connection when it is removed, so the member
        // is emptied before removeDatabase().
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtName);
        qtName.clear();
    }
}

QList<QVariantList> rawRows(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    c.checkOpen();
    return c.dialect.isSqlite() ? lite::rows(c, sql, params) : pg::rows(c, sql, params);
}

Connection::Connection() : d(std::make_shared<ConnectionImpl>()) {
    // A plain pointer is enough, as the catalogue is a member of the object it points to; a shared
    // one would form a cycle and keep the session alive.
    d->catalogue.owner_ = d.get();
}
// The session closes in ~ConnectionImpl(), when the last copy, including those held by recordsets
// for requery, is gone.
Connection::~Connection() = default;
Connection::Connection(const Connection&) = default;
Connection& Connection::operator=(const Connection&) = default;

void Connection::open(const ConnectionDescriptor& descriptor) {
    openAs(descriptor, false);
}

void Connection::openForeign(const ConnectionDescriptor& descriptor) {
    // Works on a copy, so the caller's descriptor keeps its own read-only setting and file.
    ConnectionDescriptor readOnly = descriptor;
    readOnly.readOnly = true;
    readOnly.file.clear();
    openAs(readOnly, true);
}

void Connection::openAs(const ConnectionDescriptor& descriptor, bool foreign) {
    if (d->open)
        close();
    d->descriptor = descriptor;
    d->address = resolveServerName(descriptor.server);
    d->dialect = Dialect(d->address.backend);
    d->readOnly = descriptor.readOnly;
    d->memory = false;
    d->foreign = foreign;
    // Decides whether this counts as a company database: anything not foreign and not one of the
    // two named databases, whatever the case of the letters.
    d->company = !foreign &&
                 descriptor.database.compare(QLatin1String(CommonDatabase), Qt::CaseInsensitive) != 0 &&
                 descriptor.database.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) != 0;
    d->schema = descriptor.database.toLower();
    // PostgreSQL alone knows a connection to the server without a database (search_path public).
    const bool serverLevel =
        !foreign && descriptor.database.isEmpty() && d->address.backend == Backend::Postgres;
    if (serverLevel)
        d->company = false;
    // An empty name passes only at server level; on SQLite, or for a foreign database, it is
    // refused here before any connection is tried.
    if (!serverLevel && !isValidDatabaseName(descriptor.database))
        raise(err::Unreachable, QStringLiteral("Invalid database name '%1'.").arg(descriptor.database),
              QStringLiteral("Connection"));
    d->openNow();
}

void Connection::openInMemory() {
    if (d->open)
        close();
    d->descriptor = ConnectionDescriptor();
    d->address = ServerAddress();
    d->address.backend = Backend::Sqlite;
    d->dialect = Dialect(Backend::Sqlite);
    d->readOnly = false;
    d->company = false;
    d->foreign = false;
    d->memory = true;
    d->schema.clear();
    // openNow() is bypassed because it would open the descriptor's database, so the name and the
    // cleanup on failure are repeated here.
    d->qtName = QStringLiteral("qo_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    try {
        lite::openMemory(*d);
    } catch (...) {
        d->closeNow();
        throw;
    }
    d->open = true;
}

void Connection::close() {
    d->closeNow();
}
bool Connection::isOpen() const {
    return d->open;
}
Backend Connection::backend() const {
    return d->address.backend;
}
const Dialect& Connection::dialect() const {
    return d->dialect;
}
const ConnectionDescriptor& Connection::descriptor() const {
    return d->descriptor;
}
bool Connection::isReadOnly() const {
    return d->readOnly;
}

// SQLite answers from the linked library even when closed; PostgreSQL has to be asked, and gives
// "0" while closed.
QString Connection::engineVersion() const {
    if (d->dialect.isSqlite())
        return QString::fromLatin1(sqlite3_libversion());
    if (!d->open)
        return QStringLiteral("0");
    const auto rows = pg::rows(*d, QStringLiteral("SHOW server_version"), {});
    return rows.isEmpty() ? QStringLiteral("0") : rows.first().value(0).toString();
}

std::shared_ptr<Recordset> Connection::query(const QString& sql, const QVariantList& params) {
    d->checkOpen();
    auto rs = d->dialect.isSqlite() ? lite::query(*d, sql, params) : pg::query(*d, sql, params);
    // The closure owns copies of the connection, text and parameters, so a requery works after the
    // caller's own are gone.
    rs->setRequerySource([conn = *this, sql, params]() mutable { return conn.query(sql, params); });
    rs->setConnection(*this);
    // PostgreSQL tables without key carry their row identity last: kept for writes, out of sight.
    if (!d->dialect.isSqlite() && rs->fieldCount() > 1 &&
        rs->field(rs->fieldCount() - 1).name.compare(QLatin1String("qo_row_id"), Qt::CaseInsensitive) == 0)
        rs->hideRowIdentity();
    return rs;
}

qint64 Connection::execute(const QString& sql, const QVariantList& params) {
    d->checkOpen();
    const qint64 changed =
        d->dialect.isSqlite() ? lite::execute(*d, sql, params) : pg::execute(*d, sql, params);
    // Six characters hold "CREATE" or "ALTER " whole, and "DROP " needs five: "  drop table x"
    // gives "drop t", whose first five match. The trailing space keeps longer words from matching.
    const QStringView head = QStringView(sql).trimmed().left(6);
    if (head.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 ||
        head.compare(QLatin1String("ALTER "), Qt::CaseInsensitive) == 0 ||
        head.left(5).compare(QLatin1String("DROP "), Qt::CaseInsensitive) == 0) {
        d->catalogue.reset(); // the objects changed
        d->pgColumnsLoaded = false;
    }
    return changed;
}

QList<QVariantList> Connection::rawRows(const QString& sql, const QVariantList& params) {
    return db::rawRows(*d, sql, params);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    auto rs = query(sql, params);
    // No rows but a column gives a null string variant; no columns at all gives an invalid one.
    if (rs->recordCount() == 0 || rs->fieldCount() == 0)
        return rs->fieldCount() > 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant();
    rs->moveFirst();
    return rs->value(0);
}

void Connection::executeScript(const QString& script) {
    d->checkOpen();
    if (d->dialect.isSqlite())
        lite::executeScript(*d, script);
    else
        pg::executeScript(*d, script);
    // The script's statements are not examined, so it is taken to have changed objects.
    d->catalogue.reset();
    d->pgColumnsLoaded = false;
}

void Connection::setFlag(const QString& name, bool on) {
    d->checkOpen();
    Dialect::plainName(name, QStringLiteral("Connection"));
    // The server is told first, so a refused call leaves the local map unchanged. The last
    // argument, false, makes the setting last for the session rather than the current transaction.
    if (!d->dialect.isSqlite())
        pg::rows(*d, QStringLiteral("SELECT set_config(?, ?, false)"),
                 QVariantList{QVariant(QStringLiteral("qo.") + name.toLower()),
                              QVariant(on ? QStringLiteral("1") : QStringLiteral("0"))});
    d->flags.insert(name.toCaseFolded(), on);
}

bool Connection::flag(const QString& name) const {
    return d->flags.value(name.toCaseFolded(), false);
}

void Connection::setCommandTimeout(int seconds) {
    // Negative values become 0. The number survives closing, and an open PostgreSQL session gets
    // it at once.
    d->commandTimeout = qMax(0, seconds);
    if (d->open && !d->dialect.isSqlite())
        pg::applyTimeout(*d);
}

int Connection::commandTimeout() const {
    return d->commandTimeout;
}
int Connection::transactionDepth() const {
    return d->depth;
}
ColumnCatalogue& Connection::catalogue() {
    return d->catalogue;
}

ProcedureRegistry& Connection::procedures() const {
    return d->procedures ? *d->procedures : ProcedureRegistry::program();
}

void Connection::setProcedures(std::shared_ptr<ProcedureRegistry> registry) {
    d->procedures = std::move(registry);
}

void Connection::whenIdle(std::function<void()> hook) {
    // Queued even when idle, so hooks already waiting run before this one.
    d->idleHooks.append(std::move(hook));
    if (d->depth == 0)
        runIdleHooks();
}

void Connection::runIdleHooks() {
    if (d->depth > 0)
        return;
    std::exception_ptr first;
    while (!d->idleHooks.isEmpty()) {
        // Taken off the list before it runs: a failing hook is not repeated, and one added by a
        // hook is still picked up by this loop.
        const std::function<void()> hook = d->idleHooks.takeFirst();
        try {
            hook();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

ConnectionImpl& Connection::impl() const {
    return *d;
}

} // namespace qo::platform::db
