#pragma once

#include "platform/core/error.h"
#include "platform/db/descriptor.h"
#include "platform/db/dialect.h"
#include "platform/db/server_address.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace qo::platform::db {

class ColumnCatalogue;
class ProcedureRegistry;
class Recordset;
struct ConnectionImpl;

// The name under which a company connection reaches the common database.
inline constexpr const char* CommonDatabase = "Rizor_Udirorore";
inline constexpr const char* MasterDatabase = "Master";

// True for a database name the layer accepts: letters, digits and "_", at most 63 bytes (names become
// file names on SQLite and schema names on PostgreSQL).
bool isValidDatabaseName(const QString& name);

// One open session with a database of a server. Copies share the session (a recordset keeps its
// connection for requery). Every failure raises qo::Error with the number of its situation.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&);
    Connection& operator=(const Connection&);

    // Opens the descriptor's database: SQLite <Name>.db of the server folder (never created here),
    // PostgreSQL the schema of that name. A company database reaches the common one as
    // Rizor_Udirorore. Raises 0x80004005 (unreachable or missing) or 0x80040E4D (login refused).
    void open(const ConnectionDescriptor& descriptor);
    // Opens a database of another program kept on the server (a file of the SQLite folder, a schema of
    // the PostgreSQL server) read-only, as it stands: nothing attached, the file's journal left alone, and
    // on SQLite the login needs a role in that database only. Raises as open() does.
    void openForeign(const ConnectionDescriptor& descriptor);
    // Opens a private, empty SQLite database in memory (no file, nothing attached), gone with the last
    // copy of this connection: the sandbox in which rows read from a file are queried.
    void openInMemory();
    void close();
    bool isOpen() const;

    Backend backend() const;
    const Dialect& dialect() const;
    const ConnectionDescriptor& descriptor() const;
    bool isReadOnly() const;
    // The engine's version text (SQLite library version, PostgreSQL server_version).
    QString engineVersion() const;

    // Runs one SELECT with positional "?" parameters into a client-side snapshot.
    std::shared_ptr<Recordset> query(const QString& sql, const QVariantList& params = {});
    // Runs one statement; the rows it changed.
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // The rows of one SELECT with the values as the driver gives them, without the column catalogue: for
    // reading the catalogue's own tables while a script changes it, at no cost of loading it each time.
    QList<QVariantList> rawRows(const QString& sql, const QVariantList& params = {});
    // The first column of the first row; a typed Null when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters.
    void executeScript(const QString& script);

    // Connection flags read by triggers through qo_flag(name); off until set, gone with the session.
    void setFlag(const QString& name, bool on);
    bool flag(const QString& name) const;

    // Time-out of each statement, seconds (30 by default; 0 = none).
    void setCommandTimeout(int seconds);
    int commandTimeout() const;

    // Nesting depth of open transactions (see Transaction).
    int transactionDepth() const;

    // The column catalogue of this database (and of the common one, for a company connection).
    ColumnCatalogue& catalogue();

    // Server procedures reached through Command's stored-procedure kind; the program-wide registry
    // unless one is set.
    ProcedureRegistry& procedures() const;
    void setProcedures(std::shared_ptr<ProcedureRegistry> registry);

    // Runs `hook` once no transaction is open on the connection: at once when none is, else when
    // runIdleHooks() finds the outermost one ended (ProcedureRegistry::call does so after each call,
    // whether it succeeded or failed). For what the engine refuses inside a transaction (SQLite's
    // DETACH of a database read in it).
    void whenIdle(std::function<void()> hook);
    // Runs the waiting hooks when no transaction is open; a failing hook does not keep the others from
    // running, and the first failure is raised after them.
    void runIdleHooks();

    ConnectionImpl& impl() const; // the layer's own access

private:
    void openAs(const ConnectionDescriptor& descriptor, bool foreign);

    std::shared_ptr<ConnectionImpl> d;
};

} // namespace qo::platform::db
