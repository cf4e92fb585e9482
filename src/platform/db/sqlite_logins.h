#pragma once

#include "platform/db/descriptor.h"

#include <QByteArray>
#include <QString>

namespace qo::platform::db {

// Server-level logins of a SQLite server folder, kept in master.db: a salted PBKDF2 hash, never the
// password.
struct PasswordHash {
    QString hashHex;
    QString saltHex;
    int iterations = 0;
};

// Iterations of a new hash. Each row keeps its own count, so hashes made with fewer still verify.
inline constexpr int DefaultHashIterations = 600000;

// A new hash of the password with a fresh random salt.
PasswordHash hashPassword(const QString& password, int iterations = DefaultHashIterations);
bool verifyPassword(const QString& password, const PasswordHash& stored);

// The rights a login opens a connection with.
struct LoginCheck {
    bool readOnly = false;       // the database itself: the login only reads it
    bool commonReadOnly = false; // the common database a company connection attaches: only read
};

// Checks the descriptor against the logins of the folder's master.db. The operating-system account
// is not checked (file permissions are the gate), nor is anyone while no login exists (master.db, or
// its logins table, not there yet). Otherwise the login must match and hold a role in the database:
// db_owner writes, db_DoarCitire reads, and a login with no role there, or only public, is refused.
// A company connection needs a role in the common database too and attaches it with those rights.
// Every login may read Master; only its db_owner members write it. Refusals raise 0x80040E4D; a
// master.db that cannot be read refuses the login with the engine's error.
LoginCheck checkLogin(const QString& serverFolder, const ConnectionDescriptor& descriptor, bool company);

} // namespace qo::platform::db
