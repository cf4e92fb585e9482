// The purchase register on PostgreSQL over 20,000 documents of 200,000 lines (bench/register_postgres.sh
// starts a private server and names it in QO_BENCH_PG as "/socketdir:port"):
// - one refresh: the register's statement as Refresh_Register runs it, through the register window, and
//   the grouping of every line the register did before its sums were kept per document, for reference;
// - the load driver: 32 workstations refreshing the register in a loop while one saves lines of
//   documents in a loop, each on a connection of its own, for a fixed time; the waits of the refreshes
//   are reported as their median, 95th percentile and maximum (milliseconds).
#include "core/shared_state.h"
#include "documents/register_query.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/forms/form_registry.h"
#include "purchases/frm_lista_intrari.h"
#include "purchases/purchase_forms.h"
#include "purchases/purchase_register_query.h"
#include "server/server.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace db = qo::platform::db;
using qo::platform::forms::registry;
using qo::purchases::Frm_Lista_Intrari;

namespace {

// 20,000 documents of ten lines make 200,000 lines. The fill, the row checks and the writer's
// choice of document all depend on these constants.
constexpr int Documents = 20000;
constexpr int LinesPerDocument = 10;
constexpr int Suppliers = 500;
constexpr int Readers = 32;
constexpr const char* CompanyName = "Firma_Bench_Pg";

// The benchmark's own database of the server named by QO_BENCH_PG.
QString serverName() {
    // An unset variable gives an empty name, which prepared() takes to mean that there is no
    // server. Otherwise the database is added as a last part: "/socketdir:port" becomes
    // "/socketdir:port/qo_bench".
    const QString server = qEnvironmentVariable("QO_BENCH_PG");
    return server.isEmpty() ? server : server + QStringLiteral("/qo_bench");
}

db::ConnectionDescriptor company() {
    return db::ConnectionDescriptor::osAccount(serverName(), QLatin1String(CompanyName));
}

// The common and company databases built from the schema scripts, the company filled on the server
// (suppliers, documents, ten lines each), once per run.
bool prepared() {
    // The lambda runs on the first call and its answer is kept, so later benchmarks neither fill
    // the database again nor repeat the checks. An exception leaves the answer unset, and the next
    // call tries again.
    static const bool ready = [] {
        if (serverName().isEmpty())
            return false;
        {
            // qo_bench cannot be created over a connection to itself, so this one goes to the
            // server's postgres database. The block closes it before work on qo_bench begins.
            db::Connection admin;
            admin.open(db::ConnectionDescriptor::osAccount(
                qEnvironmentVariable("QO_BENCH_PG") + QStringLiteral("/postgres"), QString()));
            if (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = 'qo_bench'"))
                    .toInt() == 0)
                admin.execute(QStringLiteral("CREATE DATABASE qo_bench"));
        }
        qo::server::Server server(db::ConnectionDescriptor::osAccount(serverName(), QString()));
        // Databases already there are kept, so a server that has been filled once can serve
        // another run.
        for (const char* name : {db::CommonDatabase, CompanyName})
            if (!server.databaseExists(QLatin1String(name)))
                server.createDatabase(QLatin1String(name));
        db::Connection c;
        c.open(company());
        c.setCommandTimeout(0);
        // The fill below is one transaction, so the headers are either all there or not there at
        // all, and their count is enough to tell. Lines and suppliers are not looked at: changing
        // the constants or the inserted values calls for an empty database.
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")).toInt() == Documents)
            return true;
        db::Transaction fill(c);
        // generate_series includes its upper end, hence Suppliers - 1: s runs from 0 to 499 and
        // the codes from F1000 to F1499.
        c.execute(
            QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) SELECT 'F' || (1000 + s), "
                           "'Furnizor european numarul ' || s || ' GmbH' FROM generate_series(0, ?) s"),
            {Suppliers - 1});
        // d / 30 is an integer division and a date plus an integer moves by days, so d = 59 is
        // dated 2020-01-02 and received on 2020-01-04. The first parameter is the supplier
        // modulus, the second the last document.
        c.execute(QStringLiteral(
                      "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, "
                      "Document_Intern_Data, Cod_Furnizor, Tip_Operatiune, Tip_Tranzactie, Incoterms_COD, "
                      "Tara_Expeditie, Moneda, Curs_Schimb, Doc_Transport, Val_1, Validat) "
                      "SELECT 'FCT' || (100000 + d), DATE '2020-01-01' + d / 30, 'R' || d, "
                      "DATE '2020-01-03' + d / 30, 'F' || (1000 + d % ?), 'IMP', '11', 'CIF', 'DE', 'EUR', "
                      "4.9751, 'CMR ' || (d * 7), 12.5, CASE WHEN d % 3 = 0 THEN 1 ELSE 0 END "
                      "FROM generate_series(0, ?) d"),
                  {Suppliers, Documents - 1});
        // The cross join gives each document the positions 1 to 10. The expressions for number,
        // both dates and supplier repeat those of the header insert and must stay equal to them,
        // or the lines would no longer join to their documents.
        c.execute(QStringLiteral(
                      "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
                      "Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, Cantitate, Valoare_Valuta, Net, "
                      "Valoare_Lei, Valoare_Stat) "
                      "SELECT 'FCT' || (100000 + d), DATE '2020-01-01' + d / 30, DATE '2020-01-03' + d / 30, "
                      "'F' || (1000 + d % ?), p, 'ART' || (p * 13 + d % 97), 'Articol', p, 100.25 * p, "
                      "3.5 * p, 498.77 * p, 512.01 * p "
                      "FROM generate_series(0, ?) d CROSS JOIN generate_series(1, ?) p"),
                  {Suppliers, Documents - 1, LinesPerDocument});
        // Committed before ANALYZE, which then gathers the planner's statistics from the finished
        // tables.
        fill.commit();
        c.execute(QStringLiteral("ANALYZE"));
        return true;
    }();
    return ready;
}

qo::documents::RegisterStatement registerStatement() {
    return qo::documents::registerStatement(qo::purchases::registerSelect(), {},
                                            qo::purchases::registerDefaultOrder());
}

// The register's statement as it was before the sums were kept: every line of the company grouped.
QString groupingStatement() {
    // The inner select groups the lines by the four columns that tie them to a header, and the
    // left joins keep a document that has no lines or no known supplier, so the row count stays
    // that of the headers. COALESCE stops an empty Val_2 or Val_3 from making the sum null: a
    // freshly filled document gives 5513.75 + 12.5 = 5526.25. The order is appended as text, so
    // the names in it must resolve in this select.
    return QStringLiteral(
               "SELECT A.Document_Numar, A.Document_Data, A.Document_Intern_Numar, A.Document_Intern_Data, "
               "A.Cod_Furnizor, F.Nume_Partener, A.Doc_Transport, A.Tara_Expeditie, A.Incoterms_COD, "
               "A.Moneda, "
               "A.Curs_Schimb, A.Tip_Operatiune, A.Tip_Tranzactie, A.Proprietate, A.Validat, "
               "L.Suma_Valuta + COALESCE(A.Val_1, 0) + COALESCE(A.Val_2, 0) + COALESCE(A.Val_3, 0) AS "
               "Valoare_Valuta, L.Suma_Lei AS Valoare_Lei, L.Suma_Stat AS Valoare_Stat, 'RON' AS Moneda_Stat "
               "FROM Intrari_Antet A LEFT JOIN Furnizori F ON F.Cod_Partener = A.Cod_Furnizor "
               "LEFT JOIN (SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, "
               "SUM(Valoare_Valuta) AS Suma_Valuta, SUM(Valoare_Lei) AS Suma_Lei, SUM(Valoare_Stat) AS "
               "Suma_Stat "
               "FROM Intrari_Continut GROUP BY Document_Numar, Document_Data, Document_Intern_Data, "
               "Cod_Furnizor) L ON L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data "
               "AND L.Document_Intern_Data = A.Document_Intern_Data AND L.Cod_Furnizor = A.Cod_Furnizor "
               "ORDER BY ") +
           qo::purchases::registerDefaultOrder();
}

void runQuery(benchmark::State& state, const QString& sql, const QVariantList& params) {
    if (!prepared()) {
        state.SkipWithError("QO_BENCH_PG names no PostgreSQL server (run bench/register_postgres.sh)");
        return;
    }
    // The connection is opened before the loop, so only the query and the building of its
    // recordset are timed.
    db::Connection c;
    c.open(company());
    for (auto _ : state) {
        auto rs = c.query(sql, params);
        // Both statements passed in must give one row per document, so one check serves for
        // either.
        if (rs->recordCount() != Documents) {
            state.SkipWithError("the register did not give every document");
            break;
        }
    }
    state.counters["rows"] = Documents;
}

void BM_PgRegisterQuery(benchmark::State& state) {
    const auto statement = registerStatement();
    runQuery(state, statement.sql, statement.params);
}
// Real time is measured because the server does its part in another process, whose work this
// process's CPU time would not show.
BENCHMARK(BM_PgRegisterQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_PgRegisterQueryGroupingEveryLine(benchmark::State& state) {
    runQuery(state, groupingStatement(), {});
}
BENCHMARK(BM_PgRegisterQueryGroupingEveryLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Refresh_Register of the register window: the statement again, the place kept.
void BM_PgRegisterRefresh(benchmark::State& state) {
    if (!prepared()) {
        state.SkipWithError("QO_BENCH_PG names no PostgreSQL server (run bench/register_postgres.sh)");
        return;
    }
    qo::core::SharedState& s = qo::core::shared();
    s.Company_Connection = std::make_shared<db::Connection>();
    s.Company_Connection->open(company());
    qo::purchases::registerPurchaseForms();
    auto* form = registry().load<Frm_Lista_Intrari>(QLatin1String(Frm_Lista_Intrari::Name));
    // A register with no rows, or with another number of them, is reported instead of timed.
    if (!form || !form->registerRows() || form->registerRows()->recordCount() != Documents) {
        state.SkipWithError("the register did not open its rows");
        return;
    }
    const auto& rows = form->registerRows();
    // Row 10,000, halfway down, is the place the refresh has to find again.
    rows->setAbsolutePosition(Documents / 2);
    const QVariant number = rows->value(0);
    for (auto _ : state) {
        form->Refresh_Register();
        // The position and the value are compared together, so neither a shifted cursor nor a
        // different row at the same position goes unnoticed.
        if (rows->absolutePosition() != Documents / 2 || rows->value(0) != number) {
            state.SkipWithError("the place was not kept");
            break;
        }
    }
    state.counters["rows"] = double(rows->recordCount());
    // The forms are discarded before the connection they use is released.
    registry().discardAll();
    s.Company_Connection.reset();
}
BENCHMARK(BM_PgRegisterRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// One save of the writer: the ten lines of a document revalued, a line added and the one added by the
// save before removed, in one transaction.
void saveLines(db::Connection& c, int document, int round) {
    // The number is built by the rule of the fill, so document 0 is FCT100000 and the argument
    // must stay below Documents to match a header.
    const QString number = QStringLiteral("FCT%1").arg(100000 + document);
    // One transaction covers the three statements, so a reader on another connection sees the
    // document either as it was or fully saved, never with its extra line missing in between.
    db::Transaction save(c);
    // The factors change with the round so that successive saves write different amounts: round
    // 120 multiplies the quantity by 100 + 20 and by 500 + 50. The limit on the position leaves an
    // added line out of the revaluation.
    c.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_Valuta = Cantitate * ?, Valoare_Lei = "
                             "Cantitate * ? WHERE Document_Numar = ? AND Document_Pozitia <= ?"),
              {100 + round % 50, 500 + round % 70, number, LinesPerDocument});
    // Removes the line at position 11 left by an earlier save of the same document, if there was
    // one. It has to come before the insert, which uses that position again; this way a document
    // never grows beyond eleven lines.
    c.execute(
        QStringLiteral("DELETE FROM Intrari_Continut WHERE Document_Numar = ? AND Document_Pozitia > ?"),
        {number, LinesPerDocument});
    // The key columns are copied from the header, so the new line belongs to the document without
    // its dates and supplier being known here.
    c.execute(
        QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor, Document_Pozitia, Denumire, Cantitate, Valoare_Valuta, Valoare_Lei) "
                       "SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, ?, "
                       "'Adaugat', 1, 10, 50 FROM Intrari_Antet WHERE Document_Numar = ?"),
        {LinesPerDocument + 1, number});
    save.commit();
}

// The values must be in ascending order already. The rank is rounded to the nearest index: for 21
// values and p = 0.95, 0.95 * 20 + 0.5 = 19.5 is cut to index 19. An empty list gives 0.
double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[i];
}

// 32 readers and one writer for the state's seconds (range 0) on the given statement.
void runLoad(benchmark::State& state, const QString& sql, const QVariantList& params) {
    // Called here on the main thread, so the database is complete before any of the load's threads
    // connects.
    if (!prepared()) {
        state.SkipWithError("QO_BENCH_PG names no PostgreSQL server (run bench/register_postgres.sh)");
        return;
    }
    const qint64 seconds = state.range(0);
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<int> failures{0};
        std::atomic<int> saves{0};
        // One list for each reader, created in advance. A reader appends only to its own and the
        // outer vector is not resized, so no lock is needed.
        std::vector<std::vector<double>> waits(Readers);
        std::vector<std::thread> threads;
        // The reader's number is captured by value because the loop goes on changing r while the
        // threads run; the rest is captured by reference and must outlive them, which the joins
        // below ensure.
        for (int r = 0; r < Readers; ++r)
            threads.emplace_back([&, r] {
                // An exception leaving a thread's function would end the whole program. Here it is
                // printed and counted, and this reader stops while the others carry on.
                try {
                    db::Connection c;
                    c.open(company());
                    QElapsedTimer clock;
                    while (!stop) {
                        clock.start();
                        auto rs = c.query(sql, params);
                        // A short result counts as a failure, yet its wait is still recorded.
                        if (rs->recordCount() != Documents)
                            ++failures;
                        // The clock is restarted for each query, so an entry is a single wait,
                        // turned from nanoseconds into milliseconds.
                        waits[size_t(r)].push_back(double(clock.nsecsElapsed()) / 1e6);
                    }
                } catch (const qo::Error& e) {
                    std::fprintf(stderr, "reader: %s\n", e.what());
                    ++failures;
                }
            });
        threads.emplace_back([&] {
            try {
                db::Connection c;
                c.open(company());
                // The fixed seed gives the same sequence of documents in each run; how far the
                // writer gets along it depends on its speed. bounded leaves out its upper limit,
                // so the choice is 0 to 19,999.
                QRandomGenerator random(7);
                for (int round = 0; !stop; ++round) {
                    saveLines(c, int(random.bounded(Documents)), round);
                    ++saves;
                }
            } catch (const qo::Error& e) {
                std::fprintf(stderr, "writer: %s\n", e.what());
                ++failures;
            }
        });
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        // The threads look at the flag only between two queries or saves, so those under way are
        // finished and a pass lasts somewhat longer than the given seconds.
        stop = true;
        // The joins come before the waits are read: until then the readers may still be appending
        // to their lists.
        for (std::thread& t : threads)
            t.join();
        std::vector<double> all;
        for (const auto& w : waits)
            all.insert(all.end(), w.begin(), w.end());
        // percentile needs ascending order, and the maximum is taken from the last element.
        std::sort(all.begin(), all.end());
        state.counters["refreshes"] = double(all.size());
        state.counters["saves"] = saves.load();
        state.counters["failures"] = failures.load();
        state.counters["median_ms"] = percentile(all, 0.5);
        state.counters["p95_ms"] = percentile(all, 0.95);
        state.counters["max_ms"] = all.empty() ? 0 : all.back();
        // The machine's thread count is reported beside the waits, since the 33 client threads
        // compete for it; the library may give 0 if it cannot tell.
        state.counters["cores"] = double(std::thread::hardware_concurrency());
    }
}

void BM_PgRegisterLoad32Readers1Writer(benchmark::State& state) {
    const auto statement = registerStatement();
    runLoad(state, statement.sql, statement.params);
}
// The argument is the length of the load in seconds. One iteration is enough, because its duration
// is fixed and the findings are in the counters, which another pass would overwrite.
BENCHMARK(BM_PgRegisterLoad32Readers1Writer)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_PgRegisterLoadGroupingEveryLine(benchmark::State& state) {
    // The same load with the reference statement, so its counters can be set beside those of the
    // register's own statement.
    runLoad(state, groupingStatement(), {});
}
BENCHMARK(BM_PgRegisterLoadGroupingEveryLine)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
