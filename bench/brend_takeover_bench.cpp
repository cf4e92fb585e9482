// The take-over from the customs-management program on SQLite: a month of 5,000 purchase documents of 20
// lines each copied from the source database into the company (headers, then lines), against a plain
// INSERT ... SELECT of the same rows through the sqlite3 C API with the source attached, in the same run.
// The value and supplementary-unit completions that follow the copy are measured on their own.
#include "bench_database.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "server/import_procedures.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace db = qo::platform::db;
namespace brend = qo::server::brend;
using qo::bench::exec;

namespace {

constexpr const char* CompanyName = "Firma_Bench_Brend";
constexpr const char* SourceName = "Brend_Mare";
// Together with LinesPerDocument this makes the 100,000 lines that the take-over is checked
// against at its end.
constexpr int Documents = 5000;
constexpr int LinesPerDocument = 20;
// The bounds are written day first, while the source rows hold ISO dates. The generated days run
// from 1 to 28, so all the documents fall inside the month.
const QString From = QStringLiteral("01.03.2024");
const QString To = QStringLiteral("31.03.2024");

// The source month: the customs-management program's company tables, then the documents and their lines.
QByteArray sourceScript() {
    // QO_IMPORT_DATA has to be a string literal from the build, since it is joined to the file
    // name at compile time.
    QFile ddl(QStringLiteral(QO_IMPORT_DATA "/brend_company.sql"));
    if (!ddl.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "missing %s\n", qPrintable(ddl.fileName()));
        std::abort();
    }
    // The table definitions come first because the inserts need them. The two arg calls put 5000
    // for %1 and 20 for %2; the space in "% 28" and "% 2" keeps those remainders from being taken
    // as markers. For n = 28 the day is 1, padded to '01'; for n = 27 it is 28, cut from '028' to
    // '28'. The join of headers and p has no condition, so each header gets all 20 positions:
    // position 1 has value 10 and code 50020000, position 2 has value 20 and code 61012010.
    return ddl.readAll() +
           QStringLiteral(
               "WITH RECURSIVE d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < %1) "
               "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
               "Cod_Furnizor, "
               "Tara_Furnizor, Moneda, Curs_Schimb, Factura_TVA, Proc_TVA) SELECT 'M' || n, "
               "'2024-03-' || substr('0' || (1 + n % 28), -2), '2024-03-' || substr('0' || (1 + n % 28), "
               "-2), "
               "'DE01', 'DE', 'EUR', 5, 0, 19 FROM d;\n"
               "WITH RECURSIVE p(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM p WHERE k < %2) "
               "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
               "Cod_Furnizor, "
               "Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, "
               "Cod_Vamal) SELECT a.Document_Numar, a.Document_Data, a.Document_Intern_Data, a.Cod_Furnizor, "
               "p.k, 'A' || p.k, 'Articol', 'buc', 2, 10 * p.k, 'DE', 1, "
               "CASE WHEN p.k % 2 = 0 THEN '61012010' ELSE '50020000' END FROM Intrari_Antet a, p;\n")
               .arg(Documents)
               .arg(LinesPerDocument)
               .toUtf8();
}

struct BrendDatabase : qo::bench::CompanyFolder {
    // The base is constructed first, so folder is already set here. The file lies beside the
    // company's and is named after SourceName, the name the take-over is given to find it.
    QString sourceFile = folder + QLatin1Char('/') + QLatin1String(SourceName) + QStringLiteral(".db");

    BrendDatabase() : CompanyFolder(CompanyName) {
        sqlite3* h = nullptr;
        qo::bench::check(h, sqlite3_open(sourceFile.toUtf8().constData(), &h), SQLITE_OK);
        exec(h, sourceScript().constData());
        sqlite3_close(h);
    }
};

// Built on the first call and shared by both benchmarks. Each of them calls it before its timed
// loop, so the building is not measured.
BrendDatabase& database() {
    static BrendDatabase d;
    return d;
}

void BM_BrendTakeOverPlainCopy(benchmark::State& state) {
    // Both databases have tables of the same names, so main and s tell them apart. Headers go in
    // before the lines that refer to them. DETACH follows COMMIT, because a database still used by
    // an open transaction cannot be detached, and it frees the name s for the next iteration's
    // ATTACH.
    const QByteArray copy =
        QStringLiteral(
            "ATTACH DATABASE '%1' AS s; BEGIN; "
            "INSERT INTO main.Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, "
            "Tip_Tranzactie, Incoterms_COD, Mod_Transport, VAT_No_Vanzator, Tara_Furnizor, Tara_Expeditie, "
            "Moneda, Curs_Schimb, Factura_TVA, Proc_TVA) SELECT Document_Numar, Document_Data, "
            "Document_Intern_Data, Cod_Furnizor, Tip_Tranzactie, Incoterms_COD, Mod_Transport, "
            "VAT_No_Vanzator, Tara_Furnizor, Tara_Expeditie, Moneda, Curs_Schimb, Factura_TVA, Proc_TVA "
            "FROM s.Intrari_Antet; "
            "INSERT INTO main.Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, "
            "Tara_Origine, Net, Cod_Vamal, Preluat) SELECT Document_Numar, Document_Data, "
            "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, "
            "Valoare_Valuta, Tara_Origine, Net, Cod_Vamal, 'PRELUAT' FROM s.Intrari_Continut; COMMIT; "
            "DETACH DATABASE s;")
            .arg(database().sourceFile)
            .toUtf8();
    sqlite3* h = nullptr;
    qo::bench::check(h, sqlite3_open(database().companyFile.toUtf8().constData(), &h), SQLITE_OK);
    // SQLite leaves foreign keys off unless the connection asks for them; with them on, the plain
    // copy pays for the key checks too.
    exec(h, "PRAGMA foreign_keys = ON");
    for (auto _ : state) {
        state.PauseTiming();
        // Only headers are deleted, outside the timing. The copy inserts the same line keys again,
        // so it relies on the lines going with their headers.
        exec(h, "DELETE FROM Intrari_Antet");
        state.ResumeTiming();
        exec(h, copy.constData());
    }
    // Leaves the company without documents for whichever benchmark runs next on the shared
    // database.
    exec(h, "DELETE FROM Intrari_Antet");
    sqlite3_close(h);
    state.counters["lines"] = double(Documents * LinesPerDocument);
}
BENCHMARK(BM_BrendTakeOverPlainCopy)->Unit(benchmark::kMillisecond);

// The two copies the window runs, then (untimed against the plain copy, reported as counters in ms) the
// value completion and the supplementary-unit completion.
void BM_BrendTakeOver(benchmark::State& state) {
    auto registry = qo::bench::takeOverProcedures();
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    company.setProcedures(registry);
    // An empty QVariant is put ahead of the parameters, so {From, To} reaches the procedure as
    // three values. No result is looked at here; the line count after the loop shows whether the
    // copy worked.
    const auto call = [&](const char* procedure, const QVariantList& parameters) {
        QVariantList values{QVariant()};
        values += parameters;
        company.procedures().call(company, QLatin1String(procedure), values);
    };
    // The company's folder and name come first, then the source's. The folder is the same because
    // both files lie in it.
    const QVariantList copyParameters{
        database().folder, QLatin1String(CompanyName), database().folder, QLatin1String(SourceName), From, To,
        QString()};
    double values = 0;
    double units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        company.execute(QStringLiteral("DELETE FROM Intrari_Antet"));
        state.ResumeTiming();
        call(brend::IntrariPreluare, copyParameters);
        call(brend::IntrariPreluareContinut, copyParameters);
        // The completions work on the lines just copied, so they have to run here, with the
        // benchmark's clock stopped and a timer of their own.
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        call(brend::IntrariSetareUe, {From, To});
        // restart returns the time so far and begins again from zero, so the units figure does not
        // include the values step.
        values += double(t.restart());
        call(brend::HsSuplPreluateIn, {From, To});
        units += double(t.elapsed());
        state.ResumeTiming();
    }
    // Counts what the last iteration left, so it has to come before the delete below.
    const qint64 lines = company.scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")).toLongLong();
    if (lines != Documents * LinesPerDocument)
        state.SkipWithError("the take-over did not copy the month");
    company.execute(QStringLiteral("DELETE FROM Intrari_Antet"));
    state.counters["lines"] = double(lines);
    // The sums cover all iterations and kAvgIterations divides them: 600 ms over three iterations
    // is reported as 200.
    state.counters["values_ms"] = benchmark::Counter(values, benchmark::Counter::kAvgIterations);
    state.counters["units_ms"] = benchmark::Counter(units, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BrendTakeOver)->Unit(benchmark::kMillisecond);

} // namespace
