/*
 * Runs the buffered export take-over against a company database and reads back the invoice header,
 * the lines and the articles it stored. Each test names one of the column structures that SetUp
 * stores, fills the row buffer through setBuffer and calls run, which gathers the status texts.
 * The structure decides which table column a buffer column feeds, so the same row means something
 * else under Full than under Odd. Input and company live through a whole test, so a second run
 * meets the rows of the first unless the document number or date is changed.
 */
#include "import/buffered/export_takeover.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/export_procedures.h"
#include "server/report_rows.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace db = qo::platform::db;
namespace buffered = qo::import::buffered;

namespace {

// A company with a known article and structures over the buffer columns
// 1 code, 2 quantity, 3 value, 4 customs code, 5 unit.
class ExportTakeover : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company = open(QLatin1String(Company));
        company.setProcedures(registry);
        qo::server::registerExportProcedures(*registry);
        // K1 has a customs code and a weight, K2 below has neither, so the two show a line
        // completed from a full article and from an almost empty one.
        company.execute(
            QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta) "
                           "VALUES ('K1', 'Cunoscut', 'KG', '12345678', 0.2)"));
        company.execute(
            QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM) VALUES ('K2', 'Gol', 'M')"));
        // The order of the names is the mapping: the n-th name takes buffer column n, so under
        // Full the fourth value of a row is its customs code and the fifth its unit.
        addStructure(QStringLiteral("Full"), {"Cod_MA_PF", "Cantitate", "Valoare", "Cod_Vamal", "UM"});
        addStructure(QStringLiteral("CodeOnly"), {"Cod_MA_PF", "Cantitate", "Valoare"});
        addStructure(QStringLiteral("NoCode"), {"Denumire", "Cantitate"});
        // Nu_Exista is no column of the lines table, and Pozitia and Tara_Origine are fed from the
        // buffer columns that Full reads as customs code and unit.
        addStructure(QStringLiteral("Odd"), {"Cod_MA_PF", "Nu_Exista", "Valoare", "Pozitia", "Tara_Origine"});
        input.structure = QStringLiteral("Full");
        input.companyFiscalCode = QStringLiteral("RO123");
        // Number and date identify the invoice, so tests change them to start another one. The
        // DEF_ boxes are left blank so that the take-over's own defaults show first.
        input.controls = {{"TXT_DocumentNumar", "E1"},
                          {"TXT_DocumentData", "15.03.2024"},
                          {"TXT_Data_Livrarii", "16.03.2024"},
                          {"TXT_Curs", "5"},
                          {"TXT_ProcTVA", "0"},
                          {"CMB_ModCalcul", "1"},
                          {"CMB_Moneda", "EUR"},
                          {"TXT_Vanzator", "V"},
                          {"TXT_CF", "RO999"},
                          {"TXT_Suma_1", ""},
                          {"TXT_DVData", ""},
                          {"Scutit_TVA", "1"},
                          {"CHK_Incasare", "1"},
                          {"DEF_UM", ""},
                          {"DEF_CodVamal", ""}};
    }

    // Stores one header row and then one column row per name. The column rows name the structure,
    // so the header has to exist before them.
    void addStructure(const QString& name, const QStringList& columns) {
        company.execute(
            QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
                           "Structura, Extensie_Fisier) VALUES (?, 'EXPORT', 'TEXT', 'DELIMITATA', 'csv')"),
            {name});
        // Raised before use in the parameter list, so the stored column numbers start at 1.
        int n = 0;
        for (const QString& c : columns)
            company.execute(
                QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                               "Tabel_Destinatie, Dest_ColumnName, Antet) "
                               "VALUES (?, ?, 'Factura_Export_Continut', ?, 0)"),
                {name, ++n, c});
    }

    // Makes five text fields F1 to F5 whatever the rows hold. A row may be shorter, such as the
    // three values given for CodeOnly.
    void setBuffer(const QList<QStringList>& rows) {
        QList<db::FieldInfo> fields;
        for (int i = 0; i < 5; ++i)
            fields.append(server::reportrows::textField(QStringLiteral("F%1").arg(i + 1), 255));
        db::RecordsetBuilder b(fields);
        for (const QStringList& r : rows) {
            for (const QString& v : r)
                b.appendText(v);
            b.endRow();
        }
        input.buffer = b.finish();
    }

    buffered::TakeoverResult run() {
        // Emptied first, so checks on the texts see the latest run and not an earlier one of the
        // same test.
        statuses.clear();
        return buffered::Export_Takeover(company, input,
                                         {[this](const QString& s) { statuses.append(s); }, {}});
    }

    // The rows of a query, one text each with its columns joined by "|".
    std::string column(const QString& sql) { return rows(sql).join(QLatin1Char('\n')).toStdString(); }
    // Nulls become the word Null, and decimals lose their trailing zeros, so an expected 12.5 does
    // not depend on the scale of the column. A query without rows gives an empty list.
    QStringList rows(const QString& sql) {
        QStringList out;
        auto rs = company.query(sql);
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList parts;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                // Null is tested first because toString would turn it into an empty text, the same
                // as a blank value.
                parts.append(v.isNull() ? QStringLiteral("Null")
                             : v.userType() == qMetaTypeId<qo::Decimal>()
                                 ? v.value<qo::Decimal>().normalized().toString()
                                 : v.toString());
            }
            out.append(parts.join(QLatin1Char('|')));
        }
        return out;
    }
    int count(const QString& table) {
        return company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // Compares the start only, so a test can count an error by its number without fixing the
    // wording that follows.
    long errors(const QString& start) const {
        return std::count_if(statuses.begin(), statuses.end(),
                             [&](const QString& s) { return s.startsWith(start); });
    }

    std::shared_ptr<db::ProcedureRegistry> registry = std::make_shared<db::ProcedureRegistry>();
    db::Connection company;
    buffered::TakeoverInput input;
    QStringList statuses;
};

TEST_F(ExportTakeover, HeaderAndLinesFromKnownNewAndRepeatedArticles) {
    // Unit prices follow from value over quantity: 100 / 5 = 20, 10 / 2 = 5 and 100 / 8 = 12.5,
    // while 5 / 0 fails.
    setBuffer({{"K1", "5", "100", "00001111", ""},
               {"K2", "2", "10", "", ""},
               {"n1", "8", "100", "22222222", "L"},
               {"N1", "0", "5", "", ""}});
    const auto result = run();
    ASSERT_EQ(result.end, buffered::TakeoverEnd::Done) << statuses.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.lines, 4);
    // The seller's codes are the company's fiscal code RO123, not the RO999 held by the TXT_CF
    // box.
    EXPECT_EQ(
        column(QStringLiteral("SELECT Curs_Schimb, SeIncaseaza, Scutit_TVA, Adauga_valoare_1, Data_DVE, "
                              "Explicatii_TVA, VAT_No_Vanzator, Cod_Vanzator, Cod_Tara_Vanzator, Vanzator "
                              "FROM Factura_Export_Antet")),
        "5|true|true|0|Null|SCUTIT CU DREPT DE DEDUCERE|RO123|RO123|RO|V");
    // K1: the customs code of four zeros and the blank unit come from the article, Net = 0.2 * 5;
    // K2 has no customs code nor mass; "n1" is new, "N1" finds it in other letters; a quantity of 0
    // leaves the unit price empty with the division error shown.
    EXPECT_EQ(column(QStringLiteral("SELECT Pozitia, Cod_MA_PF, Denumire, UM, Cod_Vamal, Tara_Origine, Net, "
                                    "Pret_Unitar, Valoare_2, Unitar_Valoare_2, Preluat "
                                    "FROM Factura_Export_Continut ORDER BY Pozitia")),
              "1|K1|Cunoscut|KG|12345678|RO|1|20|0|0|PRELUAT\n2|K2|Gol|M|XXXXXXXX|RO|0|5|0|0|PRELUAT\n3|n1|"
              "PRELUAT|L|22222222|RO|0|12.5|0|0|PRELUAT\n4|N1|PRELUAT|L|22222222|RO|0|Null|0|0|PRELUAT");
    // One new article for the two rows n1 and N1, spelled as the first of them. Full maps no name
    // column, so the names are fixed texts.
    EXPECT_EQ(column(QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal FROM MA "
                                    "WHERE Cod_MA_PF NOT IN ('K1', 'K2')")),
              "n1|PRELUAT|XXXXX|L|22222222");
    EXPECT_TRUE(statuses.contains(QStringLiteral("EROARE : 11 - Division by zero")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Calculez valorile . . . . . ")));
    // The value completion ran: the lines carry their calculation mode.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT COUNT(*) FROM Factura_Export_Continut WHERE Mod_Calcul_Valoare IS NULL")),
              "0");
    // The closing text repeats the date as it was typed in the box.
    EXPECT_EQ(statuses.last(), QStringLiteral("OK :  E1 din : 15.03.2024"));
}

TEST_F(ExportTakeover, NewArticlesAndLinesTakeTheDefaultBoxesOrTheirOwnDefaults) {
    input.structure = QStringLiteral("CodeOnly");
    setBuffer({{"X1", "1", "3"}});
    ASSERT_EQ(run().end, buffered::TakeoverEnd::Done);
    // With both DEF_ boxes blank a new article gets BUC and 00000000.
    EXPECT_EQ(column(QStringLiteral("SELECT Denumire_EN, UM, Cod_Vamal FROM MA WHERE Cod_MA_PF = 'X1'")),
              "XXXXX|BUC|00000000");
    // The COALESCE tells Null from blank: no dash in the result means the line holds an empty
    // customs code, although its article got 00000000.
    EXPECT_EQ(column(QStringLiteral("SELECT UM, COALESCE(Cod_Vamal, '-') FROM Factura_Export_Continut")),
              "BUC|");
    // Without another number the second run would end as Duplicate and never reach the defaults.
    input.controls[QStringLiteral("TXT_DocumentNumar")] = QStringLiteral("E2");
    input.controls[QStringLiteral("DEF_UM")] = QStringLiteral("KG");
    input.controls[QStringLiteral("DEF_CodVamal")] = QStringLiteral("11112222");
    setBuffer({{"X2", "1", "3"}});
    ASSERT_EQ(run().end, buffered::TakeoverEnd::Done);
    EXPECT_EQ(column(QStringLiteral("SELECT UM, Cod_Vamal FROM MA WHERE Cod_MA_PF = 'X2'")), "KG|11112222");
}

TEST_F(ExportTakeover, AnExistingKeyStopsAndAnotherDateIsANewInvoice) {
    setBuffer({{"K1", "1", "1", "", ""}});
    ASSERT_EQ(run().end, buffered::TakeoverEnd::Done);
    // The same input again is refused as a whole: the line count below stays at 1.
    EXPECT_EQ(run().end, buffered::TakeoverEnd::Duplicate);
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Continut")), 1);
    // The date is part of the key, so number E1 with another date is stored beside the first
    // invoice.
    input.controls[QStringLiteral("TXT_DocumentData")] = QStringLiteral("16.03.2024");
    EXPECT_EQ(run().end, buffered::TakeoverEnd::Done);
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Antet")), 2);
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Continut")), 2);
}

TEST_F(ExportTakeover, StopsWithoutArticleColumnOrReadableDate) {
    setBuffer({{"K1", "1", "1", "", ""}});
    input.structure = QStringLiteral("NoCode");
    EXPECT_EQ(run().end, buffered::TakeoverEnd::NoArticleColumn);
    // The header is already stored when the missing article column ends the run, so it stays
    // without lines and the value calculation is not announced.
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Antet")), 1);
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Continut")), 0);
    EXPECT_FALSE(statuses.contains(QStringLiteral("Calculez valorile . . . . . ")));
    // A fresh number, so that the run fails on the date and not on the header kept from the run
    // above.
    input.controls[QStringLiteral("TXT_DocumentNumar")] = QStringLiteral("E2");
    // February has no 31st day; the run stops before a header is written, and the count stays at
    // 1.
    input.controls[QStringLiteral("TXT_DocumentData")] = QStringLiteral("31.02.2024");
    EXPECT_EQ(run().end, buffered::TakeoverEnd::BadDate);
    EXPECT_EQ(statuses.last(), QStringLiteral("EROARE : 13 - Type mismatch"));
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Antet")), 1);
}

TEST_F(ExportTakeover, BadMappingsAreShownAndRefusedLinesPassedOver) {
    // An absent column, a column beyond the row: shown, the line stored. Two rows at position 7: the
    // second is refused and the third stays.
    input.structure = QStringLiteral("Odd");
    // Under Odd the first row reads: article K1, x for the absent column, value 4, position 7,
    // country DE.
    setBuffer({{"K1", "x", "4", "7", "DE"}, {"K1", "x", "4", "7", "DE"}, {"K1", "x", "4", "9", ""}});
    const auto result = run();
    EXPECT_EQ(result.end, buffered::TakeoverEnd::Done);
    // Three rows were read but the repeated position 7 is not counted as taken.
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(column(QStringLiteral("SELECT Pozitia, Valoare, Tara_Origine FROM Factura_Export_Continut "
                                    "ORDER BY Pozitia")),
              "7|4|DE\n9|4|RO");
    // Three and not two: the refused row reported its absent column as well.
    EXPECT_EQ(errors(QStringLiteral("EROARE : 3265 - ")), 3)
        << statuses.join(QLatin1Char('\n')).toStdString(); // the absent column, once a row
}

TEST_F(ExportTakeover, ARunStoppedHalfwayLeavesNothingAndTheRerunCompletes) {
    setBuffer({{"NEW1", "1", "1", "", ""}, {"NEW2", "1", "1", "", ""}, {"NEW3", "1", "1", "", ""}});
    int taken = 0;
    // Throws at the second line announced, when the header and part of the work are done but the
    // third row is not.
    const buffered::TakeoverSink dying{[&](const QString& s) {
                                           if (s.startsWith(QStringLiteral("Se preia")) && ++taken == 2)
                                               throw std::runtime_error("killed");
                                       },
                                       {}};
    EXPECT_THROW(buffered::Export_Takeover(company, input, dying), std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Antet")), 0);
    EXPECT_EQ(count(QStringLiteral("Factura_Export_Continut")), 0);
    // Only K1 and K2 are left, so the articles created on the way are undone together with the
    // invoice.
    EXPECT_EQ(count(QStringLiteral("MA")), 2);
    // The same number and date are accepted again because no header remained to make them a
    // duplicate.
    EXPECT_EQ(run().lines, 3);
    EXPECT_EQ(count(QStringLiteral("MA")), 5);
}

} // namespace
