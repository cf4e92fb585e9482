/*
 * Builds the SQLite databases the benchmarks run on and supplies the bare C API helpers they
 * share. CompanyFolder lets the server class create the databases, and a bare loop then opens
 * companyFile directly, so both sides work on the same tables. LinesDatabase fills one table and
 * its column catalogue by hand, for reads such as runBareSelect, which counts and sums its rows
 * through readAllRows. exec and check stop the process on a failed call, so the code after them
 * can rely on its success.
 */
#include "bench_database.h"
#include "platform/db/connection.h"
#include "platform/db/descriptor.h"
#include "platform/db/procedures.h"
#include "server/import_procedures.h"
#include "server/purchase_procedures.h"
#include "server/server.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace qo::bench {

// sqlite3_exec runs the semicolon-separated statements in turn and stops at the first that fails,
// so a whole script can be passed in one call. With no callback, any result rows are dropped.
void exec(sqlite3* h, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        fprintf(stderr, "%s\n", message);
        sqlite3_free(message);
        abort();
    }
}

// sqlite3_errmsg describes the latest call on the connection, so the result code has to be checked
// before anything else is run on h.
void check(sqlite3* h, int rc, int expected) {
    if (rc != expected) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        abort();
    }
}

// Walks the rowids with one statement and updates through another on the same connection. The
// update changes value columns and not the rowid it searches by. It opens no transaction: unless
// the caller has begun one, each update commits on its own.
void writeEachLineOnceMore(sqlite3* h) {
    sqlite3_stmt* value = nullptr;
    check(h,
          sqlite3_prepare_v2(h,
                             "UPDATE Intrari_Continut SET Valoare_Lei = 1.5, PretUnitar_Valuta_Cost = 0.5, "
                             "Valoare_Adaos_Lei = 0, Valoare_Stat = 1.5 WHERE rowid = ?",
                             -1, &value, nullptr),
          SQLITE_OK);
    sqlite3_stmt* lines = nullptr;
    check(h, sqlite3_prepare_v2(h, "SELECT rowid FROM Intrari_Continut", -1, &lines, nullptr), SQLITE_OK);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        sqlite3_bind_int64(value, 1, sqlite3_column_int64(lines, 0));
        check(h, sqlite3_step(value), SQLITE_DONE);
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(value);
    }
    sqlite3_finalize(lines);
    sqlite3_finalize(value);
}

std::shared_ptr<platform::db::ProcedureRegistry> takeOverProcedures() {
    auto registry = std::make_shared<platform::db::ProcedureRegistry>();
    server::registerPurchaseProcedures(*registry);
    server::registerImportProcedures(*registry);
    return registry;
}

namespace {
// Answers 1 whatever argument it is given.
void silencedFlag(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, 1);
}
} // namespace

sqlite3* openSilenced(const QString& file) {
    sqlite3* h = nullptr;
    check(h, sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    // SQLite keeps an application function with the connection, not in the file, so it has to be
    // registered again after each open.
    check(h,
          sqlite3_create_function_v2(h, "qo_flag", 1, SQLITE_UTF8, nullptr, silencedFlag, nullptr, nullptr,
                                     nullptr),
          SQLITE_OK);
    // This setting also belongs to the connection, and SQLite ignores it inside a transaction, so
    // it is made before the caller can begin one. The caller owns the handle and closes it.
    exec(h, "PRAGMA foreign_keys = ON");
    return h;
}

// The folder and file names are ready when this constructor ends, so a derived struct may use them
// in its own member initialisers. The files last as long as dir, which removes them when it is
// destroyed.
CompanyFolder::CompanyFolder(const char* companyName) {
    namespace db = qo::platform::db;
    folder = dir.path() + QStringLiteral("/Database");
    QDir().mkpath(folder);
    qo::server::Server server(db::ConnectionDescriptor::osAccount(folder, QString()));
    server.createDatabase(QLatin1String(db::CommonDatabase));
    server.createDatabase(QLatin1String(companyName));
    companyFile = server.dataFileOf(QLatin1String(companyName));
}

LinesDatabase::LinesDatabase() {
    // The variable is set for the whole process and stays set after this object is gone.
    qputenv("QUORENDO_HOME", dir.path().toUtf8());
    QDir(dir.path()).mkpath(QStringLiteral("Database"));
    file = dir.path() + QStringLiteral("/Database/Rizor_Udirorore.db");
    sqlite3* h = nullptr;
    sqlite3_open(file.toUtf8().constData(), &h);
    exec(h, "CREATE TABLE Linii (Id INTEGER PRIMARY KEY, Cod VARCHAR(20) NOT NULL, Denumire VARCHAR(100), "
            "Cantitate DECIMAL(18,3), Pret DECIMAL(18,4), Data DATETIME, Validat SMALLINT NOT NULL DEFAULT "
            "0, "
            "Observatii VARCHAR(200))");
    // The catalogue repeats the table's definition and has to change with it: Cantitate,
    // DECIMAL(18,3), is entered with ordinal 4, precision 18 and scale 3.
    exec(h, "CREATE TABLE qo_columns (object_name VARCHAR(128) NOT NULL, column_name VARCHAR(128) NOT NULL, "
            "ordinal INTEGER NOT NULL, ado_type INTEGER NOT NULL, defined_size INTEGER, precision INTEGER, "
            "scale INTEGER, base_table VARCHAR(128), base_column VARCHAR(128), is_key SMALLINT DEFAULT 0, "
            "PRIMARY KEY (object_name, column_name))");
    exec(h, "INSERT INTO qo_columns VALUES "
            "('Linii','Id',1,3,4,10,0,'Linii','Id',1),"
            "('Linii','Cod',2,200,20,0,0,'Linii','Cod',0),"
            "('Linii','Denumire',3,200,100,0,0,'Linii','Denumire',0),"
            "('Linii','Cantitate',4,131,19,18,3,'Linii','Cantitate',0),"
            "('Linii','Pret',5,131,19,18,4,'Linii','Pret',0),"
            "('Linii','Data',6,135,8,0,0,'Linii','Data',0),"
            "('Linii','Validat',7,11,2,0,0,'Linii','Validat',0),"
            "('Linii','Observatii',8,200,200,0,0,'Linii','Observatii',0)");
    exec(h, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO Linii VALUES (?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    // All values derive from i, so each run builds the same rows. Codes repeat after 5,000 rows: i
    // = 1 and i = 5001 both give ART100001.
    for (int i = 1; i <= Rows; ++i) {
        const QByteArray code = "ART" + QByteArray::number(100000 + i % 5000);
        const QByteArray name = "Articol de test numarul " + QByteArray::number(i % 977) + " ambalat";
        // 2024 has 366 days, so the remainder 0 to 365 stays within the year; i = 366 gives 1
        // January again.
        const QByteArray day = QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // The added 0.001 keeps the quantity from being whole (i = 8 gives 1.001), so SQLite
        // stores it as a float; a whole number in a DECIMAL column would be stored as an integer.
        sqlite3_bind_double(st, 4, (i % 1000) * 0.125 + 0.001);
        sqlite3_bind_double(st, 5, (i % 7919) * 1.0001);
        sqlite3_bind_text(st, 6, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, i % 2);
        // Bindings survive sqlite3_reset, so the null has to be bound explicitly; otherwise row 11
        // would repeat the text of row 10.
        if (i % 10 == 0)
            sqlite3_bind_text(st, 8, "verificat la receptie", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(st, 8);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    sqlite3_close(h);
}

// Adds to sum without clearing it, so the caller sets the starting value. The caller also
// finalizes the statement.
qint64 readAllRows(sqlite3_stmt* st, qint64& sum) {
    const int columns = sqlite3_column_count(st);
    qint64 rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            // SQLite types each value rather than each column, so the type is asked again for
            // every row. Nulls and blobs add nothing.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT:
                sum += qint64(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                // The pointer is not used further, so DoNotOptimize keeps the read from being
                // dropped. ART100001 adds its 9 bytes to the sum.
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                sum += sqlite3_column_bytes(st, i);
                break;
            default:
                break;
            }
        }
    }
    return rows;
}

void runBareSelect(benchmark::State& state, const QString& file, const QByteArray& sql) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    qint64 rows = 0;
    // Preparing and finalizing are timed with the read, while the connection is opened once and
    // keeps its page cache between iterations.
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            // SkipWithError does not leave the loop by itself, hence the break. A failed prepare
            // leaves st null, so there is nothing to finalize.
            state.SkipWithError(sqlite3_errmsg(h));
            break;
        }
        qint64 sum = 0;
        rows = readAllRows(st, sum);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(h);
    state.counters["rows"] = double(rows);
}

} // namespace qo::bench
