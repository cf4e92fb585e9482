#pragma once

// Shared by the database layer's sources; not for other components.

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace qo::platform::db {

struct ConnectionImpl {
    ConnectionDescriptor descriptor;
    ServerAddress address;
    Dialect dialect;
    QString qtName;
    QSqlDatabase db;
    sqlite3* lite = nullptr;
    bool open = false;
    bool readOnly = false;
    bool company = false;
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
    // SQLite: write statements kept prepared for the next run of the same text, most recent first
    // (preparing a write to a table with triggers compiles them each time).
    std::vector<std::pair<QString, sqlite3_stmt*>> liteStatements;
    ColumnCatalogue catalogue;
    std::shared_ptr<ProcedureRegistry> procedures;

    ~ConnectionImpl();
    void checkOpen() const;
    void closeNow();
};

// A result column as the driver describes it.
struct DriverColumn {
    QString label;
    QString table;  // origin table ("" for expressions or unknown)
    QString column; // origin column
    FieldInfo type; // from the declared type or the value
};

// Field infos of a result: the catalogue first (by the objects the text names and the driver's
// origin), then the driver's own description.
QList<FieldInfo> resolveFields(ColumnCatalogue& catalogue, const QString& sql,
                               const QList<DriverColumn>& columns);

// SQLite side.
namespace lite {
void open(ConnectionImpl& c);
std::shared_ptr<Recordset> query(ConnectionImpl& c, const QString& sql, const QVariantList& params);
qint64 execute(ConnectionImpl& c, const QString& sql, const QVariantList& params);
QList<QVariantList> rows(ConnectionImpl& c, const QString& sql, const QVariantList& params);
void executeScript(ConnectionImpl& c, const QString& script);
// Finalizes the statements kept prepared; before the handle closes.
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
