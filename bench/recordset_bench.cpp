// Opening and walking a 100,000-row snapshot against the bare SQLite loop over the same query, and
// the snapshot's bytes per row against SQLite's own record bytes.
#include "bench_database.h"
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace db = qo::platform::db;

namespace {

using qo::bench::exec;
using qo::bench::Rows;
using qo::bench::Select;

// A program folder with Database/Rizor_Udirorore.db (the common database, reached without an attached one):
// one table of document lines and its catalogue entries.
struct BenchDatabase : qo::bench::LinesDatabase {
    // SQLite's bytes for the table's records (cell payloads), or -1 without the dbstat table.
    qint64 recordBytes() const {
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        // The result stays -1 if the prepare fails, as it does in an SQLite built without dbstat,
        // or if the step gives no row.
        qint64 bytes = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT SUM(payload) FROM dbstat WHERE name = 'Linii'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            bytes = sqlite3_column_int64(st, 0);
        // Reached on the failure path as well: finalizing a null statement does nothing, so the
        // prepare needs no branch of its own.
        sqlite3_finalize(st);
        sqlite3_close(h);
        return bytes;
    }
};

BenchDatabase& database() {
    static BenchDatabase data;
    return data;
}

db::Connection& connection() {
    // The lambda runs on the first call and later calls get the same connection. It is never
    // deleted, so no closing takes place among the static destructors at exit.
    static db::Connection* conn = [] {
        // The database files have to exist before the connection is opened on them.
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
        // The statement is prepared and finalized inside the loop, so a pass pays for compiling
        // the SQL as well as for stepping through it.
        sqlite3_prepare_v2(h, Select, -1, &st, nullptr);
        qint64 sum = 0;
        qo::bench::readAllRows(st, sum);
        sqlite3_finalize(st);
        // The sum read from the rows is handed to the benchmark library so that the compiler
        // cannot drop the reading as unused.
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond);

void BM_RecordsetOpen(benchmark::State& state) {
    db::Connection& conn = connection();
    // The returned snapshot is let go at the end of the statement, so a pass covers building it
    // and releasing it, but no reading of values.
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
        // The field count is read once, before the walk, leaving only the cursor moves and the
        // value reads in the loops.
        const int fields = rs->fieldCount();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(rs->value(i));
        bytes = rs->memoryBytes();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["rs_bytes_per_row"] = double(bytes) / Rows;
    // recordBytes gives -1 when it cannot measure, which shows here as a tiny negative number: -1
    // over 100,000 rows is -0.00001.
    state.counters["sqlite_bytes_per_row"] = double(database().recordBytes()) / Rows;
}
BENCHMARK(BM_RecordsetOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_RecordsetSortByName(benchmark::State& state) {
    const auto rs = connection().query(QString::fromLatin1(Select));
    for (auto _ : state) {
        rs->sort({QStringLiteral("Denumire"), QStringLiteral("Cantitate")});
        // The empty field list takes the sort off, so the next pass is not asked for an order
        // already in force. Its cost counts as part of the pass.
        rs->sort({});
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RecordsetSortByName)->Unit(benchmark::kMillisecond);

void BM_RecordsetFilterContains(benchmark::State& state) {
    const auto rs = connection().query(QString::fromLatin1(Select));
    // The criterion is built once outside the loop, so parsing the typed text is not timed. As a
    // Contains test it also accepts a name with "numarul 970" in it.
    const auto predicate =
        db::Criterion::fromTyped(rs->field(QStringLiteral("Denumire")), QStringLiteral("numarul 97"),
                                 db::TextMatch::Contains, QLocale(QStringLiteral("ro_RO")));
    for (auto _ : state) {
        rs->filter(*predicate);
        // Reading the count makes the filter's outcome used within the timed part.
        benchmark::DoNotOptimize(rs->recordCount());
        // Without this the next pass would start from a snapshot that is already filtered.
        rs->clearFilter();
    }
    // The rate counts the rows of the whole snapshot, not the ones that match.
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RecordsetFilterContains)->Unit(benchmark::kMillisecond);

} // namespace
