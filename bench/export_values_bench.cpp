// The export invoice's server completion (Iesiri_Calcul_Valori) over one invoice of 20,000 lines,
// against a bare loop through the SQLite API in the same run that reads the same lines and writes the
// same columns (values computed beforehand) with prepared statements in one transaction.
#include "bench_database.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "server/export_procedures.h"
#include "server/server.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace db = qo::platform::db;
using qo::bench::check;
using qo::bench::exec;

namespace {

constexpr int Lines = 20000;
constexpr const char* CompanyName = "Firma_Bench_Export";
// The key also stands as literals in the INSERT texts below. If only one side changes, the bare
// read finds no lines and the benchmark stops with an error.
constexpr const char* Number = "EXP0001";
constexpr const char* Day = "2024-02-10";

// A SQLite server folder of its own with a company database built from the schema scripts, holding
// one invoice (mode "12", an added sum and a stored additional cost) of 20,000 lines.
struct ExportDatabase : qo::bench::CompanyFolder {
    ExportDatabase() : CompanyFolder(CompanyName) {
        sqlite3* h = qo::bench::openSilenced(companyFile);
        exec(h, "BEGIN");
        exec(h, "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Moneda, Curs_Schimb, "
                "Mod_Calcul, Proc_TVA, Adauga_valoare_1) VALUES ('EXP0001', '2024-02-10', 'EUR', 4.9751, "
                "'12', 19, 125.5)");
        // There is no column list, so the five values depend on the order of the table's own
        // columns and have to follow a change there.
        exec(h, "INSERT INTO Iesiri_Redistribuie_Total VALUES ('EXP0001', '2024-02-10', 300, 'EUR', 4.97)");
        sqlite3_stmt* st = nullptr;
        check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                               "Cod_MA_PF, Denumire, Cantitate, Pret_Unitar, Valoare, Valoare_2, Net) "
                               "VALUES ('EXP0001', '2024-02-10', ?, ?, 'Articol', ?, ?, ?, ?, ?)",
                               -1, &st, nullptr),
            SQLITE_OK);
        for (int p = 1; p <= Lines; ++p) {
            const QByteArray article = "ART" + QByteArray::number(p % 500);
            const double quantity = 1 + p % 17, price = 2.75 + (p % 89) * 0.5;
            sqlite3_bind_int(st, 1, p);
            sqlite3_bind_text(st, 2, article.constData(), int(article.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, quantity);
            sqlite3_bind_double(st, 4, price);
            sqlite3_bind_double(st, 5, quantity * price);
            // Cycles through 1.25, 2.5 and 0, so every third line has a Valoare_2 of zero and the
            // completion meets lines with and without it.
            sqlite3_bind_double(st, 6, (p % 3) * 1.25);
            sqlite3_bind_double(st, 7, quantity * 0.4);
            check(h, sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec(h, "COMMIT");
        exec(h, "ANALYZE");
        sqlite3_close(h);
    }
};

// Built on first use and shared by both benchmarks. The completed values stay in the file, so only
// the very first completion meets the lines as they were inserted.
ExportDatabase& database() {
    static ExportDatabase data;
    return data;
}

// The columns the completion writes, one row per line, as it left them.
struct Computed {
    // The vectors run in parallel: index i is the same line in all seven, so a value has to be
    // appended to each of them for every row read.
    std::vector<int> position;
    std::vector<double> base, lei, unitCost, vat, added, stat;
};

// Reads back what the completion stored, through a handle of its own that is closed before
// returning. It can select the whole table because the database holds a single invoice. A NULL
// amount arrives as 0.0.
Computed computedValues() {
    Computed c;
    sqlite3* h = qo::bench::openSilenced(database().companyFile);
    sqlite3_stmt* st = nullptr;
    check(h,
          sqlite3_prepare_v2(h,
                             "SELECT Pozitia, Valoare_1, Valoare_Lei, PretUnitar_Valuta_Cost, TVA, "
                             "Valoare_Adaos_Lei, Valoare_Stat FROM Factura_Export_Continut ORDER BY Pozitia",
                             -1, &st, nullptr),
          SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        c.position.push_back(sqlite3_column_int(st, 0));
        c.base.push_back(sqlite3_column_double(st, 1));
        c.lei.push_back(sqlite3_column_double(st, 2));
        c.unitCost.push_back(sqlite3_column_double(st, 3));
        c.vat.push_back(sqlite3_column_double(st, 4));
        c.added.push_back(sqlite3_column_double(st, 5));
        c.stat.push_back(sqlite3_column_double(st, 6));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return c;
}

// Calls the completion for the one invoice. Building the command and refreshing its parameters
// happen on each call, so they are part of the procedure's measured time.
void callCompletion(db::Connection& company) {
    db::Command cmd(company, QStringLiteral("Iesiri_Calcul_Valori"), db::CommandKind::StoredProcedure);
    // The values are set by position, so the parameter list has to be there first.
    cmd.refreshParameters();
    cmd.setValue(1, QLatin1String(Number));
    cmd.setValue(2, QLatin1String(Day));
    // The mode "12" and the rate "19" repeat what the invoice header was filled with, and the bare
    // loop writes the same mode to the lines.
    cmd.setValue(3, QStringLiteral("12"));
    cmd.setValue(4, QStringLiteral("19"));
    cmd.setValue(5, 0);
    cmd.execute();
}

db::Connection openCompany() {
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    return company;
}

// Runs the completion once, keeps its results in memory and then times only reading the lines and
// writing those results back. No value is calculated in the loop, which leaves the cost of SQLite
// itself as the baseline.
void BM_ExportValuesBareSqlite(benchmark::State& state) {
    database();
    {
        // Registered here as well as in the other benchmark, since either can be run alone through
        // the benchmark filter.
        qo::server::registerExportProcedures();
        // The inner block ends the life of this connection before the raw handle below is opened,
        // so the two do not hold the file together.
        db::Connection company = openCompany();
        callCompletion(company); // the values the loop writes
    }
    const Computed c = computedValues();
    sqlite3* h = qo::bench::openSilenced(database().companyFile);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start, so the read and the 20,000 updates run
        // under one lock and are committed together.
        exec(h, "BEGIN IMMEDIATE");
        check(h,
              sqlite3_prepare_v2(
                  h,
                  "SELECT Pozitia, Cantitate, Valoare, Valoare_2, Net, Valoare_Lei, "
                  "Valoare_Adaos_Lei, Valoare_1, Mod_Calcul_Valoare FROM Factura_Export_Continut "
                  "WHERE Document_Numar = ? AND Document_Data = ? ORDER BY Pozitia",
                  -1, &read, nullptr),
              SQLITE_OK);
        sqlite3_bind_text(read, 1, Number, -1, SQLITE_STATIC);
        sqlite3_bind_text(read, 2, Day, -1, SQLITE_STATIC);
        qint64 sum = 0;
        // The rows are only counted and summed up; the values written below come from the copy
        // taken before the loop.
        const qint64 rows = qo::bench::readAllRows(read, sum);
        sqlite3_finalize(read);
        // Leaving here skips the COMMIT. The transaction is still open and is rolled back when the
        // handle is closed.
        if (rows != Lines) {
            state.SkipWithError("the lines were not read");
            break;
        }
        check(h,
              sqlite3_prepare_v2(
                  h,
                  "UPDATE Factura_Export_Continut SET Mod_Calcul_Valoare = ?, Valoare_1 = ?, "
                  "Valoare_Lei = ?, PretUnitar_Valuta_Cost = ?, TVA = ?, Valoare_Adaos_Lei = ?, "
                  "Valoare_Stat = ? WHERE Document_Numar = ? AND Document_Data = ? AND Pozitia = ?",
                  -1, &write, nullptr),
              SQLITE_OK);
        // Goes through the lines in order of position, as computedValues read them. Each pass
        // writes the same values again, so the table looks the same at the start of every pass
        // after the setup.
        for (size_t i = 0; i < c.position.size(); ++i) {
            // Parameters 1 to 7 are the written columns in the order of the SET list, and 8 to 10
            // are the key of the line.
            sqlite3_bind_text(write, 1, "12", -1, SQLITE_STATIC);
            sqlite3_bind_double(write, 2, c.base[i]);
            sqlite3_bind_double(write, 3, c.lei[i]);
            sqlite3_bind_double(write, 4, c.unitCost[i]);
            sqlite3_bind_double(write, 5, c.vat[i]);
            sqlite3_bind_double(write, 6, c.added[i]);
            sqlite3_bind_double(write, 7, c.stat[i]);
            sqlite3_bind_text(write, 8, Number, -1, SQLITE_STATIC);
            sqlite3_bind_text(write, 9, Day, -1, SQLITE_STATIC);
            sqlite3_bind_int(write, 10, c.position[i]);
            check(h, sqlite3_step(write), SQLITE_DONE);
            sqlite3_reset(write);
        }
        sqlite3_finalize(write);
        // The commit lies inside the timed loop, so writing the changes out to the file counts for
        // the baseline too.
        exec(h, "COMMIT");
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(h);
    state.counters["lines"] = double(Lines);
}
BENCHMARK(BM_ExportValuesBareSqlite)->Unit(benchmark::kMillisecond);

void BM_ExportValuesProcedure(benchmark::State& state) {
    database();
    qo::server::registerExportProcedures();
    // Opened once before the loop, so connecting is not part of the measured time.
    db::Connection company = openCompany();
    for (auto _ : state)
        callCompletion(company);
    // The flag belongs to the connection and would outlast the call, so it has to be down again
    // once the completions are done. One look after the loop is enough to find it left up.
    if (company.flag(QLatin1String(qo::server::SuppressLineTriggerFlag)))
        state.SkipWithError("the trigger was left silenced");
    state.counters["lines"] = double(Lines);
}
BENCHMARK(BM_ExportValuesProcedure)->Unit(benchmark::kMillisecond);

} // namespace
