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

inline constexpr int DefaultHashIterations = 120000;

// A new hash of the password with a fresh random salt.
PasswordHash hashPassword(const QString& password, int iterations = DefaultHashIterations);
bool verifyPassword(const QString& password, const PasswordHash& stored);

struct LoginCheck {
    bool readOnly = false; // the login is a read-only member of the database
};

// Checks the descriptor against the logins of the folder's master.db. While there is no login every
// open is the operating-system account; once one exists a Login must match (else 0x80040E4D).
LoginCheck checkLogin(const QString& serverFolder, const ConnectionDescriptor& descriptor);

} // namespace qo::platform::db
