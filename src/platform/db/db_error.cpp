/*
 * Maps SQLite result codes and PostgreSQL SQLSTATEs onto one shared set of error numbers, so
 * callers can handle a failure without knowing the engine; codes not listed become EngineError.
 */
#include "platform/db/db_error.h"

#include <sqlite3.h>

namespace qo::platform::db {

qint32 sqliteErrorNumber(int extendedCode) {
    // The low byte is the primary code: a unique violation, 2067, is 8 * 256 + 19, and 19 is
    // SQLITE_CONSTRAINT.
    switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT:
        return err::ConstraintRefused;
    case SQLITE_INTERRUPT:
        return err::Timeout;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return err::Unreachable;
    default:
        return err::EngineError;
    }
}

qint32 sqlStateErrorNumber(const QString& sqlState) {
    if (sqlState.startsWith(QLatin1String("23")))
        return err::ConstraintRefused;
    if (sqlState == QLatin1String("57014"))
        return err::Timeout;
    // Class 57 is matched by full codes, since it also holds 57014, the cancelled statement
    // handled above.
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03") ||
        sqlState == QLatin1String("3D000") || sqlState == QLatin1String("3F000"))
        return err::Unreachable;
    if (sqlState == QLatin1String("28P01") || sqlState == QLatin1String("28000"))
        return err::LoginRefused;
    return err::EngineError;
}

void raiseSqlite(sqlite3* db, const QString& source) {
    // Without a handle there is no error to read, so it is reported as a failed open, which maps
    // to Unreachable.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    const QString text =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("unable to open database");
    throw Error(sqliteErrorNumber(code), text, source);
}

void raise(qint32 number, const QString& description, const QString& source) {
    throw Error(number, description, source);
}

} // namespace qo::platform::db
