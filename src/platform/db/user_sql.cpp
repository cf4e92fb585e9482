#include "platform/db/user_sql.h"

#include "platform/db/connection.h"
#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace qo::platform::db {

namespace {

const QString Source = QStringLiteral("SQL");
const QString OneStatement = QStringLiteral("Only one SQL statement may be run at a time.");

// Functions that change the connection: fts3_tokenizer hands out and takes in a tokenizer's address,
// load_extension loads code.
bool changesTheConnection(const char* function) {
    for (const char* name : {"fts3_tokenizer", "load_extension"})
        if (function && sqlite3_stricmp(function, name) == 0)
            return true;
    return false;
}

// Where the statement's text ends, before blanks and comments that trail it.
qsizetype codeEnd(const QString& text) {
    const QString code = sqltext::withoutComments(text);
    qsizetype end = code.size();
    while (end > 0 && code[end - 1].isSpace())
        --end;
    return end;
}

// A DO block or a procedure's call runs code rather than a query; PostgreSQL would run either inside
// the read-only transaction, so neither reaches a server.
void refuseCode(const QString& text) {
    const QString first = sqltext::words(text).value(0);
    if (first.compare(QLatin1String("DO"), Qt::CaseInsensitive) == 0 ||
        first.compare(QLatin1String("CALL"), Qt::CaseInsensitive) == 0)
        raise(err::EngineError, QStringLiteral("Only queries that read may be run here."), Source);
}

// Why no role can confine the session: a superuser, a login that may become one, or one that may reach
// the server's files; "" for an ordinary login.
QString unconfined(ConnectionImpl& c) {
    const QList<QVariantList> found = pg::rows(
        c,
        QStringLiteral("SELECT session_user, COALESCE(bool_or(rolsuper), false), COUNT(*) FROM pg_roles "
                       "WHERE (rolsuper OR rolname IN ('pg_read_server_files', 'pg_write_server_files', "
                       "'pg_execute_server_program')) AND pg_has_role(session_user, oid, 'MEMBER')"),
        {});
    const QVariantList row = found.value(0);
    if (row.value(2).toLongLong() == 0)
        return {};
    return QStringLiteral("User queries do not run on the session of '%1': it %2, and no role can keep such "
                          "a session to reading its own database. Connect with an ordinary login (one as the "
                          "administrator commands of the README make) to run them.")
        .arg(row.value(0).toString(), row.value(1).toBool()
                                          ? QStringLiteral("is a PostgreSQL superuser or may become one")
                                          : QStringLiteral("may read, write or run the server's files"));
}

// PostgreSQL: a session of its own, closed after the run, so that nothing the query takes (a session
// lock above all) outlives it; a COPY or a failure there leaves the caller's session untouched. The
// session is refused when no role confines it.
std::shared_ptr<Recordset> queryPostgres(Connection& connection, const QString& text, int timeoutSeconds) {
    Connection reader;
    reader.open(connection.descriptor());
    ConnectionImpl& r = reader.impl();
    if (const QString why = unconfined(r); !why.isEmpty())
        raise(err::EngineError, why, Source);
    refuseCode(text);
    reader.catalogue().hasObject(QString()); // read with the login's rights
    reader.execute(QStringLiteral("BEGIN READ ONLY"));
    // The reader role of this database reads its tables (a company's, the common ones too) and nothing
    // else; a login not granted the database is not its member.
    if (pg::rows(r,
                 QStringLiteral("SELECT set_config('role', rolname, true), "
                                "set_config('statement_timeout', ?, true) FROM pg_roles "
                                "WHERE rolname = public.qo_reader_role(?) AND pg_has_role(oid, 'MEMBER')"),
                 {QString::number(qint64(qMax(0, timeoutSeconds)) * 1000), r.schema})
            .isEmpty())
        raise(err::EngineError,
              QStringLiteral("The login may not read the database '%1'.").arg(r.descriptor.database), Source);
    r.userSql = true;
    // On failure the session is closed as it stands: closing never waits, and the server rolls back.
    std::shared_ptr<Recordset> rows = reader.query(text);
    r.userSql = false;
    reader.execute(QStringLiteral("ROLLBACK"));
    return rows;
}

} // namespace

int readOnlyAuthorizer(void*, int action, const char*, const char* function, const char*, const char*) {
    switch (action) {
    case SQLITE_FUNCTION:
        return changesTheConnection(function) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

QString rewriteUserSql(const QString& sql, Backend backend) {
    const QStringList statements = sqltext::splitStatements(sql);
    if (statements.size() > 1)
        raise(err::EngineError, OneStatement, Source);
    QString text = statements.value(0);
    if (backend == Backend::Postgres) {
        static const QRegularExpression bracket(QStringLiteral(R"(\[([A-Za-z_][A-Za-z0-9_]*)\])"));
        text = sqltext::mapCode(
            text, [](const QString& code) { return QString(code).replace(bracket, QStringLiteral("\\1")); });
    }
    static const QRegularExpression top(QStringLiteral(R"(^(\s*SELECT\s+(?:DISTINCT\s+)?)TOP\s+(\d+)\s+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = top.match(text); m.hasMatch()) {
        const QString rest = m.captured(1) + text.mid(m.capturedEnd());
        const qsizetype end = codeEnd(rest);
        text = rest.left(end) + QStringLiteral(" LIMIT ") + m.captured(2) + rest.mid(end);
    }
    return text;
}

std::shared_ptr<Recordset> queryUserSql(Connection& connection, const QString& sql, int timeoutSeconds) {
    ConnectionImpl& c = connection.impl();
    c.checkOpen();
    const QString text = rewriteUserSql(sql, connection.backend());
    std::shared_ptr<Recordset> rows;
    if (connection.dialect().isSqlite()) {
        refuseCode(text);
        ConnectionDescriptor d = connection.descriptor();
        d.readOnly = true;
        Connection reader;
        reader.open(d);
        reader.setCommandTimeout(timeoutSeconds);
        reader.catalogue().hasObject(QString()); // read while the authorizer still allows it
        ConnectionImpl& r = reader.impl();
        r.userSql = true;
        sqlite3_set_authorizer(r.lite, readOnlyAuthorizer, nullptr);
        rows = reader.query(text);
    } else {
        // A first, friendly refusal of a role taken back through set_config, however it is spelled.
        // The boundary is below: one statement, read only, under the database's reader role.
        if (sqltext::words(text).contains(QLatin1String("set_config"), Qt::CaseInsensitive))
            raise(err::EngineError, QStringLiteral("Only queries that read may be run here."), Source);
        if (connection.transactionDepth() > 0)
            raise(err::EngineError, QStringLiteral("User queries cannot run inside a transaction."), Source);
        rows = queryPostgres(connection, text, timeoutSeconds);
    }
    rows->setRequerySource([conn = connection, sql, timeoutSeconds]() mutable {
        return queryUserSql(conn, sql, timeoutSeconds);
    });
    return rows;
}

std::shared_ptr<Recordset> querySandbox(Connection& sandbox, const QString& sql) {
    ConnectionImpl& c = sandbox.impl();
    c.checkOpen();
    if (!c.memory)
        raise(err::EngineError, QStringLiteral("User SQL on a source runs only in a database in memory."),
              Source);
    const QString text = rewriteUserSql(sql, Backend::Sqlite);
    refuseCode(text);
    sandbox.catalogue().hasObject(QString()); // read while the authorizer still allows it
    c.userSql = true;
    sqlite3_set_authorizer(c.lite, readOnlyAuthorizer, nullptr);
    struct Release {
        ConnectionImpl& c;
        ~Release() {
            if (c.lite)
                sqlite3_set_authorizer(c.lite, nullptr, nullptr);
            c.userSql = false;
        }
    } release{c};
    return sandbox.query(text);
}

} // namespace qo::platform::db
