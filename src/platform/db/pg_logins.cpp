/*
 * Borrows the libpq session inside an open Qt connection to turn a login and password into a
 * verifier string, raising an error at the first step that fails.
 */
#include "platform/db/pg_logins.h"

#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"

#include <QSqlDriver>

#include <libpq-fe.h>

#include <memory>

namespace qo::platform::db {

namespace {
const QString Source = QStringLiteral("PostgreSQL");
}

QString pgPasswordVerifier(const Connection& connection, const QString& login, const QString& password) {
    if (!connection.isOpen() || connection.backend() != Backend::Postgres)
        raise(err::EngineError, QStringLiteral("A password verifier needs an open PostgreSQL connection."),
              Source);
    const QVariant handle = connection.impl().db.driver()->handle();
    // The variant holds the pointer itself, so its data is read as a pointer to PGconn*; the type
    // name is checked first because that cast is unchecked.
    PGconn* conn = handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 ||
                                        qstrcmp(handle.typeName(), "PGconn*") == 0)
                       ? *static_cast<PGconn* const*>(handle.constData())
                       : nullptr;
    if (!conn)
        raise(err::EngineError, QStringLiteral("A password verifier needs an open PostgreSQL connection."),
              Source);
    const QByteArray secret = password.toUtf8(), user = login.toUtf8();
    // Naming the algorithm spares libpq from asking the server for its password_encryption
    // setting. The string is libpq's allocation, hence PQfreemem.
    const std::unique_ptr<char, void (*)(void*)> verifier(
        PQencryptPasswordConn(conn, secret.constData(), user.constData(), "scram-sha-256"), PQfreemem);
    if (!verifier)
        raise(err::EngineError, QString::fromUtf8(PQerrorMessage(conn)).trimmed(), Source);
    return QString::fromUtf8(verifier.get());
}

} // namespace qo::platform::db
