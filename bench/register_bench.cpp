// The purchase register's re-read (Refresh_Register: the same statement again, the current row kept at
// its place) over 50,000 documents of 500,000 lines, against the same SELECT stepped through the bare
// SQLite API on the same database in the same run.
#include "bench_database.h"
#include "core/shared_state.h"
#include "documents/register_query.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/form_registry.h"
#include "purchases/frm_lista_intrari.h"
#include "purchases/purchase_forms.h"
#include "server/server.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace db = qo::platform::db;
using qo::bench::exec;
using qo::platform::forms::registry;
using qo::purchases::Frm_Lista_Intrari;

namespace {

// 50,000 documents of ten lines make 500,000 lines; spread over 500 suppliers, that is 100
// documents for each.
constexpr int Documents = 50000;
constexpr int LinesPerDocument = 10;
constexpr int Suppliers = 500;
constexpr const char* CompanyName = "Firma_Bench";

// A SQLite server folder of its own with the common database and a company database built from the
// schema scripts, the company holding the documents and their lines.
struct RegisterDatabase : qo::bench::CompanyFolder {
    RegisterDatabase() : CompanyFolder(CompanyName) { fill(); }

    // Suppliers, headers and lines are written in one transaction. The method can be const because
    // it changes the file on disk and no member.
    void fill() const {
        sqlite3* h = nullptr;
        sqlite3_open(companyFile.toUtf8().constData(), &h);
        exec(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES (?, ?)", -1, &st,
                           nullptr);
        // The codes run from F1000 to F1499; the document loop derives its supplier codes by the
        // same rule, so the two must change together.
        for (int s = 0; s < Suppliers; ++s) {
            const QByteArray code = "F" + QByteArray::number(1000 + s);
            const QByteArray name = "Furnizor european numarul " + QByteArray::number(s) + " GmbH";
            sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            step(h, st);
        }
        sqlite3_finalize(st);

        sqlite3_stmt* head = nullptr;
        // Seven values are bound for the header, the last two being the transport document and the
        // validated flag; the remaining columns are literals shared by all the documents.
        sqlite3_prepare_v2(
            h,
            "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, "
            "Document_Intern_Data, Cod_Furnizor, Tip_Operatiune, Tip_Tranzactie, Incoterms_COD, "
            "Tara_Expeditie, Moneda, Curs_Schimb, Doc_Transport, Val_1, Validat) "
            "VALUES (?, ?, ?, ?, ?, 'IMP', '11', 'CIF', 'DE', 'EUR', 4.9751, ?, 12.5, ?)",
            -1, &head, nullptr);
        sqlite3_stmt* line = nullptr;
        // Eleven values are bound for a line; Denumire is the literal 'Articol'.
        sqlite3_prepare_v2(
            h,
            "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, Cantitate, Valoare_Valuta, "
            "Net, Valoare_Lei, Valoare_Stat) VALUES (?, ?, ?, ?, ?, ?, 'Articol', ?, ?, ?, ?, ?)",
            -1, &line, nullptr);
        for (int d = 0; d < Documents; ++d) {
            const QByteArray number = "FCT" + QByteArray::number(100000 + d);
            // Integer division puts thirty documents on a day: d = 0 to 29 fall on 2020-01-01, d =
            // 30 on 2020-01-02, and the last one, d = 49999, on 2024-07-24.
            const QDate date = QDate(2020, 1, 1).addDays(d / 30);
            // ISO text sorts in date order, which matters because the dates are stored here as
            // text.
            const QByteArray day = date.toString(Qt::ISODate).toUtf8();
            const QByteArray reception = date.addDays(2).toString(Qt::ISODate).toUtf8();
            const QByteArray intern = "R" + QByteArray::number(d);
            // The remainder keeps the code within the suppliers inserted above: d = 1234 gives
            // 1000 + 234, so F1234.
            const QByteArray supplier = "F" + QByteArray::number(1000 + d % Suppliers);
            const QByteArray transport = "CMR " + QByteArray::number(d * 7);
            sqlite3_bind_text(head, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(head, 2, day.constData(), int(day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(head, 3, intern.constData(), int(intern.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(head, 4, reception.constData(), int(reception.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(head, 5, supplier.constData(), int(supplier.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(head, 6, transport.constData(), int(transport.size()), SQLITE_TRANSIENT);
            // Every third document is marked validated, starting with d = 0.
            sqlite3_bind_int(head, 7, d % 3 == 0 ? 1 : 0);
            step(h, head);
            for (int p = 1; p <= LinesPerDocument; ++p) {
                // Steps of 13 keep the ten articles of a document distinct: d = 0 gives ART13,
                // ART26 and so on up to ART130.
                const QByteArray article = "ART" + QByteArray::number(p * 13 + d % 97);
                // Number, date, reception date and supplier are the same four values bound for the
                // header; they tie a line to its document, so a change to one side has to be made
                // on the other.
                sqlite3_bind_text(line, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 2, day.constData(), int(day.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 3, reception.constData(), int(reception.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 4, supplier.constData(), int(supplier.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 5, p);
                sqlite3_bind_text(line, 6, article.constData(), int(article.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(line, 7, p);
                // The amounts grow with the position, and positions 1 to 10 add up to 55, so a
                // document's lines total 55 * 100.25 = 5513.75 in currency.
                sqlite3_bind_double(line, 8, 100.25 * p);
                sqlite3_bind_double(line, 9, 3.5 * p);
                sqlite3_bind_double(line, 10, 498.77 * p);
                sqlite3_bind_double(line, 11, 512.01 * p);
                step(h, line);
            }
        }
        // Both statements are finalized before the close, since sqlite3_close fails while a
        // statement of the handle is still open.
        sqlite3_finalize(head);
        sqlite3_finalize(line);
        exec(h, "COMMIT");
        // Gathers the planner's statistics from the finished tables, so the bare statement and the
        // register's refresh are planned with the same knowledge of their sizes.
        exec(h, "ANALYZE");
        sqlite3_close(h);
    }

    // Runs one insert and readies the statement for the next; the reset keeps the old bindings,
    // which the caller overwrites. A failure ends the program, because timings over a half-filled
    // database would mean nothing. A statement that failed to prepare is null and ends here too,
    // as stepping it does not give SQLITE_DONE.
    static void step(sqlite3* h, sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
            std::abort();
        }
        sqlite3_reset(st);
    }
};

RegisterDatabase& database() {
    static RegisterDatabase data;
    return data;
}

QByteArray registerSelect() {
    // The empty argument adds no conditions, and only the SQL text is kept from the result, so the
    // bare run has no values to bind.
    const auto statement = qo::documents::registerStatement(qo::purchases::registerSelect(), {},
                                                            qo::purchases::registerDefaultOrder());
    return statement.sql.toUtf8();
}

void BM_RegisterSelectBareSqlite(benchmark::State& state) {
    const QByteArray sql = registerSelect();
    qo::bench::runBareSelect(state, database().companyFile, sql);
}
BENCHMARK(BM_RegisterSelectBareSqlite)->Unit(benchmark::kMillisecond);

void BM_RegisterRefresh(benchmark::State& state) {
    // Builds the files, if no earlier benchmark has, before a connection is opened on them.
    database();
    qo::core::SharedState& s = qo::core::shared();
    s.Company_Connection = std::make_shared<db::Connection>();
    s.Company_Connection->open(
        db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    qo::purchases::registerPurchaseForms();
    auto* form = registry().load<Frm_Lista_Intrari>(QLatin1String(Frm_Lista_Intrari::Name));
    // Loading the form is expected to have opened the rows already; a count other than 50,000
    // would make the timing incomparable with the bare select.
    if (!form || !form->registerRows() || form->registerRows()->recordCount() != Documents) {
        state.SkipWithError("the register did not open its rows");
        return;
    }
    const auto& rows = form->registerRows();
    // Row 25,000 is made current so that the refresh has a place to find again well inside the
    // rows.
    rows->setAbsolutePosition(Documents / 2);
    const QVariant number = rows->value(0);
    for (auto _ : state) {
        form->Refresh_Register();
        // Both tests are needed: the position alone would miss another row having moved into that
        // place, and the value alone would miss the same row at a different position.
        if (rows->absolutePosition() != Documents / 2 || rows->value(0) != number) {
            state.SkipWithError("the place was not kept");
            break;
        }
    }
    // The count is read while the form is still loaded; then the forms are discarded, and the
    // connection they worked on is released last.
    state.counters["rows"] = double(rows->recordCount());
    registry().discardAll();
    s.Company_Connection.reset();
}
BENCHMARK(BM_RegisterRefresh)->Unit(benchmark::kMillisecond);

} // namespace
