// The query builder's run over a company table of 100,000 articles: the statement the builder writes for
// every column, run through the guarded path for user queries (on SQLite a read-only connection of its
// own opened at each run) and bound to the result grid, against the same statement stepped through the
// bare SQLite API on the same database in the same run.
#include "bench_database.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/multi_column_combo.h"
#include "reports/frm_cautare_selectie.h"
#include "server/report_procedures.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace db = qo::platform::db;
using qo::bench::exec;
using qo::platform::forms::registry;
using qo::reports::Frm_Cautare_Selectie;

namespace {

// ArticlesDatabase builds the company under this name and openBuilder connects by it, so both must
// go on using the one constant.
constexpr const char* CompanyName = "Firma_Bench_Q";

struct ArticlesDatabase : qo::bench::CompanyFolder {
    ArticlesDatabase() : CompanyFolder(CompanyName) {
        sqlite3* h = nullptr;
        sqlite3_open(companyFile.toUtf8().constData(), &h);
        // A single transaction spans the inserts; without it SQLite would commit each row on its
        // own and the fill would take far longer.
        exec(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        // The nine columns take seven bound values, numbered 1 to 7 in the loop; UM and
        // Tara_Origine are literals and have no number.
        qo::bench::check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO MA (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, "
                               "Greutate_Neta, Pret_Unitar, Tara_Origine, PU_Materiale) "
                               "VALUES (?, ?, ?, 'buc', ?, ?, ?, 'DE', ?)",
                               -1, &st, nullptr),
            SQLITE_OK);
        for (int i = 0; i < qo::bench::Rows; ++i) {
            // The codes are unique and of equal width, so text order is also numeric order: i = 0
            // gives ART1000000 and i = 42 gives ART1000042.
            const QByteArray code = "ART" + QByteArray::number(1000000 + i);
            // The names repeat after 977 rows, so i = 1000 gives number 23 again, while the
            // customs codes run through 97 values from 84713000 to 84713096.
            const QByteArray ro = "Articol de test numarul " + QByteArray::number(i % 977) + " ambalat";
            const QByteArray en = "Test article number " + QByteArray::number(i % 977) + " packed";
            const QByteArray customs = QByteArray::number(84713000 + i % 97);
            sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, ro.constData(), int(ro.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, en.constData(), int(en.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, customs.constData(), int(customs.size()), SQLITE_TRANSIENT);
            // The added 0.001 keeps the weight above zero and gives it three decimals: 0.001,
            // 0.126, 0.251 and so on, starting over after 1000 rows.
            sqlite3_bind_double(st, 5, (i % 1000) * 0.125 + 0.001);
            sqlite3_bind_double(st, 6, (i % 7919) * 1.0001);
            sqlite3_bind_double(st, 7, (i % 313) * 0.5);
            qo::bench::check(h, sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        // The statement goes before the close, because sqlite3_close refuses a handle that still
        // has statements open.
        sqlite3_finalize(st);
        exec(h, "COMMIT");
        sqlite3_close(h);
    }
};

ArticlesDatabase& database() {
    // Filled on the first call and then shared by both benchmarks, so the inserts are paid for
    // once per process.
    static ArticlesDatabase data;
    return data;
}

// The builder open on MA with every column ticked and the statement written.
Frm_Cautare_Selectie* openBuilder() {
    database();
    qo::core::SharedState& s = qo::core::shared();
    const auto descriptor = [](const char* name) {
        return db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(name));
    };
    s.Company_Connection = std::make_shared<db::Connection>();
    s.Company_Connection->open(descriptor(CompanyName));
    s.Common_Connection = std::make_shared<db::Connection>();
    s.Common_Connection->open(descriptor(db::CommonDatabase));
    // openBuilder runs once for each benchmark function call, so both registrations have to bear
    // being repeated in one process.
    qo::server::registerReportProcedures();
    qo::reports::registerQueryBuilderForm();
    auto* form = registry().load<Frm_Cautare_Selectie>(QLatin1String(Frm_Cautare_Selectie::Name));
    if (!form)
        return nullptr;
    form->onActivate();
    // The table is chosen before generateSql, which writes the statement for the choice it finds.
    form->control<qo::platform::grid::MultiColumnCombo>(QStringLiteral("Cmb_Tabele"))
        ->setText(QStringLiteral("MA"));
    form->generateSql();
    return form;
}

QByteArray generatedSql(Frm_Cautare_Selectie* form) {
    return form->control<QPlainTextEdit>(QStringLiteral("Txt_SQL"))->toPlainText().toUtf8();
}

void closeBuilder() {
    // The forms go first and the connections after them, so that no loaded form is left with its
    // connection taken away.
    registry().discardAll();
    qo::core::shared().Company_Connection.reset();
    qo::core::shared().Common_Connection.reset();
}

void BM_QueryBuilderSelectBareSqlite(benchmark::State& state) {
    auto* form = openBuilder();
    if (!form) {
        state.SkipWithError("the builder did not open");
        return;
    }
    // The text is copied out while the form is still loaded; after closeBuilder the form pointer
    // must not be used.
    const QByteArray sql = generatedSql(form);
    closeBuilder();
    qo::bench::runBareSelect(state, database().companyFile, sql);
}
BENCHMARK(BM_QueryBuilderSelectBareSqlite)->Unit(benchmark::kMillisecond);

void BM_QueryBuilderRun(benchmark::State& state) {
    auto* form = openBuilder();
    // The start of the text is tested too, so a builder that opened but wrote nothing, or wrote
    // for another table, is reported instead of timed.
    if (!form || !generatedSql(form).startsWith("SELECT MA.[Cod_MA_PF]")) {
        state.SkipWithError("the builder did not write its statement");
        closeBuilder();
        return;
    }
    for (auto _ : state) {
        form->runSql();
        // A missing result or a short one ends the benchmark with an error, so a failed run cannot
        // pass for a fast one.
        if (!form->result() || form->result()->recordCount() != qo::bench::Rows) {
            state.SkipWithError("the run did not give every row");
            break;
        }
    }
    state.counters["rows"] = double(form->result() ? form->result()->recordCount() : 0);
    closeBuilder();
}
BENCHMARK(BM_QueryBuilderRun)->Unit(benchmark::kMillisecond);

} // namespace
