#include "platform/db/user_sql.h"

#include "platform/db/connection.h"
#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

namespace qo::platform::db {

namespace {

const QString Source = QStringLiteral("SQL");
const QString OneStatement = QStringLiteral("Only one SQL statement may be run at a time.");

int readOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Where the statement's text ends, before blanks and comments that trail it.
qsizetype codeEnd(const QString& text) {
    const QString code = sqltext::withoutComments(text);
    qsizetype end = code.size();
    while (end > 0 && code[end - 1].isSpace())
        --end;
    return end;
}

} // namespace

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
        connection.execute(QStringLiteral("BEGIN READ ONLY"));
        try {
            // The reader role of this database reads its tables (a company's, the common ones too) and
            // nothing else; a login not granted the database is not its member.
            if (pg::rows(
                    c,
                    QStringLiteral("SELECT set_config('role', rolname, true), "
                                   "set_config('statement_timeout', ?, true) FROM pg_roles "
                                   "WHERE rolname = public.qo_reader_role(?) AND pg_has_role(oid, 'MEMBER')"),
                    {QString::number(qint64(qMax(0, timeoutSeconds)) * 1000), c.schema})
                    .isEmpty())
                raise(err::EngineError,
                      QStringLiteral("The login may not read the database '%1'.").arg(c.descriptor.database),
                      Source);
            c.userSql = true;
            const auto plain = qScopeGuard([&c] { c.userSql = false; });
            rows = connection.query(text);
        } catch (...) {
            try {
                connection.execute(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
            throw;
        }
        connection.execute(QStringLiteral("ROLLBACK"));
    }
    rows->setRequerySource([conn = connection, sql, timeoutSeconds]() mutable {
        return queryUserSql(conn, sql, timeoutSeconds);
    });
    return rows;
}

} // namespace qo::platform::db
