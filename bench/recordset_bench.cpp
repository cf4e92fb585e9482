// Opening and walking a 100,000-row snapshot against the bare SQLite loop over the same query, and
// the snapshot's bytes per row against SQLite's own record bytes.
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace db = qo::platform::db;

namespace {

constexpr int Rows = 100000;
const char* const Select =
    "SELECT Id, Cod, Denumire, Cantitate, Pret, Data, Validat, Observatii FROM Linii ORDER BY Id";

void exec(sqlite3* h, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        fprintf(stderr, "%s\n", message);
        sqlite3_free(message);
        abort();
    }
}

// A program folder with Database/Rizor_Udirorore.db (the common database, reached without an attached one):
// one table of document lines and its catalogue entries.
struct BenchDatabase {
    QTemporaryDir dir;
    QString file;

    BenchDatabase() {
        qputenv("QUORENDO_HOME", dir.path().toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("Database"));
        file = dir.path() + QStringLiteral("/Database/Rizor_Udirorore.db");
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        exec(h,
             "CREATE TABLE Linii (Id INTEGER PRIMARY KEY, Cod VARCHAR(20) NOT NULL, Denumire VARCHAR(100), "
             "Cantitate DECIMAL(18,3), Pret DECIMAL(18,4), Data DATETIME, Validat SMALLINT NOT NULL DEFAULT "
             "0, "
             "Observatii VARCHAR(200))");
        exec(h,
             "CREATE TABLE qo_columns (object_name VARCHAR(128) NOT NULL, column_name VARCHAR(128) NOT NULL, "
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
        for (int i = 1; i <= Rows; ++i) {
            const QByteArray code = "ART" + QByteArray::number(100000 + i % 5000);
            const QByteArray name = "Articol de test numarul " + QByteArray::number(i % 977) + " ambalat";
            const QByteArray day = QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, (i % 1000) * 0.125 + 0.001);
            sqlite3_bind_double(st, 5, (i % 7919) * 1.0001);
            sqlite3_bind_text(st, 6, day.constData(), int(day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 7, i % 2);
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

    // SQLite's bytes for the table's records (cell payloads), or -1 without the dbstat table.
    qint64 recordBytes() const {
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        qint64 bytes = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT SUM(payload) FROM dbstat WHERE name = 'Linii'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            bytes = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(h);
        return bytes;
    }
};

BenchDatabase& database() {
    static int argc = 1;
    static char name[] = "qo_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    static BenchDatabase data;
    return data;
}

db::Connection& connection() {
    static db::Connection* conn = [] {
        database();
        auto* c = new db::Connection;
        c->open(db::ConnectionDescriptor::osAccount(QString(), QString::fromLatin1(db::CommonDatabase)));
        return c;
    }();
    return *conn;
}

void BM_BareSqliteLoop(benchmark::State& state) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(database().file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, Select, -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    sum += sqlite3_column_int64(st, i);
                    break;
                case SQLITE_FLOAT:
                    sum += qint64(sqlite3_column_double(st, i));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                    sum += sqlite3_column_bytes(st, i);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond);

void BM_RecordsetOpen(benchmark::State& state) {
    db::Connection& conn = connection();
    for (auto _ : state)
        benchmark::DoNotOptimize(conn.query(QString::fromLatin1(Select)));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RecordsetOpen)->Unit(benchmark::kMillisecond);

void BM_RecordsetOpenAndWalk(benchmark::State& state) {
    db::Connection& conn = connection();
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto rs = conn.query(QString::fromLatin1(Select));
        const int fields = rs->fieldCount();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(rs->value(i));
        bytes = rs->memoryBytes();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["rs_bytes_per_row"] = double(bytes) / Rows;
    state.counters["sqlite_bytes_per_row"] = double(database().recordBytes()) / Rows;
}
BENCHMARK(BM_RecordsetOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_RecordsetSortByName(benchmark::State& state) {
    const auto rs = connection().query(QString::fromLatin1(Select));
    for (auto _ : state) {
        rs->sort({QStringLiteral("Denumire"), QStringLiteral("Cantitate")});
        rs->sort({});
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RecordsetSortByName)->Unit(benchmark::kMillisecond);

void BM_RecordsetFilterContains(benchmark::State& state) {
    const auto rs = connection().query(QString::fromLatin1(Select));
    const auto predicate =
        db::Criterion::fromTyped(rs->field(QStringLiteral("Denumire")), QStringLiteral("numarul 97"),
                                 db::TextMatch::Contains, QLocale(QStringLiteral("ro_RO")));
    for (auto _ : state) {
        rs->filter(*predicate);
        benchmark::DoNotOptimize(rs->recordCount());
        rs->clearFilter();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RecordsetFilterContains)->Unit(benchmark::kMillisecond);

} // namespace
