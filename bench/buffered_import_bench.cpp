// The buffered purchase take-over on SQLite: a buffer of 32,767 rows (2,000 article codes of which a
// quarter are new) taken over into one purchase document, against a bare loop doing what the sqlite3
// shell's .import does with the same rows (split at the delimiter, then one prepared INSERT per row in
// one transaction) into a table of the same columns and key, in the same run.
#include "bench_database.h"
#include "import/buffered/purchase_takeover.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/report_rows.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace db = qo::platform::db;
using qo::bench::exec;

namespace {

constexpr int BufferRows = 32767;
// A quarter of these codes, 500, are left out of the article table when the database is filled, so
// a take-over meets them as new.
constexpr int Articles = 2000;
constexpr const char* CompanyName = "Firma_Bench_Tampon";

// Holds the same rows in two forms: text for the bare loops, which split it themselves, and buffer
// for the take-over, which receives a recordset.
struct BufferDatabase : qo::bench::CompanyFolder {
    QByteArray text; // the buffer rows, tab-delimited, one a line
    std::shared_ptr<db::Recordset> buffer;

    BufferDatabase() : CompanyFolder(CompanyName) {
        sqlite3* h = nullptr;
        qo::bench::check(h, sqlite3_open(companyFile.toUtf8().constData(), &h), SQLITE_OK);
        exec(h, "BEGIN");
        exec(h, "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Furnizor')");
        // Stores ART0 to ART1499 and leaves out ART1500 to ART1999. The name 'Articol' also marks
        // these rows: the take-over benchmark deletes articles by any other name between
        // iterations.
        for (int a = 0; a < Articles - Articles / 4; ++a) {
            const QByteArray sql =
                "INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta) VALUES ('ART" +
                QByteArray::number(a) + "', 'Articol', 'BUC', '84713000', 1.5)";
            exec(h, sql.constData());
        }
        // The take-over finds its column layout under the name Tampon, which its input repeats.
        exec(h, "INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, Structura, "
                "Extensie_Fisier) VALUES ('Tampon', 'ACHIZITIE', 'TEXT', 'DELIMITATA', 'txt')");
        // This order is the order of the fields in each buffer row and of the bindings in both
        // bare loops; a change here has to be made in all of them.
        const char* columns[] = {"Cod_MA_PF", "Cantitate", "Valoare_Valuta", "Denumire", "UM"};
        for (int c = 0; c < 5; ++c) {
            const QByteArray sql = "INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                                   "Tabel_Destinatie, Dest_ColumnName, Antet) VALUES ('Tampon', " +
                                   QByteArray::number(c + 1) + ", 'Intrari_Continut', '" + columns[c] +
                                   "', 0)";
            exec(h, sql.constData());
        }
        exec(h,
             "CREATE TABLE Bare (Document_Numar TEXT, Document_Data TEXT, Cod_Furnizor TEXT, "
             "Document_Pozitia INTEGER, Cod_MA_PF TEXT, Cantitate TEXT, Valoare_Valuta TEXT, Denumire "
             "TEXT, UM TEXT, PRIMARY KEY (Document_Numar, Document_Data, Cod_Furnizor, Document_Pozitia))");
        exec(h, "COMMIT");
        sqlite3_close(h);

        // The fields are named F1 to F5, one for each column of the structure, and all are text,
        // as they would be when read from a delimited file.
        QList<db::FieldInfo> fields;
        for (int i = 0; i < 5; ++i)
            fields.append(qo::server::reportrows::textField(QStringLiteral("F%1").arg(i + 1), 255));
        db::RecordsetBuilder b(fields);
        for (int r = 0; r < BufferRows; ++r) {
            // 7 and 2000 share no factor, so any 2,000 consecutive rows use every code once. Row
            // 214 gives ART1498, which is stored, and row 215 gives ART1505, which is new.
            const QByteArray code = "ART" + QByteArray::number((r * 7) % Articles);
            const QByteArray quantity = QByteArray::number(1 + r % 9);
            const QByteArray value = QByteArray::number(r % 1000) + ".5";
            // The name and unit are left empty. Row 1 is therefore ART7, 2 and 1.5 followed by two
            // empty fields, and its text line ends in two tabs so that splitting still gives five
            // fields.
            const QByteArray row[] = {code, quantity, value, "", ""};
            for (const QByteArray& v : row)
                b.appendText(QString::fromLatin1(v));
            b.endRow();
            text += code + '\t' + quantity + '\t' + value + "\t\t\n";
        }
        buffer = b.finish();
    }
};

// Built on the first call, then shared by the three benchmarks. Since they all write to the same
// company file, each clears the tables it fills before its timed part.
BufferDatabase& database() {
    static BufferDatabase d;
    return d;
}

void BM_BufferedImportBareSqlite(benchmark::State& state) {
    const QByteArray& text = database().text;
    for (auto _ : state) {
        state.PauseTiming();
        // A new connection for each iteration means that none starts with pages cached by the one
        // before. Opening and clearing are not timed.
        sqlite3* h = qo::bench::openSilenced(database().companyFile);
        exec(h, "DELETE FROM Bare");
        state.ResumeTiming();
        sqlite3_stmt* st = nullptr;
        qo::bench::check(
            h, sqlite3_prepare_v2(h, "INSERT INTO Bare VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr),
            SQLITE_OK);
        exec(h, "BEGIN");
        int position = 0;
        for (const QByteArray& line : text.split('\n')) {
            // The text ends with a newline, so the split gives one empty piece after the last row.
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            // The first three key columns are the same for all rows; the position, counted from 1,
            // is what makes each key unique.
            sqlite3_bind_text(st, 1, "F1", 2, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, "2024-03-15", 10, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, "S1", 2, SQLITE_STATIC);
            sqlite3_bind_int(st, 4, ++position);
            for (int i = 0; i < 5; ++i) {
                // value gives an empty array if a line is short instead of reading past the end.
                // An empty field is bound as empty text, not as null. Fields 0 to 4 go to
                // parameters 5 to 9, after the four key columns.
                const QByteArray& f = fields.value(i);
                sqlite3_bind_text(st, i + 5, f.constData(), int(f.size()), SQLITE_TRANSIENT);
            }
            qo::bench::check(h, sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        // The commit is inside the timing, so the cost of writing the transaction to the file is
        // counted.
        exec(h, "COMMIT");
        // The statement has to be finalized first, because sqlite3_close refuses a connection that
        // still has one.
        sqlite3_finalize(st);
        state.PauseTiming();
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(BufferRows);
}
BENCHMARK(BM_BufferedImportBareSqlite)->Unit(benchmark::kMillisecond);

// The least any take-over of these rows must do, through the sqlite3 C API: the same splitting, the
// document's header and its lines inserted into the company's own tables (their keys, foreign key and
// triggers on), then each line written once more, as the closing value completion must. It shows how
// much of the take-over's time the tables themselves take, against the bare loop above.
void BM_BufferedImportFloorSqlite(benchmark::State& state) {
    const QByteArray& text = database().text;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* h = qo::bench::openSilenced(database().companyFile);
        // Only the header is deleted, so the loop counts on its lines going with it; lines left
        // behind would clash with the same positions inserted again.
        exec(h, "DELETE FROM Intrari_Antet");
        state.ResumeTiming();
        sqlite3_stmt* line = nullptr;
        qo::bench::check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, "
                               "Cantitate, Valoare_Valuta, Denumire, UM, Preluat) VALUES ('F1', "
                               "'2024-03-15', '2024-03-16', 'S1', ?, ?, ?, ?, ?, ?, 'PRELUAT')",
                               -1, &line, nullptr),
            SQLITE_OK);
        exec(h, "BEGIN");
        // The foreign key is enforced on this connection, so the header has to be there before its
        // first line.
        exec(h, "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                "Cod_Furnizor) VALUES ('F1', '2024-03-15', '2024-03-16', 'S1')");
        int position = 0;
        for (const QByteArray& row : text.split('\n')) {
            if (row.isEmpty())
                continue;
            const QList<QByteArray> fields = row.split('\t');
            sqlite3_bind_int(line, 1, ++position);
            // The position is parameter 1, so fields 0 to 4 go to parameters 2 to 6; the rest of
            // the line's columns are constants in the statement.
            for (int i = 0; i < 5; ++i) {
                const QByteArray& f = fields.value(i);
                sqlite3_bind_text(line, i + 2, f.constData(), int(f.size()), SQLITE_TRANSIENT);
            }
            qo::bench::check(h, sqlite3_step(line), SQLITE_DONE);
            sqlite3_reset(line);
        }
        // Runs before the commit, so the second writing of the lines belongs to the same
        // transaction as the inserts.
        qo::bench::writeEachLineOnceMore(h);
        exec(h, "COMMIT");
        sqlite3_finalize(line);
        state.PauseTiming();
        // Clears the document outside the timing, so the company's tables are left empty for the
        // next user of the file.
        exec(h, "DELETE FROM Intrari_Antet");
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(BufferRows);
}
BENCHMARK(BM_BufferedImportFloorSqlite)->Unit(benchmark::kMillisecond);

// Times the program's own take-over as one call. Connection, procedures and input are prepared
// once before the loop; only the clearing of the previous result is repeated, with the clock
// stopped.
void BM_BufferedImportTakeOver(benchmark::State& state) {
    namespace buffered = qo::import::buffered;
    auto registry = qo::bench::takeOverProcedures();
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    company.setProcedures(registry);
    buffered::TakeoverInput input;
    input.structure = QStringLiteral("Tampon");
    input.buffer = database().buffer;
    // Document F1, supplier S1 and the two dates are the ones the floor loop writes in ISO form,
    // so both store the same document.
    input.controls = {{"TXT_DocumentNumar", "F1"},
                      {"TXT_DocumentData", "15.03.2024"},
                      {"TXT_ReceptieData", "16.03.2024"},
                      {"Combo_Furnizor", "S1"},
                      {"Combo_Moneda", "RON"},
                      {"TXT_Suma_1", "0"},
                      {"Check_TVA_Furnizor", "0"},
                      {"DEF_CodVamal", "99999999"},
                      {"DEF_Combo_TaraOrigine", "IT"}};
    int stored = 0;
    int statuses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Lines are deleted before their headers. The last delete leaves just the 1,500 articles
        // stored at the start, so each iteration begins with the same 500 unknown codes.
        company.execute(QStringLiteral("DELETE FROM Intrari_Continut"));
        company.execute(QStringLiteral("DELETE FROM Intrari_Antet"));
        company.execute(QStringLiteral("DELETE FROM MA WHERE Denumire_RO <> 'Articol'"));
        state.ResumeTiming();
        // The first callback only counts the status messages, which keeps the cost of showing them
        // out of the measurement; the second is left empty.
        const buffered::TakeoverResult result =
            buffered::Purchase_Takeover(company, input, {[&](const QString&) { ++statuses; }, {}});
        if (result.end != buffered::TakeoverEnd::Done)
            state.SkipWithError("the take-over did not complete");
        stored = result.lines;
    }
    benchmark::DoNotOptimize(statuses);
    // This is the number of lines the take-over itself reports for the last iteration, so a
    // difference from the other loops' rows counter would show.
    state.counters["rows"] = double(stored);
}
BENCHMARK(BM_BufferedImportTakeOver)->Unit(benchmark::kMillisecond);

} // namespace
