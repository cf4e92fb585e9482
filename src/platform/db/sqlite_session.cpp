// SQLite side of the connection: opening by URI, the portable functions, statements through the
// driver's sqlite3 handle, and the fast fill of snapshots.
#include "platform/core/paths.h"
#include "platform/db/connection_impl.h"
#include "platform/db/db_error.h"
#include "platform/db/decimalcell.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_logins.h"
#include "platform/db/type_text.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <vector>

namespace qo::platform::db::lite {

namespace {

// The name passed as the source of the errors raised on this side of the connection.
const QString Source = QStringLiteral("SQLite");

// A prepared statement of the connection. A statement run once is kept, reset, in the connection's
// cache under its text and taken again by the next call with the same text (a look-up typed a thousand
// times is parsed once); a text already in use while it runs again gets a statement of its own.
class Statement {
public:
    // Takes the statement over from the cache or prepares a new one. From then on this object owns
    // it, until the destructor puts it back or finalizes it. A text that fails to prepare raises
    // before there is a statement to own.
    Statement(ConnectionImpl& c, const QString& sql) : c_(c), sql_(sql) {
        if (sqlite3_stmt* kept = c.liteStatements.take(sql)) {
            stmt_ = kept;
        } else {
            const QByteArray text = sql.toUtf8();
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(c.lite, text.constData(), int(text.size()), &stmt_, &tail) != SQLITE_OK)
                raiseSqlite(c.lite, Source);
            // SQLite compiles the first statement and points tail at what follows it. "SELECT 1;
            // ;" passes, as only separators are left, while "SELECT 1; SELECT 2" is refused;
            // without this loop the second query would be dropped silently.
            if (tail) {
                for (const char* p = tail; *p; ++p)
                    if (!(*p == ';' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
                        refuse(QStringLiteral("Only one SQL statement may be run at a time."));
            }
            // Preparing an empty text or a lone comment succeeds but yields a null statement.
            if (!stmt_)
                refuse(QStringLiteral("The SQL text holds no statement."));
        }
        // Checked for cached statements as well as new ones: the same text may have been prepared
        // and kept while userSql was off.
        if (c.userSql && !sqlite3_stmt_readonly(stmt_))
            refuse(QStringLiteral("Only queries that read may be run here."));
    }
    ~Statement() {
        auto& kept = c_.liteStatements;
        // When a run is nested in another with the same text, two statements exist for one key.
        // The first to end takes the place in the cache and the other is finalized here, as is any
        // statement that outlives the connection's handle.
        if (!c_.lite || kept.contains(sql_)) {
            sqlite3_finalize(stmt_);
            return;
        }
        // The reset ends the run, so that a kept statement does not hold a read lock while it
        // waits in the cache. Clearing the bindings drops the pointers into held_, whose bytes are
        // freed right after this destructor.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        // A full cache lets one statement go; those in steady use come back at their next run.
        if (kept.size() >= ConnectionImpl::LiteStatementsKept) {
            sqlite3_finalize(kept.begin().value());
            kept.erase(kept.begin());
        }
        kept.insert(sql_, stmt_);
    }
    // A copy would put back or finalize the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Lets the object be passed straight to the sqlite3_column functions.
    operator sqlite3_stmt*() const { return stmt_; }

    void bind(const QVariantList& params) {
        // The count is the highest parameter number, so "?1 OR ?1" expects one value. SQLite reads
        // an unbound parameter as NULL, so without this check a short list would run and give
        // wrong rows.
        const int expected = sqlite3_bind_parameter_count(stmt_);
        if (expected != params.size())
            raise(err::EngineError,
                  QStringLiteral("The statement expects %1 parameters, %2 given.")
                      .arg(expected)
                      .arg(params.size()),
                  Source);
        held_.reserve(std::size_t(params.size()));
        // SQLite numbers parameters from 1, the list from 0.
        for (int i = 0; i < params.size(); ++i)
            bindOne(i + 1, params[i]);
    }

    // One step under the connection's time-out.
    int step() {
        // An expired time-out also ends here, as an interrupted statement. The error is read from
        // the connection before the exception unwinds to the destructor, which resets the
        // statement.
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            raiseSqlite(c_.lite, Source);
        return rc;
    }

private:
    // A refusal from the constructor: the destructor will not run, so the prepared statement is
    // finalized here; a statement left open keeps the whole connection from closing.
    [[noreturn]] void refuse(const QString& message) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raise(err::EngineError, message, Source);
    }

    // Picks the SQLite storage class from the variant's type. The order matters: nulls go first,
    // whatever their type, so the typed nulls that rows() returns go back in as NULL.
    void bindOne(int index, const QVariant& v) {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt_, index);
        } else if (v.metaType() == decimalMetaType()) {
            // Tested ahead of the switch because the decimal type comes from a function and cannot
            // be a case label. The value is stored as a double, which holds about 15 significant
            // digits.
            rc = sqlite3_bind_double(stmt_, index, decimalToDouble(v));
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt_, index, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, index, v.toDouble());
                break;
            case QMetaType::QDate:
                rc = bindDate(index, v.toDate());
                break;
            case QMetaType::QDateTime: {
                // Midnight counts as a plain date: 5 March 2024 00:00 is bound as "2024-03-05",
                // and 14:30 on that day as "2024-03-05 14:30:00". Values without a time thus
                // compare equal to those bound from a QDate.
                const QDateTime t = v.toDateTime();
                rc = t.time() == QTime(0, 0)
                         ? bindDate(index, t.date())
                         : bindText(index, t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLite copies the bytes, since the local array is gone when this case ends. An
                // empty array still has a non-null pointer, so it is stored as a zero-length blob
                // and not as NULL.
                rc = sqlite3_bind_blob64(stmt_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default:
                rc = bindText(index, v.toString());
            }
        }
        if (rc != SQLITE_OK)
            raiseSqlite(c_.lite, Source);
    }

    // The text is kept by the statement until it is reset, so SQLite need not copy it.
    int bindText(int index, const QString& text) {
        // The array in held_ owns the bytes that SQLite points to, so it has to be stored before
        // its address is taken. An empty string is bound as empty text, not as NULL.
        held_.push_back(text.toUtf8());
        const QByteArray& utf8 = held_.back();
        return sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }

    // A date as "YYYY-MM-DD", written digit by digit: dates are bound once per row of every write.
    int bindDate(int index, const QDate& date) {
        int y = 0, m = 0, d = 0;
        date.getDate(&y, &m, &d);
        // The writer below has room for exactly four digits of year; anything else is left to Qt's
        // own formatting.
        if (!date.isValid() || y < 1 || y > 9999)
            return bindText(index, date.toString(Qt::ISODate));
        // There is no terminating zero; the length 10 is passed with the text. The buffer is
        // local, so SQLite has to copy it.
        char text[10];
        // Fills a field from its last digit backwards, padding with zeros: digits(5, 3, 2) writes
        // '3' at 6, then '0' at 5, giving "03" for March.
        const auto digits = [&text](int at, int value, int count) {
            for (int i = count - 1; i >= 0; --i, value /= 10)
                text[at + i] = char('0' + value % 10);
        };
        digits(0, y, 4);
        text[4] = '-';
        digits(5, m, 2);
        text[7] = '-';
        digits(8, d, 2);
        return sqlite3_bind_text(stmt_, index, text, 10, SQLITE_TRANSIENT);
    }

    ConnectionImpl& c_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<QByteArray> held_; // the texts bound, alive until the statement is reset
};

// Arms the connection's statement time-out for the lifetime of one call.
class TimeoutScope {
public:
    // A time-out of 30 becomes 30000 ms; zero or less means no limit. The product is taken in 64
    // bits, so a large number of seconds does not overflow an int.
    explicit TimeoutScope(ConnectionImpl& c) : c_(c) {
        c.deadline = c.commandTimeout > 0 ? QDeadlineTimer(qint64(c.commandTimeout) * 1000)
                                          : QDeadlineTimer(QDeadlineTimer::Forever);
    }
    // Left armed, an old deadline would interrupt later work that sets none of its own, such as
    // runPragma().
    ~TimeoutScope() { c_.deadline = QDeadlineTimer(QDeadlineTimer::Forever); }

private:
    ConnectionImpl& c_;
};

// SQLite calls this at intervals while a statement runs, and a result other than zero interrupts
// it. The deadline it reads is the one TimeoutScope sets.
int progressHandler(void* user) {
    return static_cast<ConnectionImpl*>(user)->deadline.hasExpired() ? 1 : 0;
}

// "YYYY-MM-DD" (anything after the day is ignored); an invalid date when the text is no such date.
QDate isoDate(const unsigned char* t, int n) {
    // The length is tested first, so the fixed positions up to t[9] can be read. A null pointer
    // with length 0 stops here too.
    if (n < 10 || t[4] != '-' || t[7] != '-')
        return {};
    // Reads len digits as a number, or gives -1 at the first character that is not a digit.
    auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    // Digits alone do not make a date: "2024-02-30" gets this far, and QDate then makes it
    // invalid.
    return QDate(y, m, d);
}

// Shared body of qo_year and qo_month. "2024-03-05" gives 2024 or 3; NULL and text that does not
// start with a valid date give NULL instead of failing the query.
void yearOrMonth(sqlite3_context* ctx, sqlite3_value** argv, bool year) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is fetched before its length, so that the length is that of the UTF-8 form. A
    // number is turned into text first: 2024 becomes "2024", too short for a date, and gives NULL.
    const auto* text = sqlite3_value_text(argv[0]);
    const QDate d = isoDate(text, sqlite3_value_bytes(argv[0]));
    if (!d.isValid())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, year ? d.year() : d.month());
}

void qoYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    yearOrMonth(ctx, argv, true);
}
void qoMonth(sqlite3_context* ctx, int, sqlite3_value** argv) {
    yearOrMonth(ctx, argv, false);
}

// Turns month-day-year text into the stored form: " 03-05-2024 " becomes "2024-03-05". NULL and
// text that is no such date, "13-05-2024" for one, give NULL.
void qoMdy(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).trimmed();
    const QDate d = QDate::fromString(text, QStringLiteral("MM-dd-yyyy"));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray iso = d.toString(Qt::ISODate).toLatin1();
    sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

// Gives 1 or 0 for a flag of the connection passed as user data. Names are case-folded before the
// look-up, so the keys in flags have to be folded as well. An unknown name gives 0.
void qoFlag(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* c = static_cast<ConnectionImpl*>(sqlite3_user_data(ctx));
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    sqlite3_result_int(ctx, c->flags.value(name.toCaseFolded(), false) ? 1 : 0);
}

void registerFunctions(ConnectionImpl& c) {
    // Deterministic functions may be evaluated once for constant arguments and used in indexes.
    // qo_flag is registered without that mark, because its answer depends on the connection's
    // flags and not on its argument alone.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn {
        const char* name;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        int flags;
    };
    const Fn fns[] = {{"qo_year", qoYear, pure},
                      {"qo_month", qoMonth, pure},
                      {"qo_mdy", qoMdy, pure},
                      {"qo_flag", qoFlag, SQLITE_UTF8}};
    for (const Fn& f : fns)
        if (sqlite3_create_function_v2(c.lite, f.name, 1, f.flags, &c, f.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            raiseSqlite(c.lite, Source);
}

// Percent-encoding keeps characters of the path from being read as URI syntax: "/srv/a b#1.db"
// becomes "file:/srv/a%20b%231.db?mode=rw". The slashes stay as they are. Mode rw, unlike rwc,
// does not create a missing file.
QString uriOf(const QString& path, bool readOnly) {
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

// Runs outside the statement cache, for settings made once. The message belongs to SQLite, so it
// is copied and freed before the exception leaves.
void runPragma(ConnectionImpl& c, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(c.lite, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        raise(sqliteErrorNumber(sqlite3_extended_errcode(c.lite)), text, Source);
    }
}

// Stands in for a declared type where a column has none, as with COUNT(*) or a sum. Text, NULL and
// an empty result all give VARCHAR(255), since there is nothing more exact to go by.
FieldInfo typeOfValue(sqlite3_stmt* st, int i, bool haveRow) {
    FieldInfo f;
    switch (haveRow ? sqlite3_column_type(st, i) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        applyDeclaredType(QStringLiteral("INTEGER"), f);
        break;
    case SQLITE_FLOAT:
        applyDeclaredType(QStringLiteral("FLOAT"), f);
        break;
    case SQLITE_BLOB:
        applyDeclaredType(QStringLiteral("BLOB"), f);
        break;
    default:
        applyDeclaredType(QStringLiteral("VARCHAR(255)"), f);
    }
    return f;
}

// Opens the driver's connection on a database name (a file URI or ":memory:") and sets up what every
// session has: busy wait, time-out, foreign keys and the portable functions.
void openHandle(ConnectionImpl& c, const QString& name) {
    c.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c.qtName);
    c.db.setDatabaseName(name);
    c.db.setConnectOptions(c.readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                      : QStringLiteral("QSQLITE_OPEN_URI"));
    if (!c.db.open())
        raise(err::Unreachable, c.db.lastError().text(), Source);
    // The variant is checked by type name before the cast, because the pointer is read from its
    // raw storage. The driver still owns the handle, so nothing here closes it.
    const QVariant handle = c.db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        raise(err::Unreachable, QStringLiteral("The SQLite driver gives no handle."), Source);
    c.lite = *static_cast<sqlite3* const*>(handle.constData());
    if (!c.lite)
        raise(err::Unreachable, QStringLiteral("The SQLite driver gives no handle."), Source);

    // A locked file is waited for up to 30 seconds before the statement fails as busy.
    sqlite3_busy_timeout(c.lite, 30000);
    // The handler runs about every 1000 virtual machine instructions. It keeps the address of c,
    // as the registered functions do, so c must stay in place while the handle is open.
    sqlite3_progress_handler(c.lite, 1000, progressHandler, &c);
    // SQLite keeps this setting per connection, and ignores a change to it inside a transaction,
    // so it is made right after opening.
    runPragma(c, "PRAGMA foreign_keys = ON");
    registerFunctions(c);
}

} // namespace

void openMemory(ConnectionImpl& c) {
    openHandle(c, QStringLiteral(":memory:"));
}

void open(ConnectionImpl& c) {
    const QString folder = c.address.folder;
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        raise(err::Unreachable,
              QStringLiteral("The server folder '%1' cannot be reached.").arg(readableServerName(folder)),
              Source);
    const bool master =
        c.descriptor.database.compare(QLatin1String(MasterDatabase), Qt::CaseInsensitive) == 0;
    const QString fileName =
        master ? QStringLiteral("master.db") : c.descriptor.database + QStringLiteral(".db");
    // A file given in the descriptor is taken as it stands; otherwise the name is looked up in the
    // folder without regard to case, and an empty result means there is no such file.
    const QString path =
        c.descriptor.file.isEmpty() ? paths::resolveNoCase(folder, fileName) : c.descriptor.file;
    if (path.isEmpty())
        raise(err::Unreachable,
              QStringLiteral("The database '%1' does not exist.").arg(c.descriptor.database), Source);

    // Comes before the file is opened, because the URI mode and the driver's options both depend
    // on readOnly. The login can only narrow the access: a connection already read-only stays so.
    const LoginCheck login = checkLogin(folder, c.descriptor, c.company);
    if (login.readOnly)
        c.readOnly = true;

    openHandle(c, uriOf(path, c.readOnly));
    // Changing the journal mode may write to the file, so a read-only connection leaves it alone.
    if (!c.readOnly)
        runPragma(c, "PRAGMA journal_mode = WAL");
    if (c.company) {
        const QString common =
            paths::resolveNoCase(folder, QLatin1String(CommonDatabase) + QStringLiteral(".db"));
        if (common.isEmpty())
            raise(err::Unreachable,
                  QStringLiteral("The database '%1' does not exist.").arg(QLatin1String(CommonDatabase)),
                  Source);
        // Binding the URI as a parameter spares quoting the path. SQLite reads it as a URI because
        // the main connection was opened with URI names enabled.
        Statement attach(c, QStringLiteral("ATTACH DATABASE ? AS Rizor_Udirorore"));
        // The common database opens with the login's rights there, not with those of the company.
        attach.bind({uriOf(common, c.readOnly || login.commonReadOnly)});
        attach.step();
    }
    // This covers the whole connection, the attached database included. It is not set when only
    // the common database is read-only, so the company's own data stays writable.
    if (c.readOnly)
        runPragma(c, "PRAGMA query_only = ON");
}

namespace {

// The fields of a result: the driver's description and the catalogue's, worked out once per query text
// and kept while the catalogue stays the same.
QList<FieldInfo> resultFields(ConnectionImpl& c, const QString& sql, sqlite3_stmt* st, bool haveRow) {
    const int count = sqlite3_column_count(st);
    // The limit applies only when a new text would be added. Everything is then dropped at once,
    // at the cost of working the shapes out again.
    if (c.liteShapes.size() >= ConnectionImpl::LiteStatementsKept * 4 && !c.liteShapes.contains(sql))
        c.liteShapes.clear();
    ConnectionImpl::LiteShape& shape = c.liteShapes[sql];
    // The column count is compared as well as the generation, since "SELECT *" can return more
    // columns after a table changes while its text stays the same.
    if (shape.generation != c.catalogue.generation() || shape.columns.size() != count) {
        shape = ConnectionImpl::LiteShape();
        shape.generation = c.catalogue.generation();
        shape.columns.reserve(count);
        for (int i = 0; i < count; ++i) {
            DriverColumn dc;
            dc.label = QString::fromUtf8(sqlite3_column_name(st, i));
            dc.table = QString::fromUtf8(sqlite3_column_table_name(st, i));
            dc.column = QString::fromUtf8(sqlite3_column_origin_name(st, i));
            // Only a column taken directly from a table has a declared type. The indexes of the
            // others are noted, as their types depend on the values found.
            if (const char* decl = sqlite3_column_decltype(st, i))
                applyDeclaredType(QString::fromUtf8(decl), dc.type);
            else
                shape.undeclared.append(i);
            shape.columns.append(dc);
        }
    }
    // One byte per undeclared column forms the key. For "SELECT MAX(x)" an integer and a NULL give
    // different keys, so a run on an empty table does not fix the type for later runs.
    QByteArray valueTypes;
    for (const int i : std::as_const(shape.undeclared))
        valueTypes.append(char(haveRow ? sqlite3_column_type(st, i) : SQLITE_NULL));
    const auto known = shape.fields.constFind(valueTypes);
    if (known != shape.fields.cend())
        return *known;
    // Works on a copy, so the kept columns stay free of types that hold for this run's values
    // only.
    QList<DriverColumn> columns = shape.columns;
    for (const int i : std::as_const(shape.undeclared))
        columns[i].type = typeOfValue(st, i, haveRow);
    const QList<FieldInfo> fields = resolveFields(c.catalogue, sql, columns);
    shape.fields.insert(valueTypes, fields);
    return fields;
}

} // namespace

// Has to run while the handle is still open, because finalizing needs a live connection.
// Statements in use at that moment are not in the cache and are left to their own destructors.
void dropStatements(ConnectionImpl& c) {
    for (sqlite3_stmt* st : std::as_const(c.liteStatements))
        sqlite3_finalize(st);
    c.liteStatements.clear();
    c.liteShapes.clear();
}

std::shared_ptr<Recordset> query(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    TimeoutScope timeout(c);
    Statement st(c, sql);
    st.bind(params);
    // The first step comes before the fields are worked out, as columns without a declared type
    // take theirs from the first row.
    int rc = st.step();
    // Counted after the step, because SQLite may prepare the statement again there when the schema
    // has changed.
    const int count = sqlite3_column_count(st);
    const QList<FieldInfo> fields = resultFields(c, sql, st, rc == SQLITE_ROW);
    std::vector<bool> isDate(std::size_t(count), false);
    for (int i = 0; i < count; ++i)
        isDate[std::size_t(i)] = fields[i].adoType == ado::Date;

    RecordsetBuilder builder(fields);
    while (rc == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) {
            // The choice goes by the type of each value, not of its column: SQLite can hold text
            // in a numeric column and the other way round.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                builder.appendNull();
                break;
            case SQLITE_INTEGER:
                builder.appendInt(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                builder.appendDouble(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(st, i);
                const int bytes = sqlite3_column_bytes(st, i);
                // Text in a date column that does not parse falls through to appendText, so odd
                // values are kept and not lost.
                if (isDate[std::size_t(i)]) {
                    const QDate d = isoDate(text, bytes);
                    if (d.isValid()) {
                        builder.appendDate(d);
                        break;
                    }
                }
                builder.appendText(reinterpret_cast<const char*>(text), bytes);
                break;
            }
            default: {
                const void* blob = sqlite3_column_blob(st, i);
                builder.appendBytes(QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(st, i)));
            }
            }
        }
        // By now each column has appended exactly one value, NULL included.
        builder.endRow();
        rc = st.step();
    }
    return builder.finish();
}

qint64 execute(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    TimeoutScope timeout(c);
    Statement st(c, sql);
    st.bind(params);
    // Rows are stepped over and dropped, so that a statement that returns some still runs to its
    // end.
    while (st.step() == SQLITE_ROW) {
    }
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by
    // triggers. Other statements leave the earlier count standing.
    return sqlite3_changes64(c.lite);
}

// The plain counterpart of query(): variants without field descriptions or date conversion, so a
// date comes back as its text.
QList<QVariantList> rows(ConnectionImpl& c, const QString& sql, const QVariantList& params) {
    TimeoutScope timeout(c);
    Statement st(c, sql);
    st.bind(params);
    QList<QVariantList> out;
    const int count = sqlite3_column_count(st);
    while (st.step() == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                // A null of string type: isNull() is true and toString() gives an empty string.
                row.append(QVariant(QMetaType::fromType<QString>()));
                break;
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                             sqlite3_column_bytes(st, i)));
                break;
            default:
                row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                      sqlite3_column_bytes(st, i)));
            }
        }
        out.append(row);
    }
    return out;
}

// Prepares and runs the statements one after another, without parameters or the cache, under one
// time-out for the whole script. An error stops it there; what ran before stays unless a
// surrounding transaction is rolled back.
void executeScript(ConnectionImpl& c, const QString& script) {
    TimeoutScope timeout(c);
    const QByteArray text = script.toUtf8();
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(c.lite, p, int(end - p), &st, &tail) != SQLITE_OK)
            raiseSqlite(c.lite, Source);
        // The tail is the start of the next statement: after "CREATE TABLE a(x);" it points at
        // whatever follows the semicolon, and the loop ends when nothing is left.
        p = tail;
        if (!st)
            continue; // blanks or comments only
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        // Finalized before the check, so a failed step does not leak the statement. SQLite keeps
        // the step's error on the connection, where raiseSqlite() finds it.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            raiseSqlite(c.lite, Source);
    }
}

} // namespace qo::platform::db::lite
