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

// Replaces matches of `re` outside quoted text and comments.
template <typename Fn>
QString replaceOutsideLiterals(const QString& sql, const QRegularExpression& re, Fn&& replacement) {
    static const QRegularExpression literal(
        QStringLiteral(R"('(?:[^']|'')*'|"(?:[^"]|"")*"|--[^\n]*|/\*.*?\*/)"),
        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype last = 0;
    auto plain = [&](qsizetype from, qsizetype to) {
        const QString part = sql.mid(from, to - from);
        qsizetype done = 0;
        for (auto it = re.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            out += QStringView(part).mid(done, m.capturedStart() - done);
            out += replacement(m);
            done = m.capturedEnd();
        }
        out += QStringView(part).mid(done);
    };
    for (auto it = literal.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        plain(last, m.capturedStart());
        out += m.captured(0);
        last = m.capturedEnd();
    }
    plain(last, sql.size());
    return out;
}

bool mentionsOutsideLiterals(const QString& sql, const QRegularExpression& re) {
    bool found = false;
    replaceOutsideLiterals(sql, re, [&](const QRegularExpressionMatch& m) {
        found = true;
        return m.captured(0);
    });
    return found;
}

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

} // namespace

QString rewriteUserSql(const QString& sql, Backend backend) {
    const QStringList statements = sqltext::splitStatements(sql);
    if (statements.size() > 1)
        raise(err::EngineError, OneStatement, Source);
    QString text = statements.value(0);
    if (backend == Backend::Postgres) {
        static const QRegularExpression bracket(QStringLiteral(R"(\[([A-Za-z_][A-Za-z0-9_]*)\])"));
        text = replaceOutsideLiterals(text, bracket,
                                      [](const QRegularExpressionMatch& m) { return m.captured(1); });
    }
    static const QRegularExpression top(QStringLiteral(R"(^(\s*SELECT\s+(?:DISTINCT\s+)?)TOP\s+(\d+)\s+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = top.match(text); m.hasMatch())
        text = m.captured(1) + text.mid(m.capturedEnd()) + QStringLiteral(" LIMIT ") + m.captured(2);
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
        // A privileged session could take its role back through set_config; such text is refused.
        static const QRegularExpression setConfig(QStringLiteral(R"(\bset_config\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (mentionsOutsideLiterals(text, setConfig))
            raise(err::EngineError, QStringLiteral("Only queries that read may be run here."), Source);
        if (connection.transactionDepth() > 0)
            raise(err::EngineError, QStringLiteral("User queries cannot run inside a transaction."), Source);
        connection.execute(QStringLiteral("BEGIN READ ONLY"));
        try {
            connection.execute(QStringLiteral("SET LOCAL ROLE qo_sql_reader"));
            pg::rows(c, QStringLiteral("SELECT set_config('statement_timeout', ?, true)"),
                     {QString::number(qint64(qMax(0, timeoutSeconds)) * 1000)});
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
