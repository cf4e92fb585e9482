// The take-over of a large month against a plain INSERT ... SELECT of the same rows through the SQLite C
// API with the source attached. Runs when QO_BENCHMARK is set (SQLite only); prints the figures.
#include "brend_fixture.h"

#include "support/foreign_database.h"

#include "server/import_procedures.h"
#include "server/server.h"

#include <QElapsedTimer>

#include <sqlite3.h>

using namespace qo;
using namespace qo::server;

namespace {

// A month of `documents` purchase documents of `perDocument` lines each in a source database.
QString largeMonth(int documents, int perDocument) {
    // Document n gets day 1 + n % 28, so the days run from 01 to 28 and stay inside March: n = 5
    // gives '06', n = 27 gives '28'. The lines are a cross join of all documents with 1 to
    // perDocument, so the source must hold no other documents. The space after each modulo sign
    // matters, because "%2" without it would be taken by arg() as a place for a value.
    return QStringLiteral(
               "WITH RECURSIVE d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < %1) "
               "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
               "Cod_Furnizor, "
               "Tara_Furnizor, Moneda, Curs_Schimb, Factura_TVA, Proc_TVA) SELECT 'M' || n, "
               "'2024-03-' || substr('0' || (1 + n % 28), -2), '2024-03-' || substr('0' || (1 + n % 28), "
               "-2), 'DE01', "
               "'DE', 'EUR', 5, 0, 19 FROM d;\n"
               "WITH RECURSIVE p(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM p WHERE k < %2) "
               "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
               "Cod_Furnizor, "
               "Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, "
               "Cod_Vamal) SELECT a.Document_Numar, a.Document_Data, a.Document_Intern_Data, a.Cod_Furnizor, "
               "p.k, 'A' || p.k, 'Articol', 'buc', 2, 10 * p.k, 'DE', 1, "
               "CASE WHEN p.k % 2 = 0 THEN '61012010' ELSE '50020000' END FROM Intrari_Antet a, p;\n")
        .arg(documents)
        .arg(perDocument);
}

class BrendSpeed : public test::BrendFixture {};

// Times the take-over procedures first and the plain copy second, on the same company file and the
// same source. Only the two copying steps are held against the plain copy; the two completion
// steps are timed and printed but have no limit.
TEST_F(BrendSpeed, AMonthOfAHundredThousandLinesWithinTwiceAPlainCopy) {
    if (qEnvironmentVariableIsEmpty("QO_BENCHMARK") || onPostgres())
        GTEST_SKIP() << "set QO_BENCHMARK to run (SQLite)";
    // 5000 documents of 20 lines each make the 100000 lines checked below.
    test::createForeignDatabase(serverName(), QStringLiteral("Brend_Mare"),
                                dataFile(QStringLiteral("brend_company.sql")) + largeMonth(5000, 20));
    const QString from = QStringLiteral("01.03.2024"), to = QStringLiteral("31.03.2024");
    QElapsedTimer t;
    t.start();
    call(QLatin1String(brend::IntrariPreluare), copyParameters(QStringLiteral("Brend_Mare"), from, to));
    call(QLatin1String(brend::IntrariPreluareContinut),
         copyParameters(QStringLiteral("Brend_Mare"), from, to));
    // restart() returns the time since the last start and begins again at zero, so each figure
    // covers only the calls just above it.
    const qint64 copy = t.restart();
    call(QLatin1String(brend::IntrariSetareUe), {from, to});
    const qint64 values = t.restart();
    call(QLatin1String(brend::HsSuplPreluateIn), {from, to});
    const qint64 units = t.restart();
    // The figures mean nothing if rows are missing, so the full count is asserted first. The
    // checks after it make sure that both completion steps really reached their lines.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")), 100000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Valoare_Stat IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM Intrari_Continut WHERE UM_Supl IS NULL AND Cod_Vamal = '61012010'")),
              0);
    // Clears the documents taken over, so that the plain copy below inserts the same month afresh.
    company.execute(QStringLiteral("DELETE FROM Intrari_Antet"));

    const QString companyFile = server().dataFileOf(QLatin1String(Company));
    const QString sourceFile = server().dataFileOf(QStringLiteral("Brend_Mare"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(companyFile.toUtf8().constData(), &db), SQLITE_OK);
    // Both inserts run in one transaction, so the reference pays for a single commit. The lines
    // get the constant 'PRELUAT', the same mark that the take-over puts on its lines.
    const QByteArray plain =
        QStringLiteral(
            "ATTACH DATABASE '%1' AS s; BEGIN; "
            "INSERT INTO main.Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, "
            "Tip_Tranzactie, Incoterms_COD, Mod_Transport, VAT_No_Vanzator, Tara_Furnizor, Tara_Expeditie, "
            "Moneda, "
            "Curs_Schimb, Factura_TVA, Proc_TVA) SELECT Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, Tip_Tranzactie, Incoterms_COD, Mod_Transport, VAT_No_Vanzator, Tara_Furnizor, "
            "Tara_Expeditie, Moneda, Curs_Schimb, Factura_TVA, Proc_TVA FROM s.Intrari_Antet; "
            "INSERT INTO main.Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
            "Cod_Furnizor, "
            "Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, "
            "Cod_Vamal, "
            "Preluat) SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, "
            "Document_Pozitia, "
            "Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, Cod_Vamal, 'PRELUAT' "
            "FROM "
            "s.Intrari_Continut; COMMIT;")
            .arg(sourceFile)
            .toUtf8();
    // Closed before the second connection writes to the same file, so that the two cannot block
    // each other. The timer restarts afterwards, which keeps the closing out of the reference
    // time.
    company.close();
    t.restart();
    char* message = nullptr;
    const int rc = sqlite3_exec(db, plain.constData(), nullptr, nullptr, &message);
    const qint64 reference = t.elapsed();
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // The message is allocated by SQLite and has to be released by its own function; on success it
    // is null, and freeing null does nothing.
    sqlite3_free(message);
    sqlite3_close(db);
    printf("take-over copy %lld ms, plain copy %lld ms, value completion %lld ms, unit completion %lld ms\n",
           copy, reference, values, units);
    // The fixed 50 ms keeps small timing noise from deciding the result: a plain copy of 400 ms
    // allows the take-over 850 ms.
    EXPECT_LE(copy, 2 * reference + 50);
}

} // namespace
