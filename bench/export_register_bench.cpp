// The export invoice register over 50,000 invoices of 10 lines each: the window opening Lista_FactEXP
// (the invoices with their sums over the lines) and then filtering "Doc Numar" on a contained text,
// against the same view query stepped through the bare SQLite API plus a plain substring loop over the
// fetched numbers, on the same database in the same run.
#include "bench_database.h"
#include "core/shared_state.h"
#include "documents/register_query.h"
#include "exports/export_forms.h"
#include "exports/frm_lista_fact_exp.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/form_registry.h"
#include "server/server.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace db = qo::platform::db;
using qo::bench::exec;
using qo::exports::Frm_Lista_Fact_EXP;
using qo::platform::forms::registry;

namespace {

constexpr int Invoices = 50000;
constexpr int LinesPerInvoice = 10;
constexpr int Partners = 500;
constexpr const char* CompanyName = "Firma_Bench_Exp";
// The seeded numbers run from EXP100000 to EXP149999, and 12,176 of them contain "12", such as
// EXP112000 or EXP100012. Both benchmarks report their count as "matches", so the two figures can
// be compared.
constexpr const char* Contained = "12";

// Runs a statement that returns no rows and makes it ready for the next bindings. Any other result
// ends the program with SQLite's message, so no benchmark runs on a half-filled database.
void step(sqlite3* h, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::abort();
    }
    sqlite3_reset(st);
}

// Callers pass temporaries such as "C" + QByteArray::number(...), which are gone once the call
// returns. SQLITE_TRANSIENT has SQLite copy the bytes, so the later step does not read freed
// memory.
void bindText(sqlite3_stmt* st, int index, const QByteArray& text) {
    sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A SQLite server folder of its own: the common database and a company database built from the schema
// scripts, holding the partners, the invoices and their lines.
struct ExportRegisterDatabase : qo::bench::CompanyFolder {
    ExportRegisterDatabase() : CompanyFolder(CompanyName) { fill(); }

    // Writes partners, invoices and lines in one transaction, with the line statement stepped ten
    // times for each step of the invoice statement. That makes 500,000 lines, too many to commit
    // one by one.
    void fill() const {
        sqlite3* h = qo::bench::openSilenced(companyFile);
        exec(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES (?, ?)", -1, &st,
                           nullptr);
        // Codes run from C1000 to C1499. The invoices below build theirs with the same 1000 offset
        // and the remainder by Partners, so each invoice names a partner that exists and each
        // partner gets 100 invoices.
        for (int p = 0; p < Partners; ++p) {
            bindText(st, 1, "C" + QByteArray::number(1000 + p));
            bindText(st, 2, "Client european numarul " + QByteArray::number(p) + " GmbH");
            step(h, st);
        }
        sqlite3_finalize(st);

        sqlite3_stmt* head = nullptr;
        sqlite3_prepare_v2(
            h,
            "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, Tip_Operatiune, "
            "Tip_Tranzactie, Moneda, Curs_Schimb, Mod_Calcul, SeIncaseaza, Scutit_TVA, Cod_Cumparator, "
            "VAT_No_Cumparator, Cod_Destinatar, VAT_No_Destinatar, Cond_Livrare, Numar_Doc_Transport, "
            "AutoNumar, Inchisa, Anulata, Adauga_valoare_1) "
            "VALUES (?, ?, ?, 'UE', '11', 'EUR', 4.9771, '1', 1, 1, ?, 'DE111', ?, 'DE111', 'DAP', ?, "
            "'B 123 ABC', ?, 0, 12.5)",
            -1, &head, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                           "Cod_MA_PF, Cantitate, Valoare, Valoare_2, Valoare_Lei, Valoare_Stat, Net) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &line, nullptr);
        for (int d = 0; d < Invoices; ++d) {
            // Invoice d = 1234 becomes EXP101234, dated 41 days after 1 January 2020, which is
            // 2020-02-11, with delivery on 2020-02-12, partner C1234 and transport document CMR
            // 8638.
            const QByteArray number = "EXP" + QByteArray::number(100000 + d);
            // The integer division puts 30 invoices on a day, so the dates run from 2020-01-01 to
            // 2024-07-24.
            const QDate date = QDate(2020, 1, 1).addDays(d / 30);
            const QByteArray day = date.toString(Qt::ISODate).toUtf8();
            const QByteArray delivery = date.addDays(1).toString(Qt::ISODate).toUtf8();
            const QByteArray partner = "C" + QByteArray::number(1000 + d % Partners);
            bindText(head, 1, number);
            bindText(head, 2, day);
            bindText(head, 3, delivery);
            bindText(head, 4, partner);
            bindText(head, 5, partner);
            bindText(head, 6, "CMR " + QByteArray::number(d * 7));
            // Every fourth invoice gets Inchisa = 1, which is 12,500 of the 50,000.
            sqlite3_bind_int(head, 7, d % 4 == 0 ? 1 : 0);
            step(h, head);
            // Amounts are multiples of the position, and the positions of an invoice add up to 55.
            // The sums are therefore the same for each invoice: Cantitate 55, Valoare 55 * 100.25
            // = 5513.75 and Net 192.5.
            for (int p = 1; p <= LinesPerInvoice; ++p) {
                bindText(line, 1, number);
                bindText(line, 2, day);
                sqlite3_bind_int(line, 3, p);
                bindText(line, 4, "ART" + QByteArray::number(p * 13 + d % 97));
                sqlite3_bind_double(line, 5, p);
                sqlite3_bind_double(line, 6, 100.25 * p);
                sqlite3_bind_double(line, 7, 7.5 * p);
                sqlite3_bind_double(line, 8, 498.77 * p);
                sqlite3_bind_double(line, 9, 512.01 * p);
                sqlite3_bind_double(line, 10, 3.5 * p);
                step(h, line);
            }
        }
        sqlite3_finalize(head);
        sqlite3_finalize(line);
        exec(h, "COMMIT");
        // Gathers table statistics once the rows are in, so the query planner works from the real
        // sizes in both benchmarks.
        exec(h, "ANALYZE");
        sqlite3_close(h);
    }
};

ExportRegisterDatabase& database() {
    static ExportRegisterDatabase data;
    return data;
}

// The register's own statement: Register_Sql, no period, " ORDER BY " and Register_Order.
QByteArray registerSelect() {
    // Built by the same functions that supply the register's select and order, so a change to them
    // reaches the bare benchmark too. The text is turned into UTF-8 because sqlite3_prepare_v2
    // expects it.
    return qo::documents::registerStatement(qo::exports::exportRegisterSelect(), {},
                                            qo::exports::exportRegisterOrder())
        .sql.toUtf8();
}

// The statement is prepared inside the loop, because opening the window runs its query anew as
// well. A pass therefore covers preparing, reading the whole result and the substring search.
void BM_ExportRegisterBareSqlite(benchmark::State& state) {
    const QByteArray sql = registerSelect();
    sqlite3* h = nullptr;
    // The call to database() creates the file before it is opened; a read-only open would not
    // create it.
    sqlite3_open_v2(database().companyFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    qint64 rows = 0;
    qint64 matches = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            break;
        }
        // Every row read as the register holds it; the numbers kept for the filter.
        std::vector<QByteArray> numbers;
        // Space for the expected rows is taken at once, so growing the vector does not add to the
        // measured time.
        numbers.reserve(Invoices);
        const int columns = sqlite3_column_count(st);
        qint64 sum = 0;
        // Reset in each pass, as matches is further down, so the counters give the figures of one
        // pass and not a sum over the iterations.
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Asks for the stored type first and reads the value in that type, so SQLite
                // converts nothing. Text counts with its length in bytes, and NULL falls to the
                // default and adds nothing.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    sum += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    sum += qint64(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    sum += sqlite3_column_bytes(st, c);
                    break;
                default:
                    break;
                }
            }
            // The pointer SQLite returns is valid only until the next step, so the number is
            // copied. The first column has to stay the one the window's filter searches.
            numbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                 sqlite3_column_bytes(st, 0));
            ++rows;
        }
        sqlite3_finalize(st);
        matches = 0;
        for (const QByteArray& n : numbers)
            if (std::strstr(n.constData(), Contained))
                ++matches;
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(h);
    state.counters["rows"] = double(rows);
    state.counters["matches"] = double(matches);
}
BENCHMARK(BM_ExportRegisterBareSqlite)->Unit(benchmark::kMillisecond);

// Measures the window as a user meets it: load the form, let it read its rows, choose the field,
// type the text and filter. Only the connection and the registration of the forms are left outside
// the loop.
void BM_ExportRegisterOpenAndFilter(benchmark::State& state) {
    database();
    qo::core::SharedState& s = qo::core::shared();
    // The form is loaded by name alone and is handed no connection, so the shared one has to be
    // open before the load.
    s.Company_Connection = std::make_shared<db::Connection>();
    s.Company_Connection->open(
        db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    qo::exports::registerExportForms();
    qint64 matches = 0;
    for (auto _ : state) {
        auto* form = registry().load<Frm_Lista_Fact_EXP>(QLatin1String(Frm_Lista_Fact_EXP::Name));
        // Compared before the filter is applied, when the register must still hold all 50,000
        // invoices.
        if (!form || !form->registerRows() || form->registerRows()->recordCount() != Invoices) {
            state.SkipWithError("the register did not open its rows");
            break;
        }
        // The field and the text have to be in the controls before filter() is called. Index 0 has
        // to remain the document number for the matches to agree with the bare loop.
        form->control<QComboBox>(QStringLiteral("Combo_Field"))->setCurrentIndex(0);
        form->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->setText(QLatin1String(Contained));
        form->filter();
        matches = form->registerRows()->recordCount();
        // Discarding the forms is not timed. It makes the next pass load the register anew instead
        // of finding the filtered one.
        state.PauseTiming();
        registry().discardAll();
        state.ResumeTiming();
    }
    state.counters["matches"] = double(matches);
    // Releases the shared connection, so code that runs later in the process does not find this
    // benchmark's database in the shared state.
    s.Company_Connection.reset();
}
BENCHMARK(BM_ExportRegisterOpenAndFilter)->Unit(benchmark::kMillisecond);

} // namespace
