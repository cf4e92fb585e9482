#pragma once

#include "platform/db/server_address.h"

#include <QString>

namespace qo::platform::db {

// The SQL that differs between the engines, in one place. Values always go as bound parameters;
// names the program reads or shows are quoted here and nowhere else.
class Dialect {
public:
    explicit Dialect(Backend backend = Backend::Sqlite) : backend_(backend) {}

    Backend backend() const { return backend_; }
    bool isSqlite() const { return backend_ == Backend::Sqlite; }

    // The case-insensitive LIKE: "LIKE" on SQLite (ASCII letters), "ILIKE" on PostgreSQL.
    QString like() const;
    // "<column> LIKE ? ESCAPE '\'" (or ILIKE): the bound pattern comes from likePattern().
    QString likeClause(const QString& column) const;
    // A pattern for likeClause(): the user's text taken literally (%, _ and \ escaped), with the
    // wildcard before and/or after it.
    static QString likePattern(const QString& text, bool anyBefore, bool anyAfter);

    // A double-quoted name or alias ("COD_Tranz"): the spelling survives PostgreSQL's folding.
    static QString quoted(const QString& name);
    // True for a plain name: a letter or "_", then letters, digits and "_" (at most 63 bytes).
    static bool isPlainName(const QString& name);
    // The name itself when it is plain; otherwise raises 0x80040E14 from `source`. Every name written
    // into SQL text that does not come from the program's own constants passes here.
    static QString plainName(const QString& name, const QString& source);

    // What ends a SELECT whose rows stay locked against other writers until the transaction ends:
    // " FOR UPDATE" on PostgreSQL; "" on SQLite, where a writing transaction holds the whole database.
    QString forUpdate() const;

    // The current local time as 'yyyy-MM-dd HH:mm:ss' text, computed by the server.
    QString nowText() const;

private:
    Backend backend_;
};

} // namespace qo::platform::db
