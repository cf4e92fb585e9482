// PostgreSQL side of the connection: opening through Qt's QPSQL driver, classifying a failed open with
// libpq's PQping, statements through QSqlQuery.
#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"
#include "platform/db/decimalcell.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/db/type_text.h"

#include "platform/numbers/decimal.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>

namespace qo::platform::db::pg {

namespace {

const QString Source = QStringLiteral("PostgreSQL");

QVariant bindable(const QVariant& v) {
    if (!v.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (v.isNull())
        return v;
    if (v.metaType() == decimalMetaType()) {
        const auto d = Decimal::fromVariant(v);
        return d ? QVariant(d->toString()) : QVariant(QMetaType::fromType<QString>());
    }
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v;
}

void run(ConnectionImpl& c, QSqlQuery& q, const QString& sql, const QVariantList& params) {
    if (sql.contains(QLatin1Char(';')) && sqltext::splitStatements(sql).size() > 1)
        db::raise(err::EngineError, QStringLiteral("Only one SQL statement may be run at a time."), Source);
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& p : params)
                q.addBindValue(bindable(p));
            ok = q.exec();
        }
    }
    if (!ok)
        raise(q.lastError());
    Q_UNUSED(c);
}

// The field a result column has when no catalogue entry describes it, from its type OID.
FieldInfo typeOfOid(const QSqlField& f) {
    FieldInfo info;
    QString decl;
    switch (f.typeID()) {
    case 16:
        decl = QStringLiteral("BOOLEAN");
        break;
    case 20:
        decl = QStringLiteral("BIGINT");
        break;
    case 21:
        decl = QStringLiteral("SMALLINT");
        break;
    case 23:
        decl = QStringLiteral("INTEGER");
        break;
    case 700:
        decl = QStringLiteral("REAL");
        break;
    case 701:
        decl = QStringLiteral("FLOAT");
        break;
    case 790:
        decl = QStringLiteral("MONEY");
        break;
    case 1700:
        decl = f.length() > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(f.length()).arg(qMax(0, f.precision()))
                              : QStringLiteral("NUMERIC");
        break;
    case 1082:
    case 1114:
    case 1184:
        decl = QStringLiteral("DATE");
        break;
    case 17:
        decl = QStringLiteral("BYTEA");
        break;
    case 25:
        decl = QStringLiteral("TEXT");
        break;
    case 1042:
        decl = QStringLiteral("CHAR(%1)").arg(qMax(1, f.length()));
        break;
    default:
        decl =
            f.length() > 0 ? QStringLiteral("VARCHAR(%1)").arg(f.length()) : QStringLiteral("VARCHAR(255)");
    }
    applyDeclaredType(decl, info);
    return info;
}

QString schemaPath(const ConnectionImpl& c) {
    if (c.descriptor.database.isEmpty())
        return QStringLiteral("public");
    QString path = Dialect::quoted(c.schema);
    if (c.company)
        path += QStringLiteral(", rizor_udirorore");
    return path + QStringLiteral(", public");
}

// The names of the columns of the connection's tables, by table oid and column number: result columns
// name their origin by these numbers only.
void loadColumnNames(ConnectionImpl& c) {
    if (c.pgColumnsLoaded || c.descriptor.database.isEmpty())
        return;
    c.pgColumnsLoaded = true;
    c.pgColumns.clear();
    const auto found = rows(
        c,
        QStringLiteral("SELECT c.oid, a.attnum, c.relname, a.attname FROM pg_attribute a "
                       "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname IN (?, 'rizor_udirorore') AND a.attnum > 0 AND NOT a.attisdropped "
                       "AND c.relkind IN ('r', 'v', 'm', 'p')"),
        {c.schema});
    for (const QVariantList& r : found)
        c.pgColumns.insert((r.value(0).toULongLong() << 16) | (r.value(1).toULongLong() & 0xffff),
                           {r.value(2).toString(), r.value(3).toString()});
}

} // namespace

void raise(const QSqlError& error, const QString& source) {
    const QString state = error.nativeErrorCode();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw Error(sqlStateErrorNumber(state), text.trimmed(), source.isEmpty() ? Source : source);
}

void open(ConnectionImpl& c) {
    const ServerAddress& a = c.address;
    const bool login = c.descriptor.auth == AuthKind::Login;
    if (!login && !a.socket)
        db::raise(err::LoginRefused,
                  QStringLiteral(
                      "The operating-system account can reach the server only through its local socket."),
                  Source);
    c.db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c.qtName);
    c.db.setHostName(a.host);
    c.db.setPort(a.port);
    c.db.setDatabaseName(a.database);
    if (login) {
        c.db.setUserName(c.descriptor.user);
        c.db.setPassword(c.descriptor.password);
    }
    const int timeout = qMax(2, c.descriptor.timeoutSeconds);
    c.db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
    if (!c.db.open()) {
        const QString text = c.db.lastError().databaseText().trimmed().isEmpty()
                                 ? c.db.lastError().text()
                                 : c.db.lastError().databaseText().trimmed();
        const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port),
                         name = a.database.toUtf8(), wait = QByteArray::number(timeout);
        const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
        const char* values[] = {host.constData(), port.constData(), name.constData(), wait.constData(),
                                nullptr};
        const PGPing ping = PQpingParams(keys, values, 0);
        const bool answered = ping == PQPING_OK || ping == PQPING_REJECT;
        const bool missingDatabase =
            text.contains(QLatin1String("does not exist")) && text.contains(QLatin1String("database"));
        db::raise(answered && !missingDatabase ? err::LoginRefused : err::Unreachable, text, Source);
    }
    rows(c, QStringLiteral("SELECT set_config('search_path', ?, false)"), {schemaPath(c)});
    if (!c.descriptor.database.isEmpty() &&
        rows(c, QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {c.schema}).isEmpty())
        db::raise(err::Unreachable,
                  QStringLiteral("The database '%1' does not exist.").arg(c.descriptor.database), Source);
    if (c.company &&
        rows(c, QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'rizor_udirorore'"), {}).isEmpty())
        db::raise(err::Unreachable,
                  QStringLiteral("The database '%1' does not exist.").arg(QLatin1String(CommonDatabase)),
                  Source);
    applyTimeout(c);
    if (c.readOnly)
        rows(c, QStringLiteral("SELECT set_config('default_transaction_read_only', 'on', false)"), {});
}

void applyTimeout(ConnectionImpl& c) {
    rows(c, QStringLiteral("SELECT set_config('statement_timeout', ?, false)"),
         {QString::number(qint64(c.commandTimeout) * 1000)});
}

std::shared_ptr<Recordset> query(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    // Read before the rows stream in: no other statement may run then.
    c.catalogue.hasObject(QString());
    loadColumnNames(c);
    QSqlQuery q(c.db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    run(c, q, sql, params);
    const QSqlRecord record = q.record();
    const QVariant handle = q.result()->handle();
    const PGresult* result = handle.isValid() && (qstrcmp(handle.typeName(), "pg_result*") == 0 ||
                                                  qstrcmp(handle.typeName(), "PGresult*") == 0)
                                 ? *static_cast<PGresult* const*>(handle.constData())
                                 : nullptr;
    QList<DriverColumn> columns;
    for (int i = 0; i < record.count(); ++i) {
        DriverColumn dc;
        dc.label = record.fieldName(i);
        dc.type = typeOfOid(record.field(i));
        if (result && i < PQnfields(result)) {
            const quint64 key =
                (quint64(PQftable(result, i)) << 16) | quint64(PQftablecol(result, i) & 0xffff);
            const auto origin = c.pgColumns.value(key);
            dc.table = origin.first;
            dc.column = origin.second;
        }
        columns.append(dc);
    }
    const QList<FieldInfo> fields = resolveFields(c.catalogue, sql, columns);
    RecordsetBuilder builder(fields);
    const int count = int(fields.size());
    while (q.next()) {
        for (int i = 0; i < count; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                builder.appendNull();
                continue;
            }
            switch (fields[i].adoType) {
            case ado::Boolean:
            case ado::SmallInt:
            case ado::Integer:
            case ado::BigInt:
            case ado::TinyInt:
                if (v.metaType().id() == QMetaType::QString)
                    builder.appendValue(v);
                else
                    builder.appendInt(v.toLongLong());
                break;
            case ado::Date:
                builder.appendDate(v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date()
                                                                             : v.toDate());
                break;
            case ado::LongVarBinary:
                builder.appendBytes(v.toByteArray());
                break;
            case ado::Numeric:
            case ado::Currency: {
                const QByteArray text = v.toString().toLatin1();
                if (const auto d = decimalTextAsDouble(text))
                    builder.appendDouble(*d);
                else
                    builder.appendValue(v);
                break;
            }
            default:
                builder.appendValue(v);
            }
        }
        builder.endRow();
    }
    if (q.lastError().isValid())
        raise(q.lastError());
    return builder.finish();
}

qint64 execute(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    QSqlQuery q(c.db);
    q.setForwardOnly(true);
    run(c, q, sql, params);
    return q.numRowsAffected();
}

QList<QVariantList> rows(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    QSqlQuery q(c.db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    run(c, q, sql, params);
    QList<QVariantList> out;
    const int count = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < count; ++i)
            row.append(q.value(i));
        out.append(row);
    }
    if (q.lastError().isValid())
        raise(q.lastError());
    return out;
}

void executeScript(ConnectionImpl& c, const QString& script) {
    for (const QString& statement : sqltext::splitStatements(script)) {
        QSqlQuery q(c.db);
        q.setForwardOnly(true);
        run(c, q, statement, {});
    }
}

} // namespace qo::platform::db::pg
