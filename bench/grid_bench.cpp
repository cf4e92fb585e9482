// Showing a grid over a 100,000-row query and going to its last row, against a QTableView over a
// QSqlQueryModel on the same query, in the same run.
#include "bench_database.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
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

namespace db = qo::platform::db;

namespace {

using qo::bench::Rows;
using qo::bench::Select;

// A program folder whose common database holds one catalogued table of document lines.
qo::bench::LinesDatabase& benchDatabase() {
    static qo::bench::LinesDatabase data;
    return data;
}

db::Connection openConnection() {
    qputenv("QUORENDO_HOME", benchDatabase().dir.path().toUtf8());
    db::Connection c;
    c.open(db::ConnectionDescriptor::osAccount(QString(), QString::fromLatin1(db::CommonDatabase)));
    return c;
}

// Shows the view, goes to its last row and lets it paint.
void showAtLastRow(QTableView& view, int lastRow) {
    view.resize(1000, 600);
    view.show();
    view.setCurrentIndex(view.model()->index(lastRow, 1));
    view.scrollToBottom();
    QApplication::processEvents();
}

void BM_GridShowAndScrollToLastRow(benchmark::State& state) {
    db::Connection conn = openConnection();
    for (auto _ : state) {
        const auto rs = conn.query(QString::fromLatin1(Select));
        qo::platform::grid::Grid grid;
        grid.setRecordset(rs);
        showAtLastRow(grid, int(rs->recordCount()) - 1);
        benchmark::DoNotOptimize(rs->absolutePosition());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_GridShowAndScrollToLastRow)->Unit(benchmark::kMillisecond);

void BM_QSqlQueryModelShowAndScrollToLastRow(benchmark::State& state) {
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid_bench"));
        sql.setDatabaseName(benchDatabase().file);
        sql.open();
        for (auto _ : state) {
            QSqlQueryModel model;
            model.setQuery(QSqlQuery(QString::fromLatin1(Select), sql));
            while (model.canFetchMore())
                model.fetchMore();
            QTableView view;
            view.setModel(&model);
            showAtLastRow(view, model.rowCount() - 1);
            benchmark::DoNotOptimize(model.rowCount());
        }
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grid_bench"));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_QSqlQueryModelShowAndScrollToLastRow)->Unit(benchmark::kMillisecond);

} // namespace
