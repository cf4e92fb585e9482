/*
 * Keeps nested transactions on one connection in step with the connection's depth count. The first
 * level issues BEGIN and deeper ones savepoints, and each object remembers its level and the
 * session it began on. Levels have to be committed from the inside out, while rolling back an
 * outer level also ends those within it. If the session has changed meanwhile, commit() raises and
 * rollback() does nothing.
 */
#include "platform/db/transaction.h"

#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"

namespace qo::platform::db {

namespace {
QString savepoint(int level) {
    return QStringLiteral("qo_sp_%1").arg(level);
}
} // namespace

Transaction::Transaction(Connection& connection, Mode mode) : connection_(connection) {
    ConnectionImpl& c = connection_.impl();
    c.checkOpen();
    if (c.depth == 0) {
        QString begin = QStringLiteral("BEGIN");
        if (c.dialect.isSqlite())
            begin = mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE")
                                            : QStringLiteral("BEGIN DEFERRED");
        connection_.execute(begin);
    } else {
        // At depth 1 this opens qo_sp_2. The depth is raised only after the statement succeeds, so
        // a failure leaves the count right.
        connection_.execute(QStringLiteral("SAVEPOINT ") + savepoint(c.depth + 1));
    }
    session_ = c.session;
    level_ = ++c.depth;
    active_ = true;
}

bool Transaction::sessionGone() {
    ConnectionImpl& c = connection_.impl();
    if (c.session == session_)
        return false;
    // With active_ cleared, this object takes at most one level off lostLevels.
    active_ = false;
    if (c.lost && c.lostLevels > 0)
        --c.lostLevels;
    return true;
}

Transaction::~Transaction() {
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
        // A failed rollback leaves nothing more to do here; the engine drops the work with the session.
    }
}

void Transaction::commit() {
    if (!active_)
        raise(err::EngineError, QStringLiteral("The transaction is no longer active."),
              QStringLiteral("Transaction"));
    ConnectionImpl& c = connection_.impl();
    if (sessionGone())
        raise(err::Unreachable,
              c.lost ? c.lostReason
                     : QStringLiteral("The connection was closed before the transaction ended."),
              QStringLiteral("Transaction"));
    if (c.depth != level_)
        raise(err::EngineError, QStringLiteral("An inner transaction is still open."),
              QStringLiteral("Transaction"));
    // Cleared before the statement runs, so the destructor does not roll back again if it fails.
    active_ = false;
    c.depth = level_ - 1;
    try {
        connection_.execute(level_ == 1 ? QStringLiteral("COMMIT")
                                        : QStringLiteral("RELEASE SAVEPOINT ") + savepoint(level_));
    } catch (...) {
        // A failed COMMIT can leave the transaction open, which would block the next BEGIN. A
        // failed release is left to the outer level.
        if (level_ == 1 && c.open)
            try {
                connection_.execute(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        throw;
    }
}

void Transaction::rollback() {
    if (!active_)
        return;
    ConnectionImpl& c = connection_.impl();
    if (sessionGone())
        return;
    active_ = false;
    if (!c.open || c.depth < level_)
        return; // the session was closed (or an outer level ended) meanwhile
    // Inner levels still open now find the depth below their own and do nothing.
    c.depth = level_ - 1;
    if (level_ == 1) {
        connection_.execute(QStringLiteral("ROLLBACK"));
    } else {
        // Rolling back to a savepoint keeps it on the stack; the release removes it.
        connection_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint(level_));
        connection_.execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(level_));
    }
}

} // namespace qo::platform::db
