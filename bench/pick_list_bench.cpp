// The pick list over one tariff year's customs codes (10,000 rows), positioned on a code near the end,
// against the bare list query on the same database in the same run: opened (the query, the grid bound,
// the list positioned) against the query alone; shown on the screen against the query's rows shown by a
// plain QTableView over a QSqlQueryModel at the same row. Also one character typed into the open list.
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"

#include <QApplication>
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
using qo::platform::forms::registry;
using qo::reference::Frm_CautareTabele;

namespace {

constexpr int Codes = 10000;
constexpr int NearTheEnd = Codes - 10;
const char* const ListSql = "SELECT HS8_COD, DESCRIERE, UM_SUPL FROM Coduri ORDER BY HS8_COD";

QByteArray codeOf(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", 1012100 + i * 9731);
    return QByteArray(text);
}

void exec(sqlite3* h, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message);
        sqlite3_free(message);
        std::abort();
    }
}

// A program folder whose common database holds one catalogued table of 10,000 customs codes.
struct CodesDatabase {
    QTemporaryDir dir;
    QString file;
    CodesDatabase() {
        QDir(dir.path()).mkpath(QStringLiteral("Database"));
        file = dir.path() + QStringLiteral("/Database/Rizor_Udirorore.db");
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        exec(h, "CREATE TABLE Coduri (HS8_COD VARCHAR(8) NOT NULL PRIMARY KEY, DESCRIERE VARCHAR(1000), "
                "UM_SUPL VARCHAR(15))");
        exec(h,
             "CREATE TABLE qo_columns (object_name VARCHAR(128) NOT NULL, column_name VARCHAR(128) NOT NULL, "
             "ordinal INTEGER NOT NULL, ado_type INTEGER NOT NULL, defined_size INTEGER, precision INTEGER, "
             "scale INTEGER, base_table VARCHAR(128), base_column VARCHAR(128), is_key SMALLINT DEFAULT 0, "
             "PRIMARY KEY (object_name, column_name))");
        exec(h, "INSERT INTO qo_columns VALUES ('Coduri','HS8_COD',1,200,8,0,0,'Coduri','HS8_COD',1),"
                "('Coduri','DESCRIERE',2,200,1000,0,0,'Coduri','DESCRIERE',0),"
                "('Coduri','UM_SUPL',3,200,15,0,0,'Coduri','UM_SUPL',0)");
        exec(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Coduri VALUES (?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < Codes; ++i) {
            const QByteArray code = codeOf(i);
            const QByteArray text =
                "- - Alte produse din pozitia tarifara " + code + ", altele decat cele de mai sus";
            sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            if (i % 4 == 0)
                sqlite3_bind_text(st, 3, "kg/net eda", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(st, 3);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec(h, "COMMIT");
        sqlite3_close(h);
    }
};

CodesDatabase& codesDatabase() {
    static CodesDatabase data;
    return data;
}

std::shared_ptr<db::Connection> openCodes() {
    qputenv("QUORENDO_HOME", codesDatabase().dir.path().toUtf8());
    auto c = std::make_shared<db::Connection>();
    c->open(db::ConnectionDescriptor::osAccount(QString(), QString::fromLatin1(db::CommonDatabase)));
    return c;
}

// The look-up request of a customs-code cell whose typed code is near the end of the list.
void prepareRequest(const std::shared_ptr<db::Connection>& connection) {
    static bool registered = false;
    if (!registered) {
        qo::reference::registerReferenceForms();
        registered = true;
    }
    auto& s = qo::core::shared();
    s.Common_Connection = connection;
    s.Lookup_Sql = QString::fromLatin1(ListSql);
    s.Lookup_Params.clear();
    s.Lookup_On_Company_Db = false;
    s.Lookup_Start_Text = QString::fromLatin1(codeOf(NearTheEnd));
    s.Lookup_Pair_Count = 0; // nothing to write back
}

void BM_BareListQuery(benchmark::State& state) {
    const auto connection = openCodes();
    for (auto _ : state) {
        const auto rs = connection->query(QString::fromLatin1(ListSql));
        benchmark::DoNotOptimize(rs->recordCount());
    }
    state.SetItemsProcessed(state.iterations() * Codes);
}
BENCHMARK(BM_BareListQuery)->Unit(benchmark::kMillisecond);

Frm_CautareTabele* loadList() {
    return registry().load<Frm_CautareTabele>(QLatin1String(Frm_CautareTabele::Name));
}

void unloadList(Frm_CautareTabele* list) {
    registry().unload(list);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool positioned(Frm_CautareTabele* list) {
    return list->listRecordset()->value(0).toByteArray() == codeOf(NearTheEnd);
}

// Loading: the statement runs, the grid is bound and the list positioned; the window is not painted.
void BM_PickListOpenOnCodeNearTheEnd(benchmark::State& state) {
    const auto connection = openCodes();
    prepareRequest(connection);
    for (auto _ : state) {
        auto* list = loadList();
        if (!positioned(list))
            state.SkipWithError("not positioned on the typed code");
        state.PauseTiming();
        unloadList(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Codes);
}
BENCHMARK(BM_PickListOpenOnCodeNearTheEnd)->Unit(benchmark::kMillisecond);

// The rows of the bare query in a plain table window, on the same row.
void BM_BareListQueryShown(benchmark::State& state) {
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pick_bench"));
        sql.setDatabaseName(codesDatabase().file);
        sql.open();
        for (auto _ : state) {
            QSqlQueryModel model;
            model.setQuery(QSqlQuery(QString::fromLatin1(ListSql), sql));
            while (model.canFetchMore())
                model.fetchMore();
            QTableView view;
            view.setModel(&model);
            view.resize(661, 481);
            view.show();
            view.setCurrentIndex(model.index(NearTheEnd, 0));
            view.scrollTo(view.currentIndex());
            QApplication::processEvents();
            benchmark::DoNotOptimize(model.rowCount());
        }
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pick_bench"));
    state.SetItemsProcessed(state.iterations() * Codes);
}
BENCHMARK(BM_BareListQueryShown)->Unit(benchmark::kMillisecond);

// Loaded, shown and painted, as the user sees it open.
void BM_PickListShownOnCodeNearTheEnd(benchmark::State& state) {
    const auto connection = openCodes();
    prepareRequest(connection);
    for (auto _ : state) {
        auto* list = loadList();
        registry().show(list);
        QApplication::processEvents();
        if (!positioned(list))
            state.SkipWithError("not positioned on the typed code");
        unloadList(list);
    }
    state.SetItemsProcessed(state.iterations() * Codes);
}
BENCHMARK(BM_PickListShownOnCodeNearTheEnd)->Unit(benchmark::kMillisecond);

// One character typed into the open list, moving from its first row to a code near the end.
void BM_PickListTypingToCodeNearTheEnd(benchmark::State& state) {
    const auto connection = openCodes();
    prepareRequest(connection);
    qo::core::shared().Lookup_Start_Text.clear();
    auto* list = loadList();
    registry().show(list);
    QApplication::processEvents();
    auto* grid = list->control<qo::platform::grid::Grid>(QStringLiteral("GridCautare"));
    const QByteArray code = codeOf(NearTheEnd);
    const QString typedBefore = QString::fromLatin1(code.left(7));
    for (auto _ : state) {
        qo::core::shared().Incremental_Search_Text = typedBefore;
        qo::core::Incremental_Grid_Search(*grid, *grid->recordset(), nullptr, code.at(7));
        if (grid->recordset()->value(0).toByteArray() != code)
            state.SkipWithError("typing did not reach the code");
    }
    unloadList(list);
}
BENCHMARK(BM_PickListTypingToCodeNearTheEnd)->Unit(benchmark::kMillisecond);

} // namespace
