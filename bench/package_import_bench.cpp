// The purchase package import on SQLite: a delimited file of 100,000 lines (1,000 documents of 100 lines,
// 5,000 article codes of which a tenth are new) read through its structure and taken over, against a bare
// loop doing what the sqlite3 shell's .import does with the same file (split at the delimiter, then one
// prepared INSERT per line in one transaction) into a table of the same columns, in the same run.
#include "bench_database.h"
#include "core/shared_state.h"
#include "import/packages/package_takeover.h"
#include "import/preluare_fisiere.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/readers/copy_path.h"
#include "server/package_procedures.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace db = qo::platform::db;
using qo::bench::exec;

namespace {

constexpr int Documents = 1000;
constexpr int LinesPerDocument = 100;
constexpr int Articles = 5000;
constexpr const char* CompanyName = "Firma_Bench_Pachet";
// Must stay equal to the 'Pachet' literals in the constructor's SQL, since the readers are given
// the structure by this name.
constexpr const char* Structure = "Pachet";

// Builds the common ground of the benchmarks once: the known articles, the description of the
// file's columns, the bare table and the source file itself. The measured tables are filled and
// emptied by the benchmarks.
struct PackageDatabase : qo::bench::CompanyFolder {
    QString source;
    PackageDatabase() : CompanyFolder(CompanyName) {
        sqlite3* h = nullptr;
        qo::bench::check(h, sqlite3_open(companyFile.toUtf8().constData(), &h), SQLITE_OK);
        exec(h, "BEGIN");
        // Seeds ART0 to ART4499. The file also uses ART4500 to ART4999, so 500 codes are unknown
        // to MA when a take-over starts.
        for (int a = 0; a < Articles - Articles / 10; ++a) {
            const QByteArray sql =
                "INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta) VALUES "
                "('ART" +
                QByteArray::number(a) + "', 'Articol', 'BUC', '84713000', 1.5)";
            exec(h, sql.constData());
        }
        // The record has to agree with the text written below: fields parted by tabs, and no
        // heading line before the first data line.
        exec(h,
             "INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, Structura, "
             "Delimitator, "
             "Column_Header, Format_Nr, SchemaIni_Name) VALUES ('Pachet', 'ACHIZITIE', 'TEXT', 'DELIMITATA', "
             "'TAB', 0, '', 'Format=TabDelimited')");
        // Each entry is the file's column number, the header flag and the destination column.
        // Columns 1 and 2 appear twice because the document's number and date go both to its
        // header and to its lines.
        const char* columns[][3] = {
            {"1", "1", "Document_Numar"}, {"2", "1", "Document_Data"},    {"1", "0", "Document_Numar"},
            {"2", "0", "Document_Data"},  {"3", "0", "Document_Pozitia"}, {"4", "0", "Cod_MA_PF"},
            {"5", "0", "Denumire"},       {"6", "0", "Cantitate"},        {"7", "0", "Valoare_Valuta"}};
        for (const auto& c : columns) {
            QByteArray sql("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, Antet, "
                           "Tabel_Destinatie, Dest_ColumnName, Format) VALUES ('Pachet', ");
            // The flag also picks the table: {"4", "0", "Cod_MA_PF"} ends the statement with 4, 0,
            // 'Intrari_Continut', 'Cod_MA_PF', 'TEXT'. The first operand is made a QByteArray so
            // that + joins text instead of working on pointers.
            sql += QByteArray(c[0]) + ", " + c[1] + ", '" +
                   (c[1][0] == '1' ? "Intrari_Antet" : "Intrari_Continut") + "', '" + c[2] + "', 'TEXT')";
            exec(h, sql.constData());
        }
        // No key, index or trigger, and the columns stand in the order of the file's fields,
        // because the bare INSERT binds by position.
        exec(h,
             "CREATE TABLE Bare (Document_Numar TEXT, Document_Data TEXT, Document_Pozitia TEXT, Cod_MA_PF "
             "TEXT, Denumire TEXT, Cantitate TEXT, Valoare_Valuta TEXT)");
        exec(h, "COMMIT");
        sqlite3_close(h);
        source = dir.path() + QStringLiteral("/pachet.txt");
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QByteArray text;
        // Runs on across documents, so the article codes do not start again with each one.
        int line = 0;
        // As 7 and 5000 have no common factor, any 5000 consecutive lines name each article once,
        // and the whole file names each 20 times. The day stays within 01 to 28. The first line
        // holds F0, 2026-03-01, 1, ART0, Descriere, 2 and 3.5.
        for (int d = 0; d < Documents; ++d)
            for (int p = 1; p <= LinesPerDocument; ++p, ++line)
                text += "F" + QByteArray::number(d) + "\t2026-03-" +
                        QByteArray::number(1 + d % 28).rightJustified(2, '0') + "\t" + QByteArray::number(p) +
                        "\tART" + QByteArray::number((line * 7) % Articles) + "\tDescriere\t" +
                        QByteArray::number(1 + p % 9) + "\t" + QByteArray::number(p * 3) + ".5\r\n";
        // The file is closed when the constructor ends, so the text is flushed before a benchmark
        // opens it.
        file.write(text);
    }
};

PackageDatabase& database() {
    // Built on the first call. The benchmarks make that call before their loops, so the set-up is
    // not timed, and they all work on this one database, so each that stores rows clears old ones
    // first.
    static PackageDatabase d;
    return d;
}

void BM_PackageImportBareSqlite(benchmark::State& state) {
    const QString source = database().source;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* h = qo::bench::openSilenced(database().companyFile);
        // Without this the table would grow by 100,000 rows with each pass.
        exec(h, "DELETE FROM Bare");
        state.ResumeTiming();
        QFile file(source);
        file.open(QIODevice::ReadOnly);
        sqlite3_stmt* st = nullptr;
        qo::bench::check(
            h, sqlite3_prepare_v2(h, "INSERT INTO Bare VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr),
            SQLITE_OK);
        exec(h, "BEGIN");
        while (!file.atEnd()) {
            // Trimming takes off the \r\n, but would also take tabs at the end of a line; value(i)
            // below then gives an empty field instead of reading past the list.
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            for (int i = 0; i < 7; ++i) {
                const QByteArray& f = fields.value(i);
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because f is gone before
                // the statement is stepped.
                sqlite3_bind_text(st, i + 1, f.constData(), int(f.size()), SQLITE_TRANSIENT);
            }
            qo::bench::check(h, sqlite3_step(st), SQLITE_DONE);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(st);
        }
        exec(h, "COMMIT");
        // Has to come before sqlite3_close, which refuses to close a connection that still has
        // prepared statements.
        sqlite3_finalize(st);
        state.PauseTiming();
        sqlite3_close(h);
        // The timer must be running again when the loop asks for its next pass.
        state.ResumeTiming();
    }
    state.counters["lines"] = double(Documents * LinesPerDocument);
}
BENCHMARK(BM_PackageImportBareSqlite)->Unit(benchmark::kMillisecond);

// The least any take-over of this file must do, through the sqlite3 C API: the same reading, each
// document's header and its lines inserted into the company's own tables (their keys, foreign key and
// triggers on), then each line written once more, as the closing value completion must. It shows how
// much of the take-over's time the tables themselves take, against the bare loop above.
void BM_PackageImportFloorSqlite(benchmark::State& state) {
    const QString source = database().source;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* h = qo::bench::openSilenced(database().companyFile);
        exec(h, "DELETE FROM Intrari_Antet");
        state.ResumeTiming();
        QFile file(source);
        file.open(QIODevice::ReadOnly);
        sqlite3_stmt* header = nullptr;
        sqlite3_stmt* line = nullptr;
        qo::bench::check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor) VALUES (?, ?, ?, 'FURNIZOR')",
                               -1, &header, nullptr),
            SQLITE_OK);
        qo::bench::check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, "
                               "Denumire, Cantitate, Valoare_Valuta, Preluat) VALUES (?, ?, ?, "
                               "'FURNIZOR', ?, ?, ?, ?, ?, 'PRELUAT')",
                               -1, &line, nullptr),
            SQLITE_OK);
        exec(h, "BEGIN");
        QByteArray document;
        while (!file.atEnd()) {
            const QByteArray text = file.readLine().trimmed();
            if (text.isEmpty())
                continue;
            const QList<QByteArray> fields = text.split('\t');
            // A change of number opens a new header, which relies on a document's lines standing
            // together: the file's 100,000 lines give 1,000 headers. A number coming back later
            // would be inserted as a header again.
            if (fields.value(0) != document) {
                document = fields.value(0);
                // Three parameters from two fields: the date in field 1 serves as both
                // Document_Data and Document_Intern_Data.
                for (int i = 0; i < 3; ++i) {
                    const QByteArray& f = fields.value(i == 2 ? 1 : i);
                    sqlite3_bind_text(header, i + 1, f.constData(), int(f.size()), SQLITE_TRANSIENT);
                }
                // The header goes in before its lines, which refer to it through the foreign key.
                qo::bench::check(h, sqlite3_step(header), SQLITE_DONE);
                sqlite3_reset(header);
            }
            // Eight parameters from seven fields: i of 0, 1, 2 takes fields 0, 1, 1, and from 3 on
            // field i - 1. So i = 4 binds field 3, the article code, to the fifth parameter.
            for (int i = 0; i < 8; ++i) {
                const QByteArray& f = fields.value(i < 3 ? (i == 2 ? 1 : i) : i - 1);
                sqlite3_bind_text(line, i + 1, f.constData(), int(f.size()), SQLITE_TRANSIENT);
            }
            qo::bench::check(h, sqlite3_step(line), SQLITE_DONE);
            sqlite3_reset(line);
        }
        // Still inside the transaction, so the second writing shares the one commit and is timed
        // with it.
        qo::bench::writeEachLineOnceMore(h);
        exec(h, "COMMIT");
        sqlite3_finalize(header);
        sqlite3_finalize(line);
        state.PauseTiming();
        exec(h, "DELETE FROM Intrari_Antet");
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(Documents * LinesPerDocument);
}
BENCHMARK(BM_PackageImportFloorSqlite)->Unit(benchmark::kMillisecond);

void BM_PackageImportTakeOver(benchmark::State& state) {
    using namespace qo::import;
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    // The server procedures the program registers at its start: the closing completion and the value
    // calculation of each document it runs are part of the take-over.
    auto registry = qo::bench::takeOverProcedures();
    // Added before the registry is handed to the connection, and the connection is set up fully
    // before its copy goes into the shared state.
    qo::server::registerPackageProcedures(*registry);
    company.setProcedures(registry);
    qo::core::shared().Company_Connection = std::make_shared<db::Connection>(company);
    const QString source = database().source;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        company.execute(QStringLiteral("DELETE FROM Intrari_Continut"));
        company.execute(QStringLiteral("DELETE FROM Intrari_Antet"));
        // The seeded articles are all named 'Articol', so this removes the ones added by an
        // earlier pass and the next take-over meets new codes again.
        company.execute(QStringLiteral("DELETE FROM MA WHERE Denumire_RO <> 'Articol'"));
        state.ResumeTiming();
        // The copy has to be prepared before its path is opened, and from the same source, as the
        // path is worked out from the source's name.
        Prepare_Delimited_Text(source, QLatin1String(Structure));
        const QString copy = qo::platform::readers::normalisedCopyPath(source);
        auto header = Open_Text_Header_Rows(copy, {}, QLatin1String(Structure));
        auto detail = Open_Text_Detail_Rows(copy, {}, QLatin1String(Structure));
        packages::PackageTakeOver takeOver(company, packages::Destination::Purchase, {});
        int paints = 0;
        // Progress is only counted, so no painting enters the measured time.
        takeOver.setProgress([&](const QString&) { ++paints; });
        const packages::TakeOverResult result = takeOver.run(*header, *detail);
        // Kept outside the loop so that the counter shows the rows stored by the last pass, not
        // the number expected.
        stored = result.lineRows;
        // The file names no unit or customs code: each new article's look-ups of them are logged.
        if (!result.stored || result.lineRows != Documents * LinesPerDocument)
            state.SkipWithError("the package was not stored whole");
        benchmark::DoNotOptimize(paints);
    }
    state.counters["lines"] = double(stored);
    // The shared state would otherwise keep its connection to this database after the benchmark
    // ends.
    qo::core::shared().Company_Connection.reset();
}
BENCHMARK(BM_PackageImportTakeOver)->Unit(benchmark::kMillisecond);

// The reading alone: the normalised copy and the two mapped readers.
void BM_PackageImportReadOnly(benchmark::State& state) {
    using namespace qo::import;
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    // The reading calls below take no connection as an argument, so the shared one is set before
    // them. No procedures are registered, as nothing is taken over here.
    qo::core::shared().Company_Connection = std::make_shared<db::Connection>(company);
    const QString source = database().source;
    // Nothing is stored in the tables, so there is nothing to clear and the timer is never paused;
    // preparing the copy again is part of each pass.
    for (auto _ : state) {
        Prepare_Delimited_Text(source, QLatin1String(Structure));
        const QString copy = qo::platform::readers::normalisedCopyPath(source);
        auto header = Open_Text_Header_Rows(copy, {}, QLatin1String(Structure));
        auto detail = Open_Text_Detail_Rows(copy, {}, QLatin1String(Structure));
        benchmark::DoNotOptimize(detail->recordCount());
    }
    qo::core::shared().Company_Connection.reset();
}
BENCHMARK(BM_PackageImportReadOnly)->Unit(benchmark::kMillisecond);

} // namespace
