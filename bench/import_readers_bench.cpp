// Reading a 100,000-line, 12-column delimited file with RO numbers into the import buffer (the normalised
// copy, then the text reader's recordset) against a bare loop that splits the same file and inserts it into
// an in-memory SQLite table (one prepared INSERT, one transaction).
#include "platform/db/recordset.h"
#include "platform/readers/delimited_copy.h"
#include "platform/readers/source_readers.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace readers = qo::platform::readers;

namespace {

// Writes one delimited source file into a temporary folder and times two ways of loading it.
// SourceFile generates the text and describes its layout, and source() builds it on first use and
// hands the same object to both benchmarks. One benchmark passes the path and structure through
// prepareDelimitedText and openTextSource; the other cuts the raw bytes itself and binds the
// pieces to SQLite. Both compare their row count with Lines, so the generator, the header handling
// and these constants have to change together.
constexpr int Lines = 100000;
constexpr int Columns = 12;

// Invoice lines: text codes and RO numbers (thousands points, decimal comma), quoted as partners write them.
struct SourceFile {
    QTemporaryDir dir;
    QString path;
    readers::DelimitedStructure structure;

    SourceFile() {
        path = dir.filePath(QStringLiteral("facturi.csv"));
        QByteArray text;
        // The longest line generated below is 97 bytes, so 120 per line keeps the buffer from
        // being reallocated while it grows.
        text.reserve(Lines * 120);
        text += "Factura;Data;Cod;Denumire;Cant;Pret;Valoare;TVA;Total;Tara;Greutate;Obs\r\n";
        for (int i = 0; i < Lines; ++i) {
            const std::string n = std::to_string(i);
            // For i = 123 this gives invoice F12, date 2024-03-07, ART123, quantity 23,5, price
            // 1.223,25 and weight 12,125. Ten consecutive lines share an invoice number.
            text += "\"F" + QByteArray::number(i / 10) + "\";2024-03-0" + QByteArray::number(1 + i % 9) +
                    ";ART" + QByteArray::number(i % 5000) + ";\"Articol " + QByteArray::fromStdString(n) +
                    "\";" + QByteArray::number(i % 100) + ",5;1." + QByteArray::number(100 + i % 900) +
                    ",25;2.345,50;" + "445,60;2.791,10;DE;" + QByteArray::number(i % 37) + ",125;obs\r\n";
        }
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        structure.numberFormat = QStringLiteral("RO");
        structure.delimiter = QStringLiteral(";");
        structure.columnHeader = true;
        structure.schemaIniBody =
            QStringLiteral("Format=Delimited(;)\r\nColNameHeader=True\r\nMaxScanRows=25");
        // Columns count from 1. Numbers 5 to 9 (Cant to Total) and 11 (Greutate) are flagged,
        // since && binds tighter than ||; the flags must follow the header order above.
        for (int c = 1; c <= Columns; ++c)
            structure.columns.append({c, c >= 5 && c <= 9 || c == 11});
    }
};

SourceFile& source() {
    // Built on the first call, which both benchmarks make before their timed loop, so generating
    // the file is not measured.
    static SourceFile file;
    return file;
}

void BM_ImportBufferFromDelimitedText(benchmark::State& state) {
    SourceFile& s = source();
    for (auto _ : state) {
        const QString copy = readers::prepareDelimitedText(s.path, s.structure, false);
        const auto buffer = readers::openTextSource(copy, {}, false);
        // The header line must not be counted as a record, hence exactly Lines.
        if (buffer->recordCount() != Lines || buffer->fieldCount() != Columns)
            state.SkipWithError("wrong rows");
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_ImportBufferFromDelimitedText)->Unit(benchmark::kMillisecond);

void BM_ImportBareSqliteLoop(benchmark::State& state) {
    SourceFile& s = source();
    for (auto _ : state) {
        QFile file(s.path);
        file.open(QIODevice::ReadOnly);
        const QByteArray text = file.readAll();
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        std::string create = "CREATE TABLE t (";
        for (int c = 0; c < Columns; ++c)
            create += (c ? ", c" : "c") + std::to_string(c);
        create += ")";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // The twelve placeholders are written out by hand and must match Columns, which drives
        // both the table and the binding loop.
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        qsizetype start = text.indexOf('\n') + 1; // past the header line
        int rows = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf('\n', start);
            if (end < 0)
                end = text.size();
            // The stop leaves out the carriage return, so the last column does not end in one.
            const qsizetype stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
            qsizetype field = start;
            for (int c = 0; c < Columns; ++c) {
                qsizetype next = text.indexOf(';', field);
                // A delimiter found past the stop belongs to a later line; the last column
                // therefore ends at the stop.
                if (next < 0 || next > stop)
                    next = stop;
                // SQLITE_STATIC makes SQLite read straight from the text buffer without copying,
                // so the buffer has to outlive the step. Quotes and decimal commas go in as they
                // are.
                sqlite3_bind_text(insert, c + 1, text.constData() + field, int(next - field), SQLITE_STATIC);
                field = next + 1;
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++rows;
            start = end + 1;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        sqlite3_close(db);
        if (rows != Lines)
            state.SkipWithError("wrong rows");
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_ImportBareSqliteLoop)->Unit(benchmark::kMillisecond);

} // namespace
