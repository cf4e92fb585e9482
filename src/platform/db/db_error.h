#pragma once

#include "platform/core/error.h"

#include <QString>

struct sqlite3;

namespace qo::platform::db {

// The error number of a failed SQLite call, from its extended result code.
qint32 sqliteErrorNumber(int extendedCode);

// The error number of a failed PostgreSQL statement, from its SQLSTATE.
qint32 sqlStateErrorNumber(const QString& sqlState);

// Raises the connection's last SQLite error, classified by its extended code, with the driver's text.
[[noreturn]] void raiseSqlite(sqlite3* db, const QString& source = {});

// Raises an error of the database layer.
[[noreturn]] void raise(qint32 number, const QString& description, const QString& source = {});

} // namespace qo::platform::db
