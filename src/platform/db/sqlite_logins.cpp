/*
 * Checks a login against master.db and turns its roles into read-only flags for the connection.
 * checkLogin() opens a MasterReader for the one check, fetches the stored hash, has
 * verifyPassword() compare it, and only then looks at roles. hashPassword() makes the values to
 * store; it and verifyPassword() share derive(), so the two agree as long as both go through it.
 */
#include "platform/db/sqlite_logins.h"

#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QUrl>

#include <sqlite3.h>

namespace qo::platform::db {

namespace {

// Salt, iteration count and password must all match to give the same 32 bytes. A change of digest,
// length or text encoding here would make hashes already stored stop verifying.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              32);
}

// Read-only access to master.db for the login check; closed with the object.
class MasterReader {
public:
    explicit MasterReader(const QString& path) {
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro";
        if (sqlite3_open_v2(uri.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK)
            raiseSqlite(db_, QStringLiteral("Master"));
        sqlite3_busy_timeout(db_, 30000);
    }
    ~MasterReader() { sqlite3_close_v2(db_); }
    // A copy would close the same handle a second time.
    MasterReader(const MasterReader&) = delete;
    MasterReader& operator=(const MasterReader&) = delete;

    // Rows of a query with text parameters, each column as text. Any failure raises: a logins table
    // that cannot be read must never pass for one without logins.
    QList<QStringList> rows(const char* sql, const QStringList& params = {}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            raiseSqlite(db_, QStringLiteral("Master"));
        }
        // SQLITE_STATIC tells SQLite not to copy the text, so the UTF-8 bytes have to live until
        // the statement is finalized. The list may move its QByteArray objects as it grows, but
        // their character data stays where it is.
        QList<QByteArray> keep;
        for (int i = 0; i < params.size(); ++i) {
            keep.append(params[i].toUtf8());
            sqlite3_bind_text(st, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_STATIC);
        }
        QList<QStringList> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            // A NULL column becomes a null QString, which a later toInt() reads as 0.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            out.append(row);
        }
        // The statement is finalized on the failing path too, before rc is judged.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            raiseSqlite(db_, QStringLiteral("Master"));
        return out;
    }

    // Whether any login is defined: false only while the logins table does not exist.
    bool hasLogins() {
        // The schema is asked first because preparing a SELECT on a table that does not exist
        // would raise.
        if (rows("SELECT 1 FROM sqlite_master WHERE name = 'Utilizatori_Server' COLLATE NOCASE").isEmpty())
            return false;
        // A table without rows counts as no login too.
        return !rows("SELECT 1 FROM Utilizatori_Server LIMIT 1").isEmpty();
    }

    enum class Rights { None, Read, Write };

    // What a login's roles in a database let it do.
    Rights rightsIn(const QString& database, const QString& login) {
        const QList<QStringList> roles =
            rows("SELECT Rol FROM Utilizatori_Roluri WHERE Baza_Date = ? COLLATE NOCASE AND Login_Name = ?",
                 {database, login});
        // The strongest role wins whatever the row order: db_owner returns at once, while
        // db_DoarCitire is only noted in case db_owner follows. Other roles leave the result
        // unchanged.
        Rights rights = Rights::None;
        for (const QStringList& r : roles) {
            if (r.value(0).compare(QLatin1String("db_owner"), Qt::CaseInsensitive) == 0)
                return Rights::Write;
            if (r.value(0).compare(QLatin1String("db_DoarCitire"), Qt::CaseInsensitive) == 0)
                rights = Rights::Read;
        }
        return rights;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

PasswordHash hashPassword(const QString& password, int iterations) {
    QByteArray salt(16, Qt::Uninitialized);
    // The salt is filled as 32-bit words, 16 / 4 = 4 of them, so its size must stay a multiple of
    // 4. In hex it takes 32 digits and the hash 64.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    PasswordHash h;
    h.saltHex = QString::fromLatin1(salt.toHex());
    h.iterations = iterations;
    h.hashHex = QString::fromLatin1(derive(password, salt, iterations).toHex());
    return h;
}

bool verifyPassword(const QString& password, const PasswordHash& stored) {
    // A count that is missing or not a number arrives here as 0 and fails the check.
    if (stored.iterations <= 0)
        return false;
    const QByteArray expected = QByteArray::fromHex(stored.hashHex.toLatin1());
    const QByteArray actual =
        derive(password, QByteArray::fromHex(stored.saltHex.toLatin1()), stored.iterations);
    // A stored hash that is empty or cut short fails here, and the loop below can index both
    // arrays by one length.
    if (expected.size() != actual.size())
        return false;
    // Differences are gathered over all bytes with no early exit, so the time taken does not show
    // where the first one lies. One differing pair, such as 0x5A and 0x5B, sets a bit that later
    // bytes cannot clear.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ actual[i]);
    return diff == 0;
}

LoginCheck checkLogin(const QString& serverFolder, const ConnectionDescriptor& descriptor, bool company) {
    // Both flags start false, so the early returns below leave the connection without any
    // read-only limit from logins.
    LoginCheck result;
    if (descriptor.auth == AuthKind::OsAccount)
        return result; // file permissions are the gate
    const QString masterPath = paths::resolveNoCase(serverFolder, QStringLiteral("master.db"));
    if (masterPath.isEmpty())
        return result;
    MasterReader master(masterPath);
    if (!master.hasLogins())
        return result; // no login yet: the operating-system account
    const QList<QStringList> found = master.rows(
        "SELECT Parola_Hash, Sare, Iteratii FROM Utilizatori_Server WHERE Login_Name = ?", {descriptor.user});
    // An unknown login and a wrong password get the same text, so the answer does not tell which
    // it was.
    const QString refused = QStringLiteral("Login failed for user '%1'.").arg(descriptor.user);
    if (found.isEmpty())
        raise(err::LoginRefused, refused, QStringLiteral("Master"));
    const PasswordHash stored{found[0].value(0), found[0].value(1), found[0].value(2).toInt()};
    if (!verifyPassword(descriptor.password, stored))
        raise(err::LoginRefused, refused, QStringLiteral("Master"));

    using Rights = MasterReader::Rights;
    // Master is the exception to the role rule: a login with no role there is not refused but gets
    // it read-only, as does one with db_DoarCitire.
    if (descriptor.database.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0) {
        result.readOnly = master.rightsIn(descriptor.database, descriptor.user) != Rights::Write;
        return result;
    }
    // Raises when there is no role, so the callers below only have to tell Read from Write.
    auto rightsIn = [&](const QString& database) {
        const Rights rights = master.rightsIn(database, descriptor.user);
        if (rights == Rights::None)
            raise(err::LoginRefused,
                  QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
                      .arg(database),
                  QStringLiteral("Master"));
        return rights;
    };
    result.readOnly = rightsIn(descriptor.database) == Rights::Read;
    // The two databases are judged apart: db_owner in the company database and db_DoarCitire in
    // the common one give readOnly false and commonReadOnly true. No role in the common one
    // refuses the whole connection.
    if (company)
        result.commonReadOnly = rightsIn(QLatin1String(CommonDatabase)) == Rights::Read;
    return result;
}

} // namespace qo::platform::db
