// Storing one changed line of an export invoice of 20,000 lines through the lines grid (the quantity
// typed, the line's rules, the write, the invoice totals, the footers), against a bare prepared UPDATE of
// that line plus a SUM over the invoice's lines through the SQLite API, in the same run.
#include "bench_database.h"
#include "documents/document_totals.h"
#include "exports/export_document.h"
#include "exports/export_lines_format.h"
#include "exports/export_lines_grid.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/grid/grid.h"
#include "server/export_procedures.h"
#include "server/server.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace db = qo::platform::db;
namespace col = qo::exports::line_column;
using qo::bench::check;
using qo::bench::exec;

namespace {

constexpr int Lines = 20000;
// Pozitia counts from 1 and the grid's rows from 0, so position 10000 is row 9999 for the grid
// benchmark.
constexpr int ChangedLine = Lines / 2; // 1-based position of the line changed
constexpr const char* CompanyName = "Firma_Bench_Linie";
// Number and Day repeat the literals inside the two INSERT texts below, and the grid benchmark
// spells the same day as QDate(2024, 2, 10). They have to change together: with another key the
// bare UPDATE matches no line and the grid does not get the 20,000 lines it checks for.
constexpr const char* Number = "EXP0001";
constexpr const char* Day = "2024-02-10";

// A server folder of its own with one invoice (mode "1") of 20,000 complete lines.
struct LineDatabase : qo::bench::CompanyFolder {
    LineDatabase() : CompanyFolder(CompanyName) {
        sqlite3* h = qo::bench::openSilenced(companyFile);
        // One transaction holds the header and its lines. Without it SQLite would commit after
        // each of the 20,000 inserts.
        exec(h, "BEGIN");
        exec(h, "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Moneda, Curs_Schimb, "
                "Mod_Calcul, Proc_TVA) VALUES ('EXP0001', '2024-02-10', 'EUR', 4.9751, '1', 19)");
        sqlite3_stmt* st = nullptr;
        check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                               "Cod_MA_PF, Denumire, UM, Cantitate, Pret_Unitar, Valoare, Tara_Origine, "
                               "Cod_Vamal, HS_UM_Supl, Net, Net_Unitar, Valoare_2, Unitar_Valoare_2, "
                               "Mod_Calcul_Valoare, Valoare_1, PretUnitar_Valuta_Cost) VALUES ('EXP0001', "
                               "'2024-02-10', ?, ?, 'Articol', 'BUC', ?, ?, ?, 'RO', '85176200', 0, ?, 0.4, "
                               "0, 0, '1', ?, 0)",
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
            sqlite3_bind_double(st, 6, quantity * 0.4);
            sqlite3_bind_double(st, 7, quantity * price);
            check(h, sqlite3_step(st), SQLITE_DONE);
            // A stepped statement takes no new bindings until it is reset, so the next line
            // depends on this.
            sqlite3_reset(st);
        }
        // The statement goes before the handle, because sqlite3_close refuses to close a
        // connection that still has statements.
        sqlite3_finalize(st);
        exec(h, "COMMIT");
        exec(h, "ANALYZE");
        sqlite3_close(h);
    }
};

// The folder is filled on the first call and then shared by both benchmarks, however often the
// framework calls them again to settle the iteration count. Whatever one run stores in the changed
// line is what the next one finds.
LineDatabase& database() {
    static LineDatabase data;
    return data;
}

// The invoice editor as the lines grid sees it: its footers from the invoice's totals.
class BenchLinesEditor : public qo::exports::ExportLinesContext {
public:
    // Both pointers are borrowed and have to be set before afterLinesChange or mainRecordset runs,
    // as these follow them without a check. The benchmark declares the editor after the document
    // and the grid, so it is destroyed before them.
    db::HeaderLines* document = nullptr;
    qo::platform::grid::Grid* grid = nullptr;
    QLabel label;

    QString deliveryDateText() const override { return QStringLiteral("10.02.2024"); }
    // Agrees with the '1' stored in the header's Mod_Calcul and in the lines' Mod_Calcul_Valoare.
    QString calculationMode() const override { return QStringLiteral("1"); }
    int documentMode() const override { return 1; }
    // Reports success without writing anything, so saving the header adds nothing to the measured
    // time.
    bool saveHeader() override { return true; }
    // Takes the four totals from the header recordset, the document's parent, and puts them into
    // the column footers as text. It adds up no lines itself, so the footers are only as fresh as
    // the header's totals at the moment of the call.
    void afterLinesChange() override {
        const auto& header = document->parent();
        auto footer = [&](int c, const QString& text) {
            grid->changeColumn(c, [&](qo::platform::grid::GridColumn& gc) { gc.footerText = text; });
        };
        footer(col::Cantitate,
               qo::documents::Footer_Number_Text(header->value(QLatin1String(qo::exports::Total_Cantitate))));
        // This formatter may return no text at all, and the footer is then left blank.
        footer(col::Valoare,
               qo::exports::Export_Value_Footer(header->value(QLatin1String(qo::exports::Total_Valuta)),
                                                {QString(), QString(), QString(), QString()})
                   .value_or(QString()));
        footer(col::Net,
               qo::documents::Footer_Number_Text(header->value(QLatin1String(qo::exports::Total_Net))));
        footer(col::Valoare_2,
               qo::documents::Footer_Number_Text(header->value(QLatin1String(qo::exports::Total_Valoare_2))));
    }
    // The interface wants a mutable label from a const method. Casting the const away is valid
    // because the editor object itself is not const.
    QLabel* messageLabel() const override { return const_cast<QLabel*>(&label); }
    std::shared_ptr<db::Recordset> mainRecordset() const override { return document->parent(); }
    qo::platform::forms::Form* ownerForm() const override { return nullptr; }
};

// Both statements are prepared once, outside the timed loop, so a pass costs binding, stepping and
// resetting. There is no BEGIN, so each UPDATE commits by itself when its step finishes, and the
// SUM then reads the stored line.
void BM_ExportLineStoreBareSqlite(benchmark::State& state) {
    sqlite3* h = qo::bench::openSilenced(database().companyFile);
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* sum = nullptr;
    check(h,
          sqlite3_prepare_v2(h,
                             "UPDATE Factura_Export_Continut SET Cantitate = ?, Valoare = ?, Net = ?, "
                             "Valoare_1 = ? WHERE Document_Numar = ? AND Document_Data = ? AND Pozitia = ?",
                             -1, &write, nullptr),
          SQLITE_OK);
    check(h,
          sqlite3_prepare_v2(h,
                             "SELECT SUM(Cantitate), SUM(Valoare), SUM(Net), SUM(Valoare_2) FROM "
                             "Factura_Export_Continut WHERE Document_Numar = ? AND Document_Data = ?",
                             -1, &sum, nullptr),
          SQLITE_OK);
    int quantity = 3;
    double total = 0;
    for (auto _ : state) {
        // Alternates 5, 3, 5 and so on, so that a pass does not write the quantity the previous
        // pass left.
        quantity = quantity == 3 ? 5 : 3;
        sqlite3_bind_double(write, 1, quantity);
        sqlite3_bind_double(write, 2, quantity * 2.5);
        sqlite3_bind_double(write, 3, quantity * 0.4);
        sqlite3_bind_double(write, 4, quantity * 2.5);
        sqlite3_bind_text(write, 5, Number, -1, SQLITE_STATIC);
        sqlite3_bind_text(write, 6, Day, -1, SQLITE_STATIC);
        sqlite3_bind_int(write, 7, ChangedLine);
        check(h, sqlite3_step(write), SQLITE_DONE);
        // An UPDATE whose WHERE finds nothing also ends with SQLITE_DONE, so only the change count
        // shows that the line was hit.
        if (sqlite3_changes(h) != 1) {
            state.SkipWithError("the line was not changed");
            break;
        }
        sqlite3_reset(write);
        sqlite3_bind_text(sum, 1, Number, -1, SQLITE_STATIC);
        sqlite3_bind_text(sum, 2, Day, -1, SQLITE_STATIC);
        check(h, sqlite3_step(sum), SQLITE_ROW);
        for (int c = 0; c < 4; ++c)
            total += sqlite3_column_double(sum, c);
        // The SUM stopped on its single row. The reset ends that read and lets the key be bound
        // again in the next pass.
        sqlite3_reset(sum);
    }
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(write);
    sqlite3_finalize(sum);
    sqlite3_close(h);
    state.counters["lines"] = double(Lines);
}
BENCHMARK(BM_ExportLineStoreBareSqlite)->Unit(benchmark::kMicrosecond);

// The connection, document, grid and editor are set up once. The loop then measures only one edit
// of one cell: the value, the column's rules and the commit of the row.
void BM_ExportLineStoreGrid(benchmark::State& state) {
    database();
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    // The flag is set before the document is opened, so it holds for all the stores of the loop.
    company.setFlag(QLatin1String(qo::server::SuppressLineTriggerFlag), true);
    auto document = qo::exports::Open_Export_Document(
        company, qo::exports::Export_Key_Filter(QLatin1String(Number), QDate(2024, 2, 10)), false);
    qo::platform::grid::Grid grid;
    grid.resize(1200, 600);
    // The document's child recordset holds the lines and its parent the header. The grid shows the
    // child, while the editor reads its footers from the parent.
    grid.setRecordset(document->child());
    qo::exports::Format_Lines_Grid(grid, 1);
    BenchLinesEditor editor;
    editor.document = document.get();
    editor.grid = &grid;
    qo::exports::ExportLinesGrid lines(grid, editor);
    // Checked before timing starts: a partly loaded invoice or a cell that cannot be entered would
    // make the loop measure something else.
    if (document->child()->recordCount() != Lines || !grid.setCurrentCell(ChangedLine - 1, col::Cantitate)) {
        state.SkipWithError("the invoice's lines were not shown");
        return;
    }
    int quantity = 3;
    for (auto _ : state) {
        quantity = quantity == 3 ? 5 : 3;
        // The order matters: the rules of the column work on the value already in the cell, and
        // commitRow stores the row with what the rules changed.
        grid.setCellValue(col::Cantitate, quantity);
        lines.AfterColUpdate(col::Cantitate);
        if (!grid.commitRow()) {
            state.SkipWithError("the line was not stored");
            break;
        }
    }
    // What the grid wrote is in the table, and the footer follows it.
    auto stored = company.query(QStringLiteral("SELECT Cantitate, (SELECT SUM(Cantitate) FROM "
                                               "Factura_Export_Continut) FROM Factura_Export_Continut WHERE "
                                               "Pozitia = ?"),
                                {ChangedLine});
    // After the loop quantity still holds the value stored last. The inner SUM needs no WHERE
    // because the table holds a single invoice. The footer is compared as text, with the stored
    // total put through the same formatter the editor uses.
    if (stored->value(0).toInt() != quantity ||
        grid.footerText(col::Cantitate) != qo::documents::Footer_Number_Text(stored->value(1)))
        state.SkipWithError("the line or its total was not stored");
    state.counters["lines"] = double(Lines);
}
BENCHMARK(BM_ExportLineStoreGrid)->Unit(benchmark::kMicrosecond);

} // namespace
