// One article code typed into the purchase lines grid runs the article look-up, the customs-code
// look-up of the code it brings (twice, as the cell is accepted) and stores the row, committed. With
// 100,000 articles and ten tariff years, 1,000 such chains on the offscreen grid against the same work
// done 1,000 times through the bare SQLite C API on the same files: the two bound SELECTs, then the same
// line inserted and committed on its own, on a connection set up as the program's (foreign keys, WAL).
// Target: a chain on the grid within 3x of the bare one.
#include "bench_database.h"

#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/forms/status_label.h"
#include "platform/grid/grid.h"
#include "purchases/lines_grid.h"
#include "purchases/lines_grid_format.h"
#include "server/server.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace db = qo::platform::db;
namespace col = qo::purchases::line_column;

namespace {

// Drives the real purchase lines grid with key presses and compares it with the same look-ups and
// inserts through bare SQLite. ChainDatabases creates and fills the files once, and databases()
// shares them between the benchmarks. ChainGrid opens document A-1 over them, with BenchEditor
// giving the fixed answers the grid asks of its surroundings, and chain() types and stores one
// line. Both benchmarks take their articles from typedArticle() and empty Intrari_Continut before
// filling it, so they do the same work in the same order. Setup and clearing happen while the
// timer is stopped.
constexpr int Articles = 100000;
constexpr int Chains = 1000;
constexpr const char* Company = "Firma_Bench";
// The bare benchmark reads these columns by position, 1 for the name up to 6 for the origin, so
// their order matters.
const char* const ArticleSql = "SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, "
                               "Tara_Origine FROM MA_PF WHERE Cod_MA_PF = ? ORDER BY Cod_MA_PF";
// The line the grid stores for a chain: its twenty columns, with the article's values, quantity 2, value 24.
const char* const LineInsertSql =
    "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, "
    "Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, Cod_Vamal, "
    "HS_UM_Supl, UM_Supl, Cantitate_Supl, Net_Unitar, PretUnitar_Valuta, Valoare_TVA, Proc_TVA) VALUES "
    "('A-1', "
    "'2024-03-01', '2024-03-05', 'LOR', ?, ?, ?, ?, 2, 24, ?, ?, ?, ?, ?, ?, ?, ?, 4.56, 19)";

QByteArray articleCode(int i) {
    char text[16];
    // Zero padding gives every code the same nine characters, ART000042 for 42, so sorting as text
    // follows the number. Typing a code is thus always nine key presses.
    std::snprintf(text, sizeof text, "ART%06d", i);
    return QByteArray(text);
}

// The article typed by chain i: spread over the whole nomenclature.
int typedArticle(int i) {
    // 7919 shares no factor with 100,000, so no article comes up twice within the 1,000 chains.
    // Chain 1 types article 7919 and chain 13 types 102947 % 100000 = 2947. The largest product
    // here, 999 * 7919, is far below the int limit.
    return (i * 7919) % Articles;
}

// Stands in for the purchase form with constant answers. They must agree with the rest of the
// benchmark: the reception date with the document key, the VAT percentage with the 19 in
// LineInsertSql, and the mode with the 1 passed to Format_Lines_Grid.
class BenchEditor : public qo::purchases::LinesContext {
public:
    // Set by ChainGrid from the opened document. It stays null in the bare benchmark, which needs
    // the editor just to construct a LinesGrid.
    std::shared_ptr<db::Recordset> header;
    qo::platform::forms::StatusLabel label;
    QString receptionDateText() const override { return QStringLiteral("2024-03-05"); }
    QString vatPercentText() const override { return QStringLiteral("19"); }
    bool supplierVatChecked() const override { return true; }
    QString dispatchCountry() const override { return QStringLiteral("DE"); }
    bool domesticOperation() const override { return false; }
    int documentMode() const override { return 1; }
    // Reports success without storing, because ChainDatabases has already inserted the header row.
    bool storeHeader() override { return true; }
    void afterLinesChange() override {}
    // The interface asks for a non-const pointer from a const method, hence the cast. The label
    // stays owned by the editor.
    QLabel* messageLabel() const override { return const_cast<qo::platform::forms::StatusLabel*>(&label); }
    std::shared_ptr<db::Recordset> mainRecordset() const override { return header; }
    qo::platform::forms::Form* ownerForm() const override { return nullptr; }
};

// A program folder with the common database (the shipped tariff of 2024 and nine earlier years copied
// from it) and a company whose nomenclature holds 100,000 articles, each with a code of the tariff.
struct ChainDatabases {
    QTemporaryDir dir;
    QString folder;
    QStringList codes; // customs codes of 2024

    ChainDatabases() {
        // Points the program at the temporary folder before the server object and the first
        // connection are created.
        qputenv("QUORENDO_HOME", dir.path().toUtf8());
        folder = dir.path() + QStringLiteral("/Database");
        QDir().mkpath(folder);
        qo::server::Server server(db::ConnectionDescriptor::osAccount(folder, QString()));
        server.createDatabase(QLatin1String(db::CommonDatabase));
        server.createDatabase(QLatin1String(Company));

        sqlite3* common = open(QLatin1String(db::CommonDatabase));
        qo::bench::exec(common, "BEGIN");
        // Each earlier year gets a copy of the 2024 rows that starts and ends in that year.
        // Selecting on AN_START = 2024 keeps the copies themselves from being copied again, so the
        // table grows to ten years and not exponentially.
        for (int year = 2015; year <= 2023; ++year) {
            const QByteArray sql =
                "INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START, AN_END, "
                "HS6_COD) SELECT HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, " +
                QByteArray::number(year) + ", " + QByteArray::number(year) +
                ", HS6_COD FROM HS_8 WHERE AN_START = 2024";
            qo::bench::exec(common, sql.constData());
        }
        qo::bench::exec(common, "COMMIT");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(common, "SELECT DISTINCT HS8_COD FROM HS_8 WHERE AN_START = 2024 ORDER BY HS8_COD",
                           -1, &st, nullptr);
        // The codes are copied out during the loop, since the text pointer is valid only until the
        // next step.
        while (sqlite3_step(st) == SQLITE_ROW)
            codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(common);

        sqlite3* company = open(QLatin1String(Company));
        qo::bench::exec(company, "BEGIN");
        sqlite3_prepare_v2(
            company,
            "INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, "
            "Tara_Origine) VALUES (?, ?, 'KG', ?, 0.5, 12, 'IT')",
            -1, &st, nullptr);
        for (int i = 0; i < Articles; ++i) {
            const QByteArray code = articleCode(i);
            const QByteArray name = "Articol " + code;
            // Article i carries code i modulo the number of codes. The grid benchmark repeats this
            // formula to check its last row, so the two must stay the same.
            const QByteArray customs = codes[i % codes.size()].toUtf8();
            sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, customs.constData(), int(customs.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // The one document header the lines hang on. Its four key values recur in LineInsertSql
        // and in the key of ChainGrid.
        qo::bench::exec(company,
                        "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                        "Cod_Furnizor) VALUES ('A-1', '2024-03-01', '2024-03-05', 'LOR')");
        qo::bench::exec(company, "COMMIT");
        sqlite3_close(company);
    }

    // Returns a raw handle that the caller has to close. It relies on the server naming the files
    // after the database, with the extension .db, inside the folder.
    sqlite3* open(const QString& database) const {
        sqlite3* h = nullptr;
        sqlite3_open((folder + QLatin1Char('/') + database + QStringLiteral(".db")).toUtf8().constData(), &h);
        return h;
    }
    std::shared_ptr<db::Connection> connect(const QString& database) const {
        auto c = std::make_shared<db::Connection>();
        c->open(db::ConnectionDescriptor::osAccount(folder, database));
        return c;
    }
};

ChainDatabases& databases() {
    // The first call builds everything, which takes long; both benchmarks therefore make it before
    // their loops.
    static ChainDatabases data;
    return data;
}

// The document A-1 in an offscreen lines grid with its behaviour attached.
struct ChainGrid {
    BenchEditor editor;
    std::unique_ptr<db::HeaderLines> document;
    qo::platform::grid::Grid grid;
    std::unique_ptr<qo::purchases::LinesGrid> lines;

    ChainGrid() {
        // The connections go into the shared state before the document and the grid behaviour are
        // created.
        auto& s = qo::core::shared();
        s.Common_Connection = databases().connect(QLatin1String(db::CommonDatabase));
        s.Company_Connection = databases().connect(QLatin1String(Company));
        // Every document starts without lines, so recordCount() is 0 for the first chain and
        // positions begin at 1.
        s.Company_Connection->execute(QStringLiteral("DELETE FROM Intrari_Continut"));
        const QVariantList key{QStringLiteral("A-1"), QDate(2024, 3, 1), QDate(2024, 3, 5),
                               QStringLiteral("LOR")};
        const QString where = QStringLiteral(" WHERE Document_Numar = ? AND Document_Data = ? AND "
                                             "Document_Intern_Data = ? AND Cod_Furnizor = ?");
        // Header and lines are opened with the same WHERE clause and key. The first list of pairs
        // links the key columns of the two, the second pairs a header total with the line column
        // it belongs to.
        document = db::HeaderLines::open(
            *s.Company_Connection, {QStringLiteral("SELECT * FROM Intrari_Antet") + where, key},
            {QStringLiteral(
                 "SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, "
                 "Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, "
                 "Net, Cod_Vamal, HS_UM_Supl, UM_Supl, Cantitate_Supl, Net_Unitar, PretUnitar_Valuta, "
                 "Valoare_TVA, Proc_TVA FROM Intrari_Continut") +
                 where,
             key, QStringLiteral("Document_Pozitia")},
            {{QStringLiteral("Document_Numar"), QStringLiteral("Document_Numar")},
             {QStringLiteral("Document_Data"), QStringLiteral("Document_Data")},
             {QStringLiteral("Document_Intern_Data"), QStringLiteral("Document_Intern_Data")},
             {QStringLiteral("Cod_Furnizor"), QStringLiteral("Cod_Furnizor")}},
            {{QStringLiteral("Total_Valuta"), QStringLiteral("Valoare_Valuta")},
             {QStringLiteral("Total_Cantitate"), QStringLiteral("Cantitate")},
             {QStringLiteral("Total_Net"), QStringLiteral("Net")},
             {QStringLiteral("Total_TVA"), QStringLiteral("Valoare_TVA")}});
        // The editor needs its header before LinesGrid is created, as the behaviour receives the
        // editor by reference.
        editor.header = document->parent();
        grid.resize(1200, 400);
        grid.setRecordset(document->child());
        qo::purchases::Format_Lines_Grid(grid, 1);
        lines = std::make_unique<qo::purchases::LinesGrid>(grid, editor);
        grid.show();
        // Handles the events raised by showing the grid now, so they do not fall into the timing
        // of the first chain.
        QApplication::processEvents();
    }
    // Takes things down in reverse order of use: the behaviour that refers to grid and editor, the
    // grid's hold on the recordset, the document, and last the shared state with the connections
    // underneath.
    ~ChainGrid() {
        lines.reset();
        grid.setRecordset(nullptr);
        document.reset();
        qo::core::resetShared();
    }

    // Types the article of chain i on the new-row line, then gives the line its position, quantity and
    // value and stores it.
    bool chain(int i) {
        // Rows count from 0, so the record count is the index of the empty new-row line below the
        // stored ones.
        const int row = int(document->child()->recordCount());
        if (!grid.setCurrentCell(row, col::Cod_MA_PF))
            return false;
        // The first key goes to the grid, because no editor is open yet, and later ones go to the
        // editor that key opened. The editor is asked for again at each key, so no stale pointer
        // is used.
        for (const char c : articleCode(typedArticle(i)))
            QTest::keyClick(grid.cellEditor() ? grid.cellEditor() : static_cast<QWidget*>(&grid), c);
        if (!grid.cellEditor())
            return false;
        // Return accepts the cell, which sets off the look-ups that are being measured.
        QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
        // The chain of && stops at the first refused value, so the row is committed only when
        // position, quantity and value were all accepted. The numbers 2 and 24 match the literals
        // in LineInsertSql.
        const bool stored = grid.setCellValue(col::Document_Pozitia, row + 1) &&
                            grid.setCellValue(col::Cantitate, 2) &&
                            grid.setCellValue(col::Valoare_Valuta, 24) && grid.commitRow();
        // The cell editors the grid closed go when the event loop next runs, as it does between keys.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stored;
    }
};

// Argument: the lines of one document; a new document (its grid set up outside the timing) takes the
// chains that follow.
void BM_TypedArticleChainsOnTheGrid(benchmark::State& state) {
    databases();
    const int perDocument = int(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<ChainGrid> g;
        bool filled = true;
        for (int i = 0; i < Chains && filled; ++i) {
            // With 50 lines per document this is true at 0, 50, 100 and so on, giving 20
            // documents; with 1,000 it is true once.
            if (i % perDocument == 0) {
                state.PauseTiming();
                // The old grid must be gone before the new one is built: its destructor resets the
                // shared state, and doing so afterwards would drop the connections the new grid
                // has just placed there.
                g.reset();
                g = std::make_unique<ChainGrid>();
                state.ResumeTiming();
            }
            filled = g->chain(i);
        }
        state.PauseTiming();
        // The last document should hold (1000 - 1) % 50 + 1 = 50 lines, or 1,000 when one document
        // takes them all. The customs code of the last chain, article 11081, shows that the
        // look-up really filled the row.
        filled = filled && g->document->child()->recordCount() == (Chains - 1) % perDocument + 1 &&
                 g->grid.cellValue(col::Cod_Vamal).toString() ==
                     databases().codes[typedArticle(Chains - 1) % databases().codes.size()];
        // Destroyed while the timer is stopped, so closing the grid and document is not measured.
        g.reset();
        state.ResumeTiming();
        if (!filled) {
            state.SkipWithError("the rows were not filled");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Chains);
}
// The argument is the number of lines per document: first one long document, then short ones of
// 50. The iteration count is fixed at two instead of being chosen by the library.
BENCHMARK(BM_TypedArticleChainsOnTheGrid)->Arg(Chains)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);

// The article SELECT and the customs-code SELECT of the code it brings, bound and stepped to the end, then
// the line inserted and committed.
void BM_BareSelectsAndLineStore(benchmark::State& state) {
    databases();
    sqlite3* company = databases().open(QLatin1String(Company));
    sqlite3* common = databases().open(QLatin1String(db::CommonDatabase));
    qo::bench::exec(company, "PRAGMA foreign_keys = ON");
    qo::bench::exec(company, "PRAGMA journal_mode = WAL");
    // The customs-code text the grid runs, from the grid itself.
    BenchEditor editor;
    qo::platform::grid::Grid grid;
    QByteArray customsSql;
    {
        // A short-lived LinesGrid supplies the SQL text and is destroyed at the end of the block,
        // before the timing. The code "X" is a placeholder: just the text is kept, and year and
        // code are bound in the loop.
        qo::purchases::LinesGrid lines(grid, editor);
        lines.Rebuild_Reception_Year();
        customsSql = lines.customsCodeQuery(QStringLiteral("X")).sql.toUtf8();
    }
    sqlite3_stmt* article = nullptr;
    sqlite3_stmt* customs = nullptr;
    sqlite3_stmt* line = nullptr;
    if (sqlite3_prepare_v2(company, ArticleSql, -1, &article, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(company, LineInsertSql, -1, &line, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(common, customsSql.constData(), -1, &customs, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(line ? common : company));
        return;
    }
    int found = 0;
    int stored = 0;
    // Copies the column text into a QByteArray, as SQLite's own pointer does not survive the next
    // step or the reset.
    const auto text = [](sqlite3_stmt* st, int column) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
    };
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the lines of the previous iteration outside the timing, since the positions start
        // at 1 again.
        qo::bench::exec(company, "DELETE FROM Intrari_Continut");
        state.ResumeTiming();
        for (int i = 0; i < Chains; ++i) {
            const QByteArray code = articleCode(typedArticle(i));
            sqlite3_bind_text(article, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            QByteArray name, unit, customsCode, origin;
            double netUnit = 0, price = 0;
            // Stepping until no row is left runs the query to its end; if several rows matched,
            // the last one would be kept.
            while (sqlite3_step(article) == SQLITE_ROW) {
                name = text(article, 1);
                unit = text(article, 2);
                customsCode = text(article, 3);
                netUnit = sqlite3_column_double(article, 4);
                price = sqlite3_column_double(article, 5);
                origin = text(article, 6);
            }
            // A statement has to be reset before its parameters can be bound again for the next
            // chain.
            sqlite3_reset(article);
            // The year goes in as parameter 1 and the code just found as parameter 2, the order
            // the grid's SQL expects.
            sqlite3_bind_int(customs, 1, 2024);
            sqlite3_bind_text(customs, 2, customsCode.constData(), int(customsCode.size()), SQLITE_TRANSIENT);
            QByteArray supplementaryUnit;
            int hasUnit = 0;
            while (sqlite3_step(customs) == SQLITE_ROW) {
                supplementaryUnit = text(customs, 2);
                hasUnit = sqlite3_column_int(customs, 3);
                // Counts the rows found and at the same time makes use of the value read, which is
                // tested after the loop.
                found += hasUnit >= 0;
            }
            sqlite3_reset(customs);

            sqlite3_bind_int(line, 1, i + 1);
            sqlite3_bind_text(line, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, unit.constData(), int(unit.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 5, origin.constData(), int(origin.size()), SQLITE_TRANSIENT);
            // Net weight is the fixed quantity 2 times the unit weight: 2 * 0.5 = 1 for the
            // articles filled in above.
            sqlite3_bind_double(line, 6, 2 * netUnit);
            sqlite3_bind_text(line, 7, customsCode.constData(), int(customsCode.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 8, hasUnit);
            // With a supplementary unit, the unit and quantity 2 are stored. Otherwise both must
            // be bound to NULL explicitly, because a reset keeps the values of the previous line.
            if (hasUnit) {
                sqlite3_bind_text(line, 9, supplementaryUnit.constData(), int(supplementaryUnit.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 10, 2);
            } else {
                sqlite3_bind_null(line, 9);
                sqlite3_bind_null(line, 10);
            }
            sqlite3_bind_double(line, 11, netUnit);
            sqlite3_bind_double(line, 12, price);
            // Autocommit: the line is committed on its own, as the grid stores it.
            stored += sqlite3_step(line) == SQLITE_DONE;
            sqlite3_reset(line);
        }
    }
    // One tariff row per chain is the least to expect, so a smaller total means that look-ups came
    // back empty. Stored lines are checked exactly, over the iterations that ran.
    if (found < Chains)
        state.SkipWithError("codes not found");
    else if (stored != int(state.iterations()) * Chains)
        state.SkipWithError(sqlite3_errmsg(company));
    // Statements are finalized before their connections close, as sqlite3_close refuses a
    // connection that still has open statements.
    sqlite3_finalize(article);
    sqlite3_finalize(customs);
    sqlite3_finalize(line);
    sqlite3_close(company);
    sqlite3_close(common);
    state.SetItemsProcessed(state.iterations() * Chains);
}
BENCHMARK(BM_BareSelectsAndLineStore)->Unit(benchmark::kMillisecond);

} // namespace
