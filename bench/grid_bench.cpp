// Showing a grid over a 100,000-row query and going to its last row, against a QTableView over a
// QSqlQueryModel on the same query, in the same run. Then the purchase line view's month of 100,000
// lines grouped by two columns (sorted in memory) against the same SELECT ordered by them.
#include "bench_database.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_filter.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace db = qo::platform::db;
using qo::bench::exec;

namespace {

using qo::bench::Rows;
using qo::bench::Select;

// A program folder whose common database holds one catalogued table of document lines.
qo::bench::LinesDatabase& benchDatabase() {
    // Created at the first call and kept until the program ends, so both views read the same file
    // and filling it falls outside the timed loops.
    static qo::bench::LinesDatabase data;
    return data;
}

db::Connection openConnection() {
    // The program folder is handed over through the environment, so the variable has to be set
    // before open() runs.
    qputenv("QUORENDO_HOME", benchDatabase().dir.path().toUtf8());
    db::Connection c;
    c.open(db::ConnectionDescriptor::osAccount(QString(), QString::fromLatin1(db::CommonDatabase)));
    return c;
}

// Shows the view, goes to its last row and lets it paint.
void showAtLastRow(QTableView& view, int lastRow) {
    // Both the grid and the plain table view go through this one function, so they get the same
    // size and the same steps. With lastRow -1, for an empty result, the index is invalid and no
    // cell becomes current.
    view.resize(1000, 600);
    view.show();
    view.setCurrentIndex(view.model()->index(lastRow, 1));
    view.scrollToBottom();
    // Showing and scrolling only queue the painting. Handling the events here brings it into the
    // measured time.
    QApplication::processEvents();
}

// A pass covers the query, filling the grid, going to the last row and tearing it all down. The
// grid is declared after the recordset, so it is destroyed while its rows still exist.
void BM_GridShowAndScrollToLastRow(benchmark::State& state) {
    db::Connection conn = openConnection();
    for (auto _ : state) {
        const auto rs = conn.query(QString::fromLatin1(Select));
        qo::platform::grid::Grid grid;
        grid.setRecordset(rs);
        showAtLastRow(grid, int(rs->recordCount()) - 1);
        benchmark::DoNotOptimize(rs->absolutePosition());
    }
    // Counts rows, so the report gives a rate in rows per second that can be set against the other
    // view's.
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_GridShowAndScrollToLastRow)->Unit(benchmark::kMillisecond);

void BM_QSqlQueryModelShowAndScrollToLastRow(benchmark::State& state) {
    {
        // Qt keeps connections under a name. The line view benchmark uses a different one, so the
        // two do not replace each other.
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid_bench"));
        sql.setDatabaseName(benchDatabase().file);
        sql.open();
        for (auto _ : state) {
            QSqlQueryModel model;
            model.setQuery(QSqlQuery(QString::fromLatin1(Select), sql));
            // The SQLite driver does not report the size of a result, so the model loads its rows
            // in blocks. Until the last block is in, rowCount() is too small and the real last row
            // cannot be reached.
            while (model.canFetchMore())
                model.fetchMore();
            QTableView view;
            view.setModel(&model);
            showAtLastRow(view, model.rowCount() - 1);
            benchmark::DoNotOptimize(model.rowCount());
        }
        sql.close();
    }
    // Has to come after the inner block. Qt warns about a connection still in use if a
    // QSqlDatabase or a query on it is alive at this point.
    QSqlDatabase::removeDatabase(QStringLiteral("grid_bench"));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_QSqlQueryModelShowAndScrollToLastRow)->Unit(benchmark::kMillisecond);

// The purchase line view over a month ---------------------------------------------------------------

constexpr const char* LineViewCompany = "Firma_Grupare";
constexpr int MonthDocuments = 10000;
constexpr int LinesPerMonthDocument = 10;
// One list serves both sides: the grid groups by it and the comparison query joins it into its
// ORDER BY, so the two sort by the same columns in the same order.
const QStringList GroupedColumns{QStringLiteral("Moneda"), QStringLiteral("Tara_Origine")};

void step(sqlite3* h, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::abort();
    }
    sqlite3_reset(st);
}

void bindText(sqlite3_stmt* st, int at, const QByteArray& text) {
    sqlite3_bind_text(st, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A company whose purchase documents of September 2023 hold 100,000 lines, in five currencies and twenty
// countries of origin, spread so that the view's order is no order of those columns.
struct MonthDatabase : qo::bench::CompanyFolder {
    MonthDatabase() : CompanyFolder(LineViewCompany) {
        sqlite3* h = nullptr;
        sqlite3_open(companyFile.toUtf8().constData(), &h);
        exec(h, "BEGIN");
        exec(h, "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('F1', 'Furnizor GmbH')");
        sqlite3_stmt* head = nullptr;
        sqlite3_prepare_v2(
            h,
            "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, "
            "Document_Intern_Data, Cod_Furnizor, Tip_Operatiune, Tip_Tranzactie, Incoterms_COD, "
            "Tara_Expeditie, Moneda, Curs_Schimb, Validat) "
            "VALUES (?, ?, ?, ?, 'F1', 'IMP', '11', 'CIF', 'DE', ?, 4.9751, 0)",
            -1, &head, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(
            h,
            "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, "
            "Valoare_Lei, Tara_Origine, Net, Cod_Vamal) "
            "VALUES (?, ?, ?, 'F1', ?, ?, 'Articol de test', 'BUC', ?, ?, ?, ?, ?, '85176200')",
            -1, &line, nullptr);
        const char* const currencies[] = {"EUR", "USD", "GBP", "CHF", "HUF"};
        // Document 45 is FCT100045, dated 2023-08-25 (45 % 40 = 5 days after 20 August), received
        // on 2023-09-16 and in EUR, since 315 % 5 = 0.
        for (int d = 0; d < MonthDocuments; ++d) {
            const QByteArray number = "FCT" + QByteArray::number(100000 + d);
            const QByteArray day = QDate(2023, 8, 20).addDays(d % 40).toString(Qt::ISODate).toUtf8();
            // The reception day stays between 1 and 30 September, while the document's own date
            // starts on 20 August. The month filter works on the reception day, so it keeps all
            // 100,000 lines.
            const QByteArray reception = QDate(2023, 9, 1).addDays(d % 30).toString(Qt::ISODate).toUtf8();
            bindText(head, 1, number);
            bindText(head, 2, day);
            bindText(head, 3, "R" + QByteArray::number(d));
            bindText(head, 4, reception);
            // Multiplying by 7 makes neighbouring documents jump through the list: EUR, GBP, HUF,
            // USD, CHF and then EUR again.
            bindText(head, 5, currencies[(d * 7) % 5]);
            step(h, head);
            for (int p = 1; p <= LinesPerMonthDocument; ++p) {
                bindText(line, 1, number);
                bindText(line, 2, day);
                bindText(line, 3, reception);
                sqlite3_bind_int(line, 4, p);
                bindText(line, 5, "ART" + QByteArray::number(p * 13 + d % 97));
                sqlite3_bind_double(line, 6, p);
                sqlite3_bind_double(line, 7, 100.25 * p);
                sqlite3_bind_double(line, 8, 498.77 * p);
                // Gives the twenty codes C10 to C29, changing from line to line. The first
                // document has C21, C12 and C23 on its first three lines, so sorting has real work
                // to do.
                bindText(line, 9, "C" + QByteArray::number((d * 3 + p * 11) % 20 + 10));
                sqlite3_bind_double(line, 10, 3.5 * p);
                step(h, line);
            }
        }
        sqlite3_finalize(head);
        sqlite3_finalize(line);
        exec(h, "COMMIT");
        exec(h, "ANALYZE");
        sqlite3_close(h);
    }
};

MonthDatabase& monthDatabase() {
    static MonthDatabase data;
    return data;
}

// What the purchase picker leaves for September 2023.
db::SqlFilter septemberFilter() {
    // The condition is written a second time as plain SQL in the comparison benchmark. A change of
    // month or column has to be made in both, or the row checks fail.
    db::SqlFilter filter;
    filter.yearEquals(QStringLiteral("Document_Intern_Data"), 2023);
    filter.monthEquals(QStringLiteral("Document_Intern_Data"), 9);
    return filter;
}

// The view opened on its month as the window opens it, grouped by two columns (the grouping handler
// sorts the rows in memory), shown at its last row.
void BM_LineViewGroupedShowAndScrollToLastRow(benchmark::State& state) {
    db::Connection conn;
    conn.open(db::ConnectionDescriptor::osAccount(monthDatabase().folder, QLatin1String(LineViewCompany)));
    const db::SqlFilter filter = septemberFilter();
    for (auto _ : state) {
        // The filter's text goes straight behind the view's name, and its values travel separately
        // as parameters.
        const auto rs =
            conn.query(QStringLiteral("SELECT * FROM Intrari_Toate") + filter.sql(), filter.params());
        qo::platform::grid::Grid grid;
        grid.setRecordset(rs);
        grid.setGroupView(true);
        // The handler has to be in place before setGroupColumns is called, since that change is
        // what sets off the sort. It captures the recordset and the grid by reference, and both
        // last for the whole pass.
        grid.events().groupingChanged = [&] { rs->sort(grid.groupColumns()); };
        grid.setGroupColumns(GroupedColumns);
        showAtLastRow(grid, int(rs->recordCount()) - 1);
        // The count also guards the seed data: a reception day outside September would show up
        // here as missing lines.
        if (rs->recordCount() != MonthDocuments * LinesPerMonthDocument) {
            state.SkipWithError("the month's lines were not all read");
            break;
        }
        benchmark::DoNotOptimize(rs->absolutePosition());
    }
    state.SetItemsProcessed(state.iterations() * MonthDocuments * LinesPerMonthDocument);
}
BENCHMARK(BM_LineViewGroupedShowAndScrollToLastRow)->Unit(benchmark::kMillisecond);

// The counterpart lets SQLite do the sorting and shows the result in a plain table view. The
// comparison is thus between sorting rows already in memory and an ORDER BY within the query.
void BM_LineViewOrderedQSqlQueryModelShowAndScrollToLastRow(benchmark::State& state) {
    {
        QSqlDatabase sql =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("line_view_bench"));
        sql.setDatabaseName(monthDatabase().companyFile);
        sql.open();
        // strftime returns text such as '09', and the cast turns it into the number 9 before the
        // comparison.
        const QString select =
            QStringLiteral(
                "SELECT * FROM Intrari_Toate WHERE CAST(strftime('%Y', Document_Intern_Data) AS INTEGER) "
                "= 2023 AND CAST(strftime('%m', Document_Intern_Data) AS INTEGER) = 9 ORDER BY ") +
            GroupedColumns.join(QStringLiteral(", "));
        for (auto _ : state) {
            QSqlQueryModel model;
            model.setQuery(QSqlQuery(select, sql));
            while (model.canFetchMore())
                model.fetchMore();
            QTableView view;
            view.setModel(&model);
            showAtLastRow(view, model.rowCount() - 1);
            // Valid as a check only after the fetch loop above, when rowCount() covers the whole
            // result.
            if (model.rowCount() != MonthDocuments * LinesPerMonthDocument) {
                state.SkipWithError("the month's lines were not all read");
                break;
            }
            benchmark::DoNotOptimize(model.rowCount());
        }
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("line_view_bench"));
    state.SetItemsProcessed(state.iterations() * MonthDocuments * LinesPerMonthDocument);
}
BENCHMARK(BM_LineViewOrderedQSqlQueryModelShowAndScrollToLastRow)->Unit(benchmark::kMillisecond);

} // namespace
