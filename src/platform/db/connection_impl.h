#pragma once

// Shared by the database layer's sources; not for other components.

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace qo::platform::db {

// A result column as the driver describes it.
struct DriverColumn {
    QString label;
    QString table;  // origin table ("" for expressions or unknown)
    QString column; // origin column
    FieldInfo type; // from the declared type or the value
};

struct ConnectionImpl {
    ConnectionDescriptor descriptor;
    ServerAddress address;
    Dialect dialect;
    QString qtName;
    QSqlDatabase db;
    sqlite3* lite = nullptr;
    // SQLite statements run before, reset and kept by their text for the next call (at most this many).
    static constexpr int LiteStatementsKept = 64;
    QHash<QString, sqlite3_stmt*> liteStatements;
    // The result columns of a query text as SQLite and the catalogue describe them, kept with the
    // statements: the driver's description, and the fields resolved for each combination of value types
    // of the columns that have no declared type (those are typed by their first value).
    struct LiteShape {
        quint64 generation = 0;
        QList<DriverColumn> columns;
        QList<int> undeclared;
        QHash<QByteArray, QList<FieldInfo>> fields;
    };
    QHash<QString, LiteShape> liteShapes;
    bool open = false;
    // The server ended the session (a restart, a terminated backend, a dropped network): the connection
    // counts as closed, and the next call opens it again from its descriptor, unless transactions begun
    // on the lost session are still in scope (their calls keep failing with the loss until they end).
    bool lost = false;
    QString lostReason;
    int lostLevels = 0;
    // Counts the sessions the connection has had: a transaction belongs to the one it began on.
    quint64 session = 0;
    bool readOnly = false;
    bool company = false;
    bool foreign = false; // Connection::openForeign
    QList<std::function<void()>> idleHooks;
    bool memory = false; // a private database in memory (Connection::openInMemory)
    // User-written SQL: statements must be read-only (SQLite); queries go through libpq's extended
    // protocol, which takes one statement alone (PostgreSQL).
    bool userSql = false;
    QString schema; // PostgreSQL schema of the database
    int depth = 0;
    int commandTimeout = 30;
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    QHash<QString, bool> flags; // case-folded names
    // PostgreSQL: (table oid << 16 | column number) -> table and column name, for result columns.
    QHash<quint64, QPair<QString, QString>> pgColumns;
    bool pgColumnsLoaded = false;
    ColumnCatalogue catalogue;
    std::shared_ptr<ProcedureRegistry> procedures;

    ~ConnectionImpl();
    // Raises unless the connection is open; a lost session is opened again here first.
    void checkOpen();
    void closeNow();
    // Opens the descriptor's database on a new session.
    void openNow();
    // Records the session as lost and raises the unreachable error with the engine's reason. The
    // driver's objects stay until the next open, as a statement of theirs may still be alive.
    [[noreturn]] void raiseLost(const QString& reason);
};

// Field infos of a result: the catalogue first (by the objects the text names and the driver's
// origin), then the driver's own description.
QList<FieldInfo> resolveFields(ColumnCatalogue& catalogue, const QString& sql,
                               const QList<DriverColumn>& columns);

// SQLite side.
namespace lite {
void open(ConnectionImpl& c);
// A private database in memory.
void openMemory(ConnectionImpl& c);
std::shared_ptr<Recordset> query(ConnectionImpl& c, const QString& sql, const QVariantList& params);
qint64 execute(ConnectionImpl& c, const QString& sql, const QVariantList& params);
QList<QVariantList> rows(ConnectionImpl& c, const QString& sql, const QVariantList& params);
void executeScript(ConnectionImpl& c, const QString& script);
// Finalizes the kept statements (before the connection closes).
void dropStatements(ConnectionImpl& c);
} // namespace lite

// PostgreSQL side.
namespace pg {
void open(ConnectionImpl& c);
std::shared_ptr<Recordset> query(ConnectionImpl& c, const QString& sql, const QVariantList& params);
qint64 execute(ConnectionImpl& c, const QString& sql, const QVariantList& params);
QList<QVariantList> rows(ConnectionImpl& c, const QString& sql, const QVariantList& params);
void executeScript(ConnectionImpl& c, const QString& script);
void applyTimeout(ConnectionImpl& c);
[[noreturn]] void raise(const QSqlError& error, const QString& source = {});
} // namespace pg

// Raw rows without the catalogue (values as the driver gives them).
QList<QVariantList> rawRows(ConnectionImpl& c, const QString& sql, const QVariantList& params = {});

} // namespace qo::platform::db
