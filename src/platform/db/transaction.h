#pragma once

#include "platform/db/connection.h"

namespace qo::platform::db {

// A transaction for the lifetime of the object: commit() keeps the work, anything else (the
// destructor included) rolls it back. Inside an open transaction it is a savepoint.
class Transaction {
public:
    // Deferred takes locks as statements need them; Immediate takes the write lock at once (SQLite
    // BEGIN IMMEDIATE, which locks every attached file).
    enum class Mode { Deferred, Immediate };

    explicit Transaction(Connection& connection, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return active_; }
    bool isSavepoint() const { return level_ > 1; }

private:
    // True when the session this transaction began on is gone (lost or closed): the transaction ends
    // with it.
    bool sessionGone();

    Connection connection_;
    quint64 session_ = 0; // the connection's session it began on
    int level_ = 0;       // depth this transaction opened
    bool active_ = false;
};

} // namespace qo::platform::db
