// The declaration file of a month of 32,767 items: the writer (code versions, the view's rows through its
// own recordset, the checks, the text and the file written whole) against a bare loop that steps the same
// view rows through the SQLite C API and writes the same bytes, on the same database in the same run.
#include "intrastat/declaration_file_checks.h"
#include "intrastat/declaration_file_source.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "server/server.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace db = qo::platform::db;
namespace in = qo::intrastat;

namespace {

constexpr int Items = 32767;
constexpr const char* CompanyName = "Firma_Bench_Decl";

// Type, fiscal code, year and month have to agree with benchMonth and with the rows inserted
// below. statisticalValue is on because the bare loop writes a StatisticalValue for each item.
in::DeclarationHeader benchHeader() {
    in::DeclarationHeader h;
    h.tip = QStringLiteral("I");
    h.kind = QStringLiteral("N-Noua");
    h.anul = QStringLiteral("2024");
    h.luna = QStringLiteral("3");
    h.codFiscal = QStringLiteral("RO12345678");
    h.numeCompanie = QStringLiteral("FIRMA BENCH SRL");
    h.statisticalValue = true;
    return h;
}

// Each textEquals returns the filter, so the conditions chain. They are the same four that the
// bare loop puts in its WHERE clause; both sides have to select the same rows for their files to
// match.
db::SqlFilter benchMonth() {
    db::SqlFilter f;
    f.textEquals(QStringLiteral("TIP"), QStringLiteral("I"))
        .textEquals(QStringLiteral("Cod_Fiscal"), QStringLiteral("RO12345678"))
        .textEquals(QStringLiteral("Anul"), QStringLiteral("2024"))
        .textEquals(QStringLiteral("Luna"), QStringLiteral("3"));
    return f;
}

// One company database and one output path for both benchmarks. Each iteration of either writes
// the same output file again, and dir removes everything at the end.
struct DeclarationDatabase {
    QTemporaryDir dir;
    QString folder;
    QString companyFile;
    QString output;

    DeclarationDatabase() {
        folder = dir.path() + QStringLiteral("/Database");
        QDir().mkpath(folder);
        output = dir.path() + QStringLiteral("/declaratie.xml");
        qo::server::Server server(db::ConnectionDescriptor::osAccount(folder, QString()));
        server.createDatabase(QLatin1String(db::CommonDatabase));
        server.createDatabase(QLatin1String(CompanyName));
        companyFile = server.dataFileOf(QLatin1String(CompanyName));
        sqlite3* h = nullptr;
        sqlite3_open(companyFile.toUtf8().constData(), &h);
        // One transaction holds all the inserts; otherwise SQLite would commit each of the 32,767
        // rows separately.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            h,
            "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, Tara_Orig, "
            "Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, "
            "Incoterms, Mod_Transp, VAT_Tara, VAT_ID) VALUES ('I', 'RO12345678', '2024', '3', ?, "
            "'84713000', 'Calculatoare portabile', 'CN', 'DE', 'RO', ?, ?, ?, 4, ?, ?, '1.1', 'DAP', "
            "'3', 'DE', 'DE123456789')",
            -1, &st, nullptr);
        // The position is the only part of the key that changes. Item 1 gets 1001.25, 1051.5 and a
        // net weight of 1.2; the weight starts over every 50 items, so item 50 gets 0.2 and
        // weights below one occur too.
        for (int p = 1; p <= Items; ++p) {
            sqlite3_bind_int(st, 1, p);
            sqlite3_bind_double(st, 2, 1000.25 + p);
            sqlite3_bind_double(st, 3, 1050.5 + p);
            sqlite3_bind_double(st, 4, 0.2 + p % 50);
            // Every third item has a supplementary unit: item 3 gets p/st with 15.5. The others
            // need both nulls bound explicitly, since a reset keeps the previous bindings and item
            // 4 would repeat the unit of item 3.
            if (p % 3 == 0) {
                sqlite3_bind_text(st, 5, "p/st", -1, SQLITE_STATIC);
                sqlite3_bind_double(st, 6, 12.5 + p % 7);
            } else {
                sqlite3_bind_null(st, 5);
                sqlite3_bind_null(st, 6);
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
                std::abort();
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
};

// Both benchmarks open their connections through this before their timed loops, so the filling of
// the database is not measured.
DeclarationDatabase& database() {
    static DeclarationDatabase data;
    return data;
}

// QSaveFile writes to a temporary file and puts it in place of the target on commit; without the
// commit the bytes would be discarded.
void saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.commit();
}

// Composes the file from two databases: the code versions come from the common one, the rows from
// the company. rows is held in a local so that the recordset outlives the reader that is built on
// it. The year and month given as numbers have to be the month of the header and the filter.
QByteArray writerBytes(db::Connection& company, db::Connection& common) {
    const in::DeclarationHeader header = benchHeader();
    const auto versions = in::chooseCodeVersions(common, 2024, 3);
    const auto rows = in::openDeclarationRows(company, benchMonth());
    return in::composeDeclarationFile(header, versions, in::DeclarationRowReader(*rows)).bytes;
}

void BM_DeclarationFileWriter(benchmark::State& state) {
    db::Connection company, common;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    common.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(db::CommonDatabase)));
    qint64 size = 0;
    for (auto _ : state) {
        // Nothing is carried over between iterations: versions, rows and text are produced anew
        // each time, over connections opened once.
        const QByteArray bytes = writerBytes(company, common);
        saveWhole(database().output, bytes);
        size = bytes.size();
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_DeclarationFileWriter)->Unit(benchmark::kMillisecond);

// The same file by hand: the header the writer gives (read once, outside the loop), then each row of the
// view stepped through the bare API and appended line by line.
void line(QByteArray& out, int blanks, const char* tag, const unsigned char* value, int size) {
    // The size is passed separately, so a caller can write just the start of a value. The value is
    // copied without XML escaping, which suits the generated data, as it holds no markup
    // characters.
    out.append(qsizetype(blanks), ' ').append('<').append(tag).append('>');
    out.append(reinterpret_cast<const char*>(value), size);
    out.append("</").append(tag).append(">\r\n");
}

void BM_DeclarationFileBareSqlite(benchmark::State& state) {
    db::Connection company, common;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    common.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(db::CommonDatabase)));
    // The writer's output is made once, before the timing, and serves twice: its beginning
    // supplies the header, and the whole is what the result is compared with.
    const QByteArray expected = writerBytes(company, common);
    // The search text includes the indentation, so the header ends just before the blanks of the
    // first item and the loop adds them itself.
    const QByteArray head = expected.left(expected.indexOf("        <InsArrivalItem"));
    sqlite3* h = nullptr;
    sqlite3_open_v2(database().companyFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    // The loop reads columns by their place in this list, counted from 0: 5 is Cod_NC and 16 is
    // Nat_Tranz. Inserting a column in the middle would shift the numbers after it.
    const char* sql =
        "SELECT TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, Tara_Orig, Tara_Exp, Tara_Dest, "
        "Val_Fiscala, Val_Stat, Net, Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, "
        "VAT_Tara, VAT_ID FROM Intrastat_Sursa_Generare WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? "
        "AND Luna = ? ORDER BY Pozitia";
    bool same = false;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "I", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "RO12345678", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "2024", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "3", -1, SQLITE_STATIC);
        QByteArray out = head;
        // Room for the complete file is taken at once, so the appends do not have to move the text
        // as it grows.
        out.reserve(expected.size());
        int order = 0;
        // Numbers are converted to text by SQLite itself. Either of the two calls makes the
        // conversion, so the order in which a call's arguments are evaluated does not matter.
        const auto col = [st](int c) { return sqlite3_column_text(st, c); };
        const auto len = [st](int c) { return sqlite3_column_bytes(st, c); };
        while (sqlite3_step(st) == SQLITE_ROW) {
            out.append("        <InsArrivalItem OrderNr=\"")
                .append(QByteArray::number(++order))
                .append("\">\r\n");
            line(out, 13, "Cn8Code", col(5), len(5));
            line(out, 13, "InvoiceValue", col(10), len(10));
            line(out, 13, "StatisticalValue", col(11), len(11));
            line(out, 13, "NetMass", col(12), len(12));
            // The A code is the first character of the value and the B code the whole of it: 1.1
            // gives 1 and 1.1.
            line(out, 13, "NatureOfTransactionACode", col(16), 1);
            line(out, 13, "NatureOfTransactionBCode", col(16), len(16));
            line(out, 13, "DeliveryTermsCode", col(17), len(17));
            line(out, 13, "ModeOfTransportCode", col(18), len(18));
            line(out, 13, "CountryOfOrigin", col(7), len(7));
            // An item with no unit code gets no group at all, rather than an empty one.
            if (sqlite3_column_type(st, 14) != SQLITE_NULL && len(14) > 0) {
                // The opening and closing tags have different indents here and around the item.
                // They have to stay so, because the result is compared byte by byte.
                out.append("                    <InsSupplUnitsInfo>\r\n");
                line(out, 21, "SupplUnitCode", col(14), len(14));
                line(out, 21, "QtyInSupplUnits", col(15), len(15));
                out.append("                   </InsSupplUnitsInfo>\r\n");
            }
            line(out, 13, "CountryOfConsignment", col(8), len(8));
            out.append("         </InsArrivalItem>\r\n");
        }
        sqlite3_finalize(st);
        out.append("</InsNewArrival>\r\n");
        // Binary mode keeps the \r\n endings as they are on every platform. The file is written
        // directly, without the temporary file that saveWhole uses.
        std::FILE* f = std::fopen(database().output.toUtf8().constData(), "wb");
        std::fwrite(out.constData(), 1, std::size_t(out.size()), f);
        std::fclose(f);
        // The comparison is part of the timed loop, and the flag keeps the outcome of the last
        // iteration.
        same = out == expected;
    }
    sqlite3_close(h);
    // A 1 shows that both benchmarks produced the same file, which their times need in order to be
    // comparable; a 0 is only reported and does not fail the run.
    state.counters["same_bytes"] = same ? 1 : 0;
}
BENCHMARK(BM_DeclarationFileBareSqlite)->Unit(benchmark::kMillisecond);

} // namespace
