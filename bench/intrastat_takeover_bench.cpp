// The dispatches take-over (Intrastat_O) of one month of 100,000 export lines (2,000 invoices of 50
// lines to 40 partners in eight member states, 100 customs codes), against one DELETE and one
// INSERT ... SELECT ... GROUP BY of the same month stepped through the bare SQLite API, on the same
// database in the same run.
#include "bench_database.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "server/intrastat_procedures.h"
#include "server/server.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace db = qo::platform::db;
using qo::bench::exec;

namespace {

// Fills a company database with a month of export invoices and times two ways of rebuilding its
// INTRASTAT rows. TakeOverDatabase creates the files through the server and fills them over a bare
// connection; database() builds it once and both benchmarks share it. The bare benchmark runs
// BareDelete and BareInsert in one transaction, while the other calls the stored procedure
// Intrastat_O with the same type, fiscal code, year and month. Both write to the same table, and
// each reports a row count as "groups" so that the results can be compared. 2,000 invoices of 50
// lines make the 100,000 lines.
constexpr int Invoices = 2000;
constexpr int LinesPerInvoice = 50;
constexpr int Partners = 40;
constexpr int Codes = 100;
constexpr const char* CompanyName = "Firma_Bench_Intrastat";
constexpr const char* FiscalCode = "RO99999999";

// Ends the whole process on an unexpected result code, so a failed statement cannot turn into a
// fast timing. The caller names the expected code: SQLITE_OK for prepare and registration,
// SQLITE_DONE for a finished step.
void check(sqlite3* h, int rc, int expected) {
    if (rc != expected) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::abort();
    }
}

// The line trigger silenced, as an import writes lines.
void silencedFlag(sqlite3_context* ctx, int, sqlite3_value**) {
    // The answer is 1 whatever flag is asked for, as the argument is ignored.
    sqlite3_result_int(ctx, 1);
}

// qo_year and qo_month of an ISO date text, as the program's connections provide them.
void isoPart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Seven bytes, as in "2024-03", are the least that hold both parts. NULL or shorter text gives
    // NULL, which fails the comparison in the WHERE clause and leaves the row out.
    if (!text || sqlite3_value_bytes(argv[0]) < 7) {
        sqlite3_result_null(ctx);
        return;
    }
    // One function serves both names: the user data pointer is set for qo_year and null for
    // qo_month. "2024-03-15" gives 2024 from the first four bytes, or 3 from the two bytes at
    // offset 5.
    const bool year = sqlite3_user_data(ctx) != nullptr;
    sqlite3_result_int(ctx, year ? std::atoi(QByteArray(text, 4).constData())
                                 : std::atoi(QByteArray(text + 5, 2).constData()));
}

sqlite3* openBare(const QString& companyFile, const QString& commonFile) {
    sqlite3* h = nullptr;
    check(h, sqlite3_open(companyFile.toUtf8().constData(), &h), SQLITE_OK);
    // SQLite keeps this address for as long as the function is registered, so it must outlive the
    // call, hence static. The value is not read; being non-null is what counts.
    static int yes = 1;
    check(h,
          sqlite3_create_function_v2(h, "qo_flag", 1, SQLITE_UTF8, nullptr, silencedFlag, nullptr, nullptr,
                                     nullptr),
          SQLITE_OK);
    check(h,
          sqlite3_create_function_v2(h, "qo_year", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &yes, isoPart,
                                     nullptr, nullptr, nullptr),
          SQLITE_OK);
    check(h,
          sqlite3_create_function_v2(h, "qo_month", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, isoPart,
                                     nullptr, nullptr, nullptr),
          SQLITE_OK);
    exec(h, "PRAGMA foreign_keys = ON");
    // The alias has to stay as it is, because the SQL in tariffCodes and BareInsert names the
    // common database's tables through it.
    const QByteArray attach = "ATTACH DATABASE '" + commonFile.toUtf8() + "' AS Rizor_Udirorore";
    exec(h, attach.constData());
    return h;
}

void bindText(sqlite3_stmt* st, int index, const QByteArray& text) {
    // SQLITE_TRANSIENT has SQLite take its own copy, so callers may pass temporaries such as a
    // freshly formatted date.
    sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void step(sqlite3* h, sqlite3_stmt* st) {
    check(h, sqlite3_step(st), SQLITE_DONE);
    // The reset makes the statement ready for new values. Bindings survive it, so a parameter that
    // is not bound again keeps its previous value.
    sqlite3_reset(st);
}

// A SQLite server folder of its own: the common database with the shipped tariff and a company database
// holding March 2024's export invoices, delivered on the day after their date.
struct TakeOverDatabase {
    QTemporaryDir dir;
    QString folder;
    QString companyFile;
    QString commonFile;

    TakeOverDatabase() {
        folder = dir.path() + QStringLiteral("/Database");
        // The folder must exist before the server creates databases in it, and both files must
        // exist before fill() opens them directly.
        QDir().mkpath(folder);
        qo::server::Server server(db::ConnectionDescriptor::osAccount(folder, QString()));
        server.createDatabase(QLatin1String(db::CommonDatabase));
        server.createDatabase(QLatin1String(CompanyName));
        companyFile = server.dataFileOf(QLatin1String(CompanyName));
        commonFile = server.dataFileOf(QLatin1String(db::CommonDatabase));
        fill();
    }

    std::vector<QByteArray> tariffCodes(sqlite3* h) const {
        sqlite3_stmt* st = nullptr;
        check(h,
              sqlite3_prepare_v2(h, "SELECT DISTINCT HS8_COD FROM Rizor_Udirorore.HS_8 ORDER BY HS8_COD", -1,
                                 &st, nullptr),
              SQLITE_OK);
        std::vector<QByteArray> all;
        while (sqlite3_step(st) == SQLITE_ROW)
            all.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        std::vector<QByteArray> codes;
        // Picks codes at even distances through the sorted tariff. With 9,500 codes, i = 3 takes
        // index 3 * 9500 / 100 = 285. A tariff of fewer than 100 codes gives repeats, an empty one
        // an empty list.
        for (int i = 0; i < Codes && !all.empty(); ++i)
            codes.push_back(all[size_t(i) * all.size() / Codes]);
        return codes;
    }

    void fill() const {
        static const char* const countries[] = {"DE", "FR", "IT", "AT", "HU", "GR", "BG", "PL"};
        sqlite3* h = openBare(companyFile, commonFile);
        const std::vector<QByteArray> codes = tariffCodes(h);
        // A single transaction around the whole fill avoids a commit per inserted row.
        exec(h, "BEGIN");
        sqlite3_stmt* head = nullptr;
        check(
            h,
            sqlite3_prepare_v2(
                h,
                "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                "Tip_Operatiune, Tip_Tranzactie, Moneda, Curs_Schimb, Cod_Tara_Destinatar, "
                "VAT_No_Destinatar, "
                "Cond_Livrare, Mod_Transport, Anulata) VALUES (?, ?, ?, 'UE', '1.1', 'EUR', 4.9744, ?, ?, ?, "
                "'3', 0)",
                -1, &head, nullptr),
            SQLITE_OK);
        sqlite3_stmt* line = nullptr;
        check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                               "Denumire, Cantitate, Valoare, Cod_Vamal, Tara_Origine, Net, "
                               "PretUnitar_Valuta_Cost, Valoare_Lei, Valoare_Stat) "
                               "VALUES (?, ?, ?, 'Marfa', ?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &line, nullptr),
            SQLITE_OK);
        for (int d = 0; d < Invoices; ++d) {
            const QByteArray number = "EXP" + QByteArray::number(100000 + d);
            // Document dates run from 29 February to 30 March and deliveries one day later, from 1
            // to 31 March. The month filter reads the delivery date, so the invoices dated 29
            // February still belong to March.
            const QDate date = QDate(2024, 2, 29).addDays(d % 31);
            // Country, VAT number and delivery terms all derive from the partner number, so
            // invoices of one partner fall into the same groups for a given code and origin.
            const int partner = d % Partners;
            const QByteArray country = countries[partner % 8];
            bindText(head, 1, number);
            bindText(head, 2, date.toString(Qt::ISODate).toUtf8());
            bindText(head, 3, date.addDays(1).toString(Qt::ISODate).toUtf8());
            bindText(head, 4, country);
            // Greece has country code GR but VAT prefix EL: partner 5 gets country GR and number
            // EL1000005.
            bindText(head, 5,
                     (country == "GR" ? QByteArray("EL") : country) + QByteArray::number(1000000 + partner));
            bindText(head, 6, partner % 3 == 0 ? "FCA" : "DAP");
            step(h, head);
            for (int p = 1; p <= LinesPerInvoice; ++p) {
                const double quantity = 1 + p % 7;
                // The remainder is taken before the division, so prices run from 10.25 to 135.00
                // in steps of 0.25. For d = 1 and p = 1 it is 10.25 + 32 / 4.0 = 18.25.
                const double unit = 10.25 + (d * 31 + p) % 500 / 4.0;
                bindText(line, 1, number);
                bindText(line, 2, date.toString(Qt::ISODate).toUtf8());
                sqlite3_bind_int(line, 3, p);
                sqlite3_bind_double(line, 4, quantity);
                sqlite3_bind_double(line, 5, quantity * unit);
                // Consecutive lines take consecutive codes and each invoice starts seven further
                // on, wrapping at the end of the list.
                bindText(line, 6, codes[size_t((d * 7 + p) % int(codes.size()))]);
                bindText(line, 7, p % 3 == 0 ? "DE" : "RO");
                sqlite3_bind_double(line, 8, 0.35 * quantity);
                sqlite3_bind_double(line, 9, unit);
                // The factor equals the Curs_Schimb literal in the header INSERT. Change both
                // together, or the stored lei value no longer agrees with quantity, price and
                // rate.
                sqlite3_bind_double(line, 10, quantity * unit * 4.9744);
                sqlite3_bind_double(line, 11, quantity * unit * 4.9744 + 1.5);
                step(h, line);
            }
        }
        sqlite3_finalize(head);
        sqlite3_finalize(line);
        exec(h, "COMMIT");
        // Gathers the planner's statistics once the rows are in. They are stored in the database
        // file, so connections opened later plan with them too.
        exec(h, "ANALYZE");
        sqlite3_close(h);
    }
};

TakeOverDatabase& database() {
    static TakeOverDatabase data;
    return data;
}

// The month rebuilt by the engine alone: the same join, filter and groups, rounded by ROUND, numbered
// by a window function.
const char* const BareDelete =
    "DELETE FROM INTRASTAT WHERE TIP = 'O' AND Cod_Fiscal = ?1 AND Anul = '2024' AND Luna = '3'";
// The inner SELECT sums lines per code, origin, destination, terms and VAT number; the outer one
// rounds and numbers the groups from 1. A net weight between 0 and 1 becomes 1. "EL1000005" splits
// into EL and 1000005, an empty VAT number becomes QV and 999999999999, and one without two
// leading letters keeps the destination country. The description is the latest tariff text valid
// in 2024, else the smallest line name.
const char* const BareInsert =
    "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, Tara_Orig, Tara_Exp, "
    "Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, "
    "Probleme, VAT_Tara, VAT_ID) "
    "SELECT 'O', ?1, '2024', '3', ROW_NUMBER() OVER (ORDER BY g.c, g.o, g.t, g.n, g.i, g.m, g.u, g.v), g.c, "
    "COALESCE(g.descr, g.nume), g.o, 'RO', g.t, ROUND(g.fisc), ROUND(g.stat), "
    "CASE WHEN g.net > 0 AND g.net < 1 THEN 1 ELSE ROUND(g.net) END, g.cant, g.u, "
    "CASE WHEN g.u IS NULL THEN NULL ELSE ROUND(g.supl) END, g.n, g.i, g.m, 0, "
    "CASE WHEN g.v = '' THEN 'QV' WHEN g.v GLOB '[A-Za-z][A-Za-z]*' THEN UPPER(SUBSTR(g.v, 1, 2)) ELSE g.t "
    "END, "
    "CASE WHEN g.v = '' THEN '999999999999' WHEN g.v GLOB '[A-Za-z][A-Za-z]*' THEN TRIM(SUBSTR(g.v, 3)) "
    "ELSE g.v END FROM ("
    "SELECT l.Cod_Vamal AS c, l.Tara_Origine AS o, h.Cod_Tara_Destinatar AS t, h.Tip_Tranzactie AS n, "
    "h.Cond_Livrare AS i, h.Mod_Transport AS m, l.UM_Supl AS u, COALESCE(TRIM(h.VAT_No_Destinatar), '') AS "
    "v, "
    "SUM(CASE WHEN l.PretUnitar_Valuta_Cost IS NULL THEN l.Valoare_Lei "
    "ELSE l.Cantitate * l.PretUnitar_Valuta_Cost * h.Curs_Schimb END) AS fisc, "
    "SUM(COALESCE(l.Valoare_Stat, CASE WHEN l.PretUnitar_Valuta_Cost IS NULL THEN l.Valoare_Lei "
    "ELSE l.Cantitate * l.PretUnitar_Valuta_Cost * h.Curs_Schimb END)) AS stat, SUM(l.Net) AS net, "
    "SUM(l.Cantitate) AS cant, SUM(l.Cantitate_Supl) AS supl, MIN(l.Denumire) AS nume, "
    "(SELECT t.DESCRIERE FROM Rizor_Udirorore.HS_8 t WHERE t.HS8_COD = l.Cod_Vamal AND t.AN_START <= 2024 "
    "AND (t.AN_END IS NULL OR t.AN_END >= 2024) ORDER BY t.AN_START DESC, t.HS12_COD LIMIT 1) AS descr "
    "FROM Factura_Export_Antet h JOIN Factura_Export_Continut l ON l.Document_Numar = h.Document_Numar "
    "AND l.Document_Data = h.Document_Data "
    "JOIN Rizor_Udirorore.Tip_Operatiune op ON op.Cod_OP = h.Tip_Operatiune "
    "JOIN Rizor_Udirorore.UE_Tari ue ON ue.COD_TARA = h.Cod_Tara_Destinatar "
    "WHERE qo_year(h.Data_Livrarii) = 2024 AND qo_month(h.Data_Livrarii) = 3 AND op.Intrastat = 1 "
    "AND ue.DATA_ADERARII <= h.Document_Data AND ue.COD_TARA <> 'RO' AND h.Anulata = 0 "
    "GROUP BY l.Cod_Vamal, l.Tara_Origine, h.Cod_Tara_Destinatar, h.Tip_Tranzactie, h.Cond_Livrare, "
    "h.Mod_Transport, l.UM_Supl, TRIM(h.VAT_No_Destinatar)) g";

qint64 monthLines(sqlite3* h) {
    sqlite3_stmt* st = nullptr;
    check(h, sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM INTRASTAT", -1, &st, nullptr), SQLITE_OK);
    // COUNT(*) returns one row even for an empty table, so a single step is enough. No filter is
    // applied: rows of every type and month count.
    sqlite3_step(st);
    const qint64 n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

void BM_IntrastatTakeOverBareSqlite(benchmark::State& state) {
    sqlite3* h = openBare(database().companyFile, database().commonFile);
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* ins = nullptr;
    for (auto _ : state) {
        // Takes the write lock at the start rather than at the first change. Delete and insert
        // then commit together, and as the delete comes first, repeated iterations do not pile up
        // rows.
        exec(h, "BEGIN IMMEDIATE");
        // Both statements are prepared anew in every iteration, so parsing and planning are part
        // of the measured time.
        check(h, sqlite3_prepare_v2(h, BareDelete, -1, &del, nullptr), SQLITE_OK);
        sqlite3_bind_text(del, 1, FiscalCode, -1, SQLITE_STATIC);
        check(h, sqlite3_step(del), SQLITE_DONE);
        sqlite3_finalize(del);
        check(h, sqlite3_prepare_v2(h, BareInsert, -1, &ins, nullptr), SQLITE_OK);
        sqlite3_bind_text(ins, 1, FiscalCode, -1, SQLITE_STATIC);
        check(h, sqlite3_step(ins), SQLITE_DONE);
        sqlite3_finalize(ins);
        exec(h, "COMMIT");
    }
    state.counters["groups"] = double(monthLines(h));
    sqlite3_close(h);
}
BENCHMARK(BM_IntrastatTakeOverBareSqlite)->Unit(benchmark::kMillisecond);

void BM_IntrastatTakeOverProcedure(benchmark::State& state) {
    // Called for its effect: the databases are built here, before the loop, and not inside the
    // timing.
    database();
    qo::server::registerIntrastatProcedures();
    db::Connection company;
    company.open(db::ConnectionDescriptor::osAccount(database().folder, QLatin1String(CompanyName)));
    for (auto _ : state) {
        // The command is created and its parameters refreshed in every iteration, so that cost is
        // measured along with the execution.
        db::Command cmd(company, QStringLiteral("Intrastat_O"), db::CommandKind::StoredProcedure);
        cmd.refreshParameters();
        // Parameters 1 to 4 are type, fiscal code, year and month. They must name the same month
        // as the literals in BareDelete and BareInsert for the two timings to be comparable.
        cmd.setValue(1, QStringLiteral("O"));
        cmd.setValue(2, QLatin1String(FiscalCode));
        cmd.setValue(3, QStringLiteral("2024"));
        cmd.setValue(4, QStringLiteral("3"));
        cmd.execute();
    }
    state.counters["groups"] =
        company.scalar(QStringLiteral("SELECT COUNT(*) FROM INTRASTAT WHERE TIP = 'O'")).toDouble();
}
BENCHMARK(BM_IntrastatTakeOverProcedure)->Unit(benchmark::kMillisecond);

} // namespace
