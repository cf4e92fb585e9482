// The tariff browser at level 8 (10,000 current codes among 12,000 rows of two tariff years) against the
// bare level-8 query on the same database in the same run: opened as the menu opens it (the request,
// the window loaded with its rows bound, the captions, widths, wrapping and row height written) against
// the query alone; shown on the screen against the query's rows shown by a plain QTableView over a
// QSqlQueryModel.
#include "core/reference_tables.h"
#include "core/reference_writers.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/form_registry.h"
#include "reference/frm_hs.h"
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
using qo::reference::Frm_HS;

namespace {

// Builds one temporary SQLite table and times four readings of its current rows in two pairs: the
// level's SQL alone against the browser window loaded, and the rows in a plain table view against
// the browser shown. The four share the database, made on first use and before the timed loop. The
// two browser measurements first put a request in the shared state, then load, fill and unload a
// window on each pass. The SQL comes from the same level entry throughout, so both sides of a pair
// do the same database work.
constexpr int CurrentCodes = 10000;
constexpr int PastCodes = 2000;

// The zero padding keeps codes eight characters wide: i = 0 gives "01012100" and i = 1 gives
// "01021831". The step keeps them distinct and ascending; the last current one, i = 9999, is
// "98312369". From i = 10173 the number needs nine digits and would no longer fit the
// eight-character form, which limits how far CurrentCodes can grow.
QByteArray codeOf(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", 1012100 + i * 9731);
    return QByteArray(text);
}

// Stops the whole program on an SQL error, so no measurement runs on a half-built table. The
// message is allocated by SQLite and has to go back through sqlite3_free.
void exec(sqlite3* h, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message);
        sqlite3_free(message);
        std::abort();
    }
}

const qo::core::TariffLevel& codesLevel() {
    return *qo::core::tariffLevel(QStringLiteral("HS_8"));
}

// A program folder whose common database holds the catalogued HS_8 table: every code of the current
// year, and the first 2,000 again for the closed year before.
struct TariffDatabase {
    // Deletes the folder when destroyed. The only instance is a function static, so the database
    // file lasts until the program exits.
    QTemporaryDir dir;
    QString file;
    TariffDatabase() {
        // SQLite creates a missing database file but not a missing folder, so this comes before
        // the open.
        QDir(dir.path()).mkpath(QStringLiteral("Database"));
        file = dir.path() + QStringLiteral("/Database/Rizor_Udirorore.db");
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        exec(h, "CREATE TABLE HS_8 (HS8_COD VARCHAR(8) COLLATE NOCASE, HS12_COD VARCHAR(12) COLLATE NOCASE "
                "NOT NULL, DESCRIERE VARCHAR(1000), UM_SUPL VARCHAR(15) COLLATE NOCASE, AN_START INTEGER NOT "
                "NULL, AN_END INTEGER, HS6_COD VARCHAR(6) COLLATE NOCASE, PRIMARY KEY (HS12_COD, AN_START))");
        exec(h, "CREATE INDEX HS_8_An_Cod ON HS_8 (AN_START, HS8_COD)");
        exec(h,
             "CREATE TABLE qo_columns (object_name VARCHAR(128) NOT NULL, column_name VARCHAR(128) NOT NULL, "
             "ordinal INTEGER NOT NULL, ado_type INTEGER NOT NULL, defined_size INTEGER, precision INTEGER, "
             "scale INTEGER, base_table VARCHAR(128), base_column VARCHAR(128), is_key SMALLINT DEFAULT 0, "
             "PRIMARY KEY (object_name, column_name))");
        // One row per column of HS_8, numbered in table order. Sizes and the two key flags repeat
        // the CREATE TABLE above, so a change to one needs the same change in the other.
        exec(h, "INSERT INTO qo_columns VALUES ('HS_8','HS8_COD',1,200,8,0,0,'HS_8','HS8_COD',0),"
                "('HS_8','HS12_COD',2,200,12,0,0,'HS_8','HS12_COD',1),"
                "('HS_8','DESCRIERE',3,200,1000,0,0,'HS_8','DESCRIERE',0),"
                "('HS_8','UM_SUPL',4,200,15,0,0,'HS_8','UM_SUPL',0),"
                "('HS_8','AN_START',5,3,4,0,0,'HS_8','AN_START',1),"
                "('HS_8','AN_END',6,3,4,0,0,'HS_8','AN_END',0),"
                "('HS_8','HS6_COD',7,200,6,0,0,'HS_8','HS6_COD',0)");
        // One transaction holds all 12,000 inserts; without it SQLite would commit each row
        // separately and the setup would be much slower.
        exec(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO HS_8 VALUES (?,?,?,?,?,?,?)", -1, &st, nullptr);
        auto insert = [&](int i, int year, bool current) {
            const QByteArray code = codeOf(i);
            const QByteArray twelve = code + "0000";
            const QByteArray text =
                "- - Alte produse din pozitia tarifara " + code + ", altele decat cele de mai sus";
            sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, twelve.constData(), int(twelve.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            // Every fourth code has a unit, 2,500 of the 10,000 current ones. The others are bound
            // to NULL explicitly because sqlite3_reset keeps old bindings, and the unit of the row
            // before would carry over.
            if (i % 4 == 0)
                sqlite3_bind_text(st, 4, "p/st", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(st, 4);
            sqlite3_bind_int(st, 5, year);
            // An open end year marks a current row; a past row ends in the year it starts. The
            // start year is part of the primary key, so the same twelve-digit code can stand in
            // both years.
            if (current)
                sqlite3_bind_null(st, 6);
            else
                sqlite3_bind_int(st, 6, year);
            // Binds just the first six characters as the parent code: "01021831" gives "010218".
            sqlite3_bind_text(st, 7, code.constData(), 6, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        };
        for (int i = 0; i < CurrentCodes; ++i)
            insert(i, 2024, true);
        for (int i = 0; i < PastCodes; ++i)
            insert(i, 2023, false);
        // The statement is finalized before the close, since sqlite3_close refuses a connection
        // that still has one.
        sqlite3_finalize(st);
        exec(h, "COMMIT");
        sqlite3_close(h);
    }
};

TariffDatabase& tariffDatabase() {
    static TariffDatabase data;
    return data;
}

std::shared_ptr<db::Connection> openTariff() {
    // The descriptor below carries a database name but no path, so the folder is put in the
    // environment before the connection opens.
    qputenv("QUORENDO_HOME", tariffDatabase().dir.path().toUtf8());
    auto c = std::make_shared<db::Connection>();
    c->open(db::ConnectionDescriptor::osAccount(QString(), QString::fromLatin1(db::CommonDatabase)));
    return c;
}

// The request the menu item "Cod Vamal (8+4)" writes.
void prepareRequest(const std::shared_ptr<db::Connection>& connection) {
    // The benchmark library can call a benchmark function several times while it settles the
    // iteration count, and two benchmarks come through here, so registration is guarded to happen
    // once.
    static bool registered = false;
    if (!registered) {
        qo::reference::registerReferenceForms();
        registered = true;
    }
    const qo::core::TariffLevel& level = codesLevel();
    auto& s = qo::core::shared();
    s.Common_Connection = connection;
    s.Tariff_Sql = level.sql;
    s.Tariff_Params.clear();
    s.Tariff_Has_Notes = level.hasNotes;
    s.Tariff_Column_Count = level.columnCount;
    s.Tariff_Level = level.level;
}

// Needs prepareRequest to have run, since the load takes no arguments for the level or the
// connection.
Frm_HS* openBrowser() {
    auto* hs = registry().load<Frm_HS>(QLatin1String(Frm_HS::Name));
    qo::core::target::writeTariffLevel(hs, codesLevel(), codesLevel().rowHeightTwips);
    return hs;
}

void closeBrowser(Frm_HS* hs) {
    registry().unload(hs);
    // No event loop runs between passes, so pending deferred deletions are delivered by hand;
    // otherwise objects left to deleteLater would pile up from pass to pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BareLevel8Query(benchmark::State& state) {
    const auto connection = openTariff();
    for (auto _ : state) {
        const auto rs = connection->query(codesLevel().sql);
        if (rs->recordCount() != CurrentCodes)
            state.SkipWithError("not the current codes");
    }
    state.SetItemsProcessed(state.iterations() * CurrentCodes);
}
BENCHMARK(BM_BareLevel8Query)->Unit(benchmark::kMillisecond);

// Loading and the menu's writes: the query, the grid bound and set up; the window is not painted.
void BM_TariffBrowserOpenAtLevel8(benchmark::State& state) {
    const auto connection = openTariff();
    prepareRequest(connection);
    for (auto _ : state) {
        auto* hs = openBrowser();
        if (!hs->levelRows() || hs->levelRows()->recordCount() != CurrentCodes)
            state.SkipWithError("not the current codes");
        // Unloading is kept out of this time. The shown benchmark below does count it, as its
        // plain counterpart counts the destruction of its view and model.
        state.PauseTiming();
        closeBrowser(hs);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CurrentCodes);
}
BENCHMARK(BM_TariffBrowserOpenAtLevel8)->Unit(benchmark::kMillisecond);

// The rows of the bare query in a plain table window of the browser's size.
void BM_BareLevel8QueryShown(benchmark::State& state) {
    {
        // The inner block ends the life of this handle before removeDatabase, which Qt requires: a
        // connection still referenced there is reported as in use.
        QSqlDatabase sql =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tariff_bench"));
        sql.setDatabaseName(tariffDatabase().file);
        sql.open();
        for (auto _ : state) {
            // Declared before the view, so the view is destroyed first and never outlives its
            // model.
            QSqlQueryModel model;
            model.setQuery(QSqlQuery(codesLevel().sql, sql));
            // The model fetches SQLite rows in batches, as the driver cannot tell the result size.
            // The loop drains them, so all 10,000 rows are loaded before the view appears.
            while (model.canFetchMore())
                model.fetchMore();
            QTableView view;
            view.setModel(&model);
            view.resize(792, 560);
            view.show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(model.rowCount());
        }
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tariff_bench"));
    state.SetItemsProcessed(state.iterations() * CurrentCodes);
}
BENCHMARK(BM_BareLevel8QueryShown)->Unit(benchmark::kMillisecond);

// Opened, shown and painted, as the user sees the menu item open it.
void BM_TariffBrowserShownAtLevel8(benchmark::State& state) {
    const auto connection = openTariff();
    prepareRequest(connection);
    for (auto _ : state) {
        auto* hs = openBrowser();
        registry().show(hs);
        QApplication::processEvents();
        // The caption has to end in "10000", plain digits without a group separator, which shows
        // that the count reached the window.
        if (!hs->windowTitle().endsWith(QString::number(CurrentCodes)))
            state.SkipWithError("the count is not in the caption");
        closeBrowser(hs);
    }
    state.SetItemsProcessed(state.iterations() * CurrentCodes);
}
BENCHMARK(BM_TariffBrowserShownAtLevel8)->Unit(benchmark::kMillisecond);

} // namespace
