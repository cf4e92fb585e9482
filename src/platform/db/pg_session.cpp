// PostgreSQL side of the connection: opening through Qt's QPSQL driver, classifying a failed open with
// libpq's PQping, statements through QSqlQuery, user-written SQL through libpq's extended protocol.
#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"
#include "platform/db/decimalcell.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/db/sql_text.h"
#include "platform/db/type_text.h"

#include "platform/numbers/decimal.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <vector>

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

// The session the driver holds, or null.
PGconn* sessionOf(const ConnectionImpl& c) {
    if (!c.db.isValid() || !c.db.driver())
        return nullptr;
    const QVariant handle = c.db.driver()->handle();
    return handle.isValid() &&
                   (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0)
               ? *static_cast<PGconn* const*>(handle.constData())
               : nullptr;
}

// True when a failure means the server ended the session: a connection error (class 08), the server
// shutting down or the session terminated (57P01-57P03), a session the client library found closed, or
// a failure the driver reports with neither a state nor a text.
bool sessionEnded(const ConnectionImpl& c, const QString& state, const QString& text) {
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return true;
    const PGconn* conn = sessionOf(c);
    return !conn || PQstatus(conn) == CONNECTION_BAD || (state.isEmpty() && text.isEmpty());
}

// Raises a failed statement's error; a lost session is recorded on the connection and raised as
// unreachable with the engine's reason.
[[noreturn]] void fail(ConnectionImpl& c, const QSqlError& error) {
    const QString state = error.nativeErrorCode();
    const QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
    if (sessionEnded(c, state, text)) {
        const PGconn* conn = sessionOf(c);
        const QString engine = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
        c.raiseLost(text.isEmpty() || (!engine.isEmpty() && !text.contains(engine)) ? engine : text);
    }
    raise(error);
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
        fail(c, q.lastError());
}

// Type OIDs of the server's built-in types that results carry.
namespace oid {
constexpr Oid Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, ObjectId = 26, Float4 = 700,
              Float8 = 701, Money = 790, BpChar = 1042, Date = 1082, Timestamp = 1114, TimestampTz = 1184,
              Numeric = 1700;
} // namespace oid

// The declared type of a result column from its type OID and the length and precision the driver
// reports.
QString declaredTypeOf(Oid type, int length, int precision) {
    static const QHash<Oid, QString> plain = {
        {oid::Bool, QStringLiteral("BOOLEAN")},   {oid::Int8, QStringLiteral("BIGINT")},
        {oid::Int2, QStringLiteral("SMALLINT")},  {oid::Int4, QStringLiteral("INTEGER")},
        {oid::Float4, QStringLiteral("REAL")},    {oid::Float8, QStringLiteral("FLOAT")},
        {oid::Money, QStringLiteral("MONEY")},    {oid::Date, QStringLiteral("DATE")},
        {oid::Timestamp, QStringLiteral("DATE")}, {oid::TimestampTz, QStringLiteral("DATE")},
        {oid::Bytea, QStringLiteral("BYTEA")},    {oid::Text, QStringLiteral("TEXT")},
    };
    if (const auto it = plain.constFind(type); it != plain.cend())
        return *it;
    // A number without precision and scale (a sum, a quotient) has no scale to keep: it reads as a
    // double, as SQLite gives such an expression, rather than as a decimal of scale 0 rounding it whole.
    if (type == oid::Numeric)
        return length > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(length).arg(qMax(0, precision))
                          : QStringLiteral("FLOAT");
    if (type == oid::BpChar)
        return QStringLiteral("CHAR(%1)").arg(qMax(1, length));
    return length > 0 ? QStringLiteral("VARCHAR(%1)").arg(length) : QStringLiteral("VARCHAR(255)");
}

// The field a result column has when no catalogue entry describes it.
FieldInfo typeOfOid(Oid type, int length, int precision) {
    FieldInfo info;
    applyDeclaredType(declaredTypeOf(type, length, precision), info);
    return info;
}

// A result column with the table and column it comes from, which the result names by numbers only.
DriverColumn columnOf(const ConnectionImpl& c, const PGresult* result, int i, const QString& label,
                      const FieldInfo& type) {
    DriverColumn dc;
    dc.label = label;
    dc.type = type;
    if (result && i < PQnfields(result)) {
        const quint64 key = (quint64(PQftable(result, i)) << 16) | quint64(PQftablecol(result, i) & 0xffff);
        const auto origin = c.pgColumns.value(key);
        dc.table = origin.first;
        dc.column = origin.second;
    }
    return dc;
}

// A cell of a libpq result as Qt's driver would give it (timestamps as their day, as the layer
// types them).
QVariant valueOf(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    const QByteArray bytes(text, PQgetlength(result, row, column));
    switch (PQftype(result, column)) {
    case oid::Bool:
        return bytes == "t";
    case oid::Int8:
    case oid::Int2:
    case oid::Int4:
    case oid::ObjectId:
        return bytes.toLongLong();
    case oid::Numeric:
        if (PQfmod(result, column) != -1)
            return QString::fromUtf8(bytes);
        [[fallthrough]];
    case oid::Float4:
    case oid::Float8: {
        bool ok = false;
        const double d = bytes.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QString::fromLatin1(bytes));
    }
    case oid::Date:
    case oid::Timestamp:
    case oid::TimestampTz:
        return QDate::fromString(QString::fromLatin1(bytes.left(10)), Qt::ISODate);
    case oid::Bytea: {
        size_t size = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(size));
        PQfreemem(raw);
        return out;
    }
    default:
        return QString::fromUtf8(bytes);
    }
}

// Appends one cell in the form its field's type keeps.
void appendCell(RecordsetBuilder& builder, int adoType, const QVariant& v) {
    if (v.isNull()) {
        builder.appendNull();
        return;
    }
    switch (adoType) {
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
        builder.appendDate(v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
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

// How a result column's cells go from libpq's text into the rows: straight into the storage for the
// usual pairs of server type and field type, or through the variant Qt's driver gives and appendCell.
// Both ways keep the same values.
enum class CellPath { Text, BoolAsInt, IntAsInt, NumericAsDecimal, DateAsDate, Variant };

// The server's types read here without Qt's driver: their variants are the driver's for these types
// (text for the types the driver does not know, numeric as text with high precision).
enum class ServerKind { Text, Bool, Int, Numeric, Date, Other };

ServerKind serverKindOf(Oid type) {
    switch (type) {
    case oid::Bool:
        return ServerKind::Bool;
    case oid::Int8:
    case oid::Int2:
    case oid::Int4:
        return ServerKind::Int;
    case oid::Numeric:
        return ServerKind::Numeric;
    case oid::Date:
        return ServerKind::Date;
    // Types the driver gives as numbers, times or bytes of its own reading.
    case oid::Bytea:
    case oid::ObjectId:
    case 24: // regproc
    case 28: // xid
    case 29: // cid
    case oid::Float4:
    case oid::Float8:
    case 702:  // abstime
    case 703:  // reltime
    case 1083: // time
    case 1266: // timetz
    case oid::Timestamp:
    case oid::TimestampTz:
        return ServerKind::Other;
    default:
        return ServerKind::Text;
    }
}

bool isIntegerField(int adoType) {
    return adoType == ado::Boolean || adoType == ado::SmallInt || adoType == ado::Integer ||
           adoType == ado::BigInt || adoType == ado::TinyInt;
}

// A field whose cells the storage keeps as text and appendCell passes on as they are.
bool isTextField(int adoType) {
    return !isIntegerField(adoType) && adoType != ado::Single && adoType != ado::Double &&
           adoType != ado::Currency && adoType != ado::Numeric && adoType != ado::Date &&
           adoType != ado::LongVarBinary;
}

CellPath cellPathOf(ServerKind kind, int adoType) {
    switch (kind) {
    case ServerKind::Text:
        return isTextField(adoType) ? CellPath::Text : CellPath::Variant;
    case ServerKind::Bool:
        return isIntegerField(adoType) ? CellPath::BoolAsInt : CellPath::Variant;
    case ServerKind::Int:
        return isIntegerField(adoType) ? CellPath::IntAsInt : CellPath::Variant;
    case ServerKind::Numeric:
        if (adoType == ado::Numeric || adoType == ado::Currency)
            return CellPath::NumericAsDecimal;
        return isTextField(adoType) ? CellPath::Text : CellPath::Variant;
    case ServerKind::Date:
        return adoType == ado::Date ? CellPath::DateAsDate : CellPath::Variant;
    case ServerKind::Other:
        break;
    }
    return CellPath::Variant;
}

// The variant Qt's driver gives for a cell of one of the kinds read here.
QVariant driverValue(ServerKind kind, Oid type, const char* text, int bytes) {
    switch (kind) {
    case ServerKind::Bool:
        return QVariant(text[0] == 't');
    case ServerKind::Int:
        if (type != oid::Int8)
            return QVariant(int(std::strtol(text, nullptr, 10)));
        if (text[0] == '-')
            return QVariant(QByteArray::fromRawData(text, bytes).toLongLong());
        return QVariant(QByteArray::fromRawData(text, bytes).toULongLong());
    case ServerKind::Numeric:
        return QVariant(QString::fromLatin1(text, bytes));
    case ServerKind::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(text, bytes), Qt::ISODate));
    default:
        return QVariant(QString::fromUtf8(text, bytes));
    }
}

qint64 plainInteger(const char* text) {
    return qint64(std::strtoll(text, nullptr, 10));
}

// Reads a whole result of text cells into the builder, converted as Qt's driver and appendCell would
// have converted them, without a variant per cell for the usual types. False, with nothing read, when
// a column has a type only the driver reads.
bool appendResult(RecordsetBuilder& builder, const PGresult* result, const QList<FieldInfo>& fields) {
    const int columns = int(fields.size());
    if (!result || columns > PQnfields(result))
        return false;
    std::vector<ServerKind> kinds(std::size_t(columns), ServerKind::Text);
    std::vector<CellPath> paths(std::size_t(columns), CellPath::Variant);
    std::vector<Oid> types(std::size_t(columns), 0);
    for (int i = 0; i < columns; ++i) {
        if (PQfformat(result, i) != 0)
            return false;
        types[std::size_t(i)] = PQftype(result, i);
        kinds[std::size_t(i)] = serverKindOf(types[std::size_t(i)]);
        if (kinds[std::size_t(i)] == ServerKind::Other)
            return false;
        paths[std::size_t(i)] = cellPathOf(kinds[std::size_t(i)], fields[i].adoType);
    }
    const int rowCount = PQntuples(result);
    builder.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        for (int i = 0; i < columns; ++i) {
            if (PQgetisnull(result, row, i)) {
                builder.appendNull();
                continue;
            }
            const char* text = PQgetvalue(result, row, i);
            const int bytes = PQgetlength(result, row, i);
            switch (paths[std::size_t(i)]) {
            case CellPath::Text:
                builder.appendText(text, bytes);
                continue;
            case CellPath::BoolAsInt:
                builder.appendInt(text[0] == 't' ? 1 : 0);
                continue;
            case CellPath::IntAsInt:
                builder.appendInt(plainInteger(text));
                continue;
            case CellPath::NumericAsDecimal:
                if (const auto d = decimalTextAsDouble(QByteArrayView(text, bytes)))
                    builder.appendDouble(*d);
                else
                    builder.appendValue(QString::fromLatin1(text, bytes));
                continue;
            case CellPath::DateAsDate:
                if (const QDate day = isoDay(text, bytes); day.isValid()) {
                    builder.appendDate(day);
                    continue;
                }
                break;
            case CellPath::Variant:
                break;
            }
            appendCell(builder, fields[i].adoType,
                       driverValue(kinds[std::size_t(i)], types[std::size_t(i)], text, bytes));
        }
        builder.endRow();
    }
    return true;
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

using ResultPtr = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Asks the server to stop the statement the session is running.
void cancelRunning(PGconn* conn) {
    if (PGcancel* cancel = PQgetCancel(conn)) {
        char message[256];
        PQcancel(cancel, message, int(sizeof message));
        PQfreeCancel(cancel);
    }
}

// Sends one statement through the extended protocol and reads every result it gives until the session
// is idle again. A result this path cannot read (a COPY either way, a second result) ends the COPY,
// stops the statement and is drained first, so that the session goes on; then it is refused. A session
// left in the middle of a COPY would make the next statement wait for ever.
ResultPtr sendAlone(PGconn* conn, const QByteArray& text) {
    if (!PQsendQueryParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        throw Error(err::EngineError, QString::fromUtf8(PQerrorMessage(conn)).trimmed(), Source);
    ResultPtr kept(nullptr, PQclear);
    QString unreadable;
    while (PGresult* next = PQgetResult(conn)) {
        ResultPtr result(next, PQclear);
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_COPY_OUT || status == PGRES_COPY_IN || status == PGRES_COPY_BOTH) {
            unreadable = QStringLiteral("COPY");
            if (status != PGRES_COPY_OUT)
                PQputCopyEnd(conn, "COPY is not read by user queries");
            if (status != PGRES_COPY_IN) {
                cancelRunning(conn);
                char* data = nullptr;
                int got;
                while ((got = PQgetCopyData(conn, &data, 0)) > 0)
                    PQfreemem(data);
                if (got == -2) // the session is lost: its owner closes it
                    break;
            }
        } else if (kept) {
            if (unreadable.isEmpty())
                unreadable = QStringLiteral("several results");
        } else {
            kept = std::move(result);
        }
        if (PQstatus(conn) == CONNECTION_BAD)
            break;
    }
    if (!unreadable.isEmpty())
        db::raise(err::EngineError,
                  QStringLiteral("The query gives a result that cannot be read here (%1): only a query that "
                                 "returns rows can be run.")
                      .arg(unreadable),
                  Source);
    if (!kept)
        throw Error(err::EngineError, QString::fromUtf8(PQerrorMessage(conn)).trimmed(), Source);
    return kept;
}

// User-written text through libpq's extended protocol (PQsendQueryParams): the server parses it as one
// statement and refuses a text holding more, whatever the text check in front of it saw.
std::shared_ptr<Recordset> queryAlone(ConnectionImpl& c, const QString& sql) {
    c.catalogue.hasObject(QString());
    loadColumnNames(c);
    PGconn* conn = sessionOf(c);
    if (!conn)
        throw Error::standard(err::ObjectClosed, Source);
    ResultPtr owned(nullptr, PQclear);
    try {
        owned = sendAlone(conn, sql.toUtf8());
    } catch (const Error& e) {
        if (PQstatus(conn) == CONNECTION_BAD)
            c.raiseLost(QString::fromUtf8(PQerrorMessage(conn)));
        throw;
    }
    const PGresult* result = owned.get();
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const QString state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        const QString text =
            QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
        if (sessionEnded(c, state, text))
            c.raiseLost(text);
        throw Error(sqlStateErrorNumber(state), text, Source);
    }
    QList<DriverColumn> columns;
    for (int i = 0; i < PQnfields(result); ++i) {
        const Oid type = PQftype(result, i);
        const int modifier = PQfmod(result, i);
        // Length and precision as Qt's driver gives them for the same column.
        int length = PQfsize(result, i), precision = modifier;
        if (type == oid::Numeric && modifier != -1) {
            length = modifier >> 16;
            precision = (modifier - 4) & 0xffff;
        } else if (length == -1 && modifier >= 4) {
            length = modifier - 4;
            precision = -1;
        }
        columns.append(columnOf(c, result, i, QString::fromUtf8(PQfname(result, i)),
                                typeOfOid(type, length, precision)));
    }
    const QList<FieldInfo> fields = resolveFields(c.catalogue, sql, columns);
    RecordsetBuilder builder(fields);
    for (int row = 0; row < PQntuples(result); ++row) {
        for (int i = 0; i < fields.size(); ++i)
            appendCell(builder, fields[i].adoType, valueOf(result, row, i));
        builder.endRow();
    }
    return builder.finish();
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
    // The operating-system account is known to the server only through its local socket. Over TCP the
    // server is still asked, so that one that does not answer is reported as unreachable, as it is.
    const bool accountOverTcp = !login && !a.socket;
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
    const bool opened = c.db.open();
    if (!opened || accountOverTcp) {
        const QSqlError error = c.db.lastError();
        const QString text = error.databaseText().trimmed().isEmpty() ? error.text().trimmed()
                                                                      : error.databaseText().trimmed();
        const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port),
                         name = a.database.toUtf8(), wait = QByteArray::number(timeout);
        const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
        const char* values[] = {host.constData(), port.constData(), name.constData(), wait.constData(),
                                nullptr};
        const PGPing ping = opened ? PQPING_OK : PQpingParams(keys, values, 0);
        const bool answered = ping == PQPING_OK || ping == PQPING_REJECT;
        if (accountOverTcp && answered)
            db::raise(err::LoginRefused,
                      QStringLiteral(
                          "The operating-system account can reach the server only through its local socket."),
                      Source);
        const bool missingDatabase =
            text.contains(QLatin1String("does not exist")) && text.contains(QLatin1String("database"));
        db::raise(answered && !missingDatabase ? err::LoginRefused : err::Unreachable,
                  withReadableServerName(text, a.host), Source);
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
    // The program's statements are short; compiling one on the fly (the server does so once a plan's
    // estimated cost passes a bound, as a register's look-up per document does) costs more than it gains.
    rows(c, QStringLiteral("SELECT set_config('jit', 'off', false)"), {});
    if (c.readOnly)
        rows(c, QStringLiteral("SELECT set_config('default_transaction_read_only', 'on', false)"), {});
}

void applyTimeout(ConnectionImpl& c) {
    rows(c, QStringLiteral("SELECT set_config('statement_timeout', ?, false)"),
         {QString::number(qint64(c.commandTimeout) * 1000)});
}

std::shared_ptr<Recordset> query(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    if (c.userSql) // user-written text has no parameters
        return queryAlone(c, sql);
    // Read before the rows stream in: no other statement may run then.
    c.catalogue.hasObject(QString());
    loadColumnNames(c);
    // The whole result in one piece (a forward-only query would take one result per row), read
    // straight from libpq below.
    QSqlQuery q(c.db);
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
        const QSqlField f = record.field(i);
        columns.append(
            columnOf(c, result, i, f.name(), typeOfOid(Oid(f.typeID()), f.length(), f.precision())));
    }
    const QList<FieldInfo> fields = resolveFields(c.catalogue, sql, columns);
    RecordsetBuilder builder(fields);
    if (appendResult(builder, result, fields))
        return builder.finish();
    while (q.next()) {
        for (int i = 0; i < fields.size(); ++i)
            appendCell(builder, fields[i].adoType, q.value(i));
        builder.endRow();
    }
    if (q.lastError().isValid())
        fail(c, q.lastError());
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
        fail(c, q.lastError());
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
