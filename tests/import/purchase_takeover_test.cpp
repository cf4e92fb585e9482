/*
 * Runs Purchase_Takeover against a company database and compares what it stored, how it ended and
 * which status texts it gave. The fixture prepares an input whose controls are good enough to
 * succeed, and a test then changes just the controls, structure or buffer it is about. The buffer
 * has to be set before run(), which passes the input on and gathers the status texts; column() and
 * count() then read the tables back. Since input and database live on within a test, a second
 * run() meets what the first one stored.
 */
#include "import/buffered/purchase_takeover.h"
#include "platform/core/error.h"
#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/purchase_procedures.h"
#include "server/report_rows.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace db = qo::platform::db;
namespace buffered = qo::import::buffered;

namespace {

// A company with one supplier, a known article and structures over the buffer columns
// 1 code, 2 quantity, 3 value, 4 name, 5 unit.
class PurchaseTakeover : public qo::test::DbFixture {
protected:
    // The takeover calls its procedures through the company connection, so the registry is
    // attached and filled before any test runs. The controls are plain text, as a window would
    // give them; rate, VAT rate, DV date and unit are left blank on purpose, so that their
    // defaults come into play.
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company = open(QLatin1String(Company));
        company.setProcedures(registry);
        qo::server::registerPurchaseProcedures(*registry);
        company.execute(
            QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'F')"));
        company.execute(
            QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, "
                           "Tara_Origine) VALUES ('K1', 'Cunoscut', 'KG', '12345678', 0.5, 'DE')"));
        // The place in the list is the buffer column. "Full" reads all five, while "Positions"
        // reads the second one as the line position, which lets a test force two lines onto the
        // same number.
        addStructure(QStringLiteral("Full"), {"Cod_MA_PF", "Cantitate", "Valoare_Valuta", "Denumire", "UM"});
        addStructure(QStringLiteral("CodeOnly"), {"Cod_MA_PF", "Cantitate"});
        addStructure(QStringLiteral("NoCode"), {"Denumire", "Cantitate"});
        addStructure(QStringLiteral("Positions"), {"Cod_MA_PF", "Document_Pozitia"});
        input.structure = QStringLiteral("Full");
        input.controls = {{"TXT_DocumentNumar", "F1"},
                          {"TXT_DocumentData", "15.03.2024"},
                          {"TXT_ReceptieData", "16.03.2024"},
                          {"Combo_Furnizor", "S1"},
                          {"Combo_Moneda", "RON"},
                          {"TXT_Curs", ""},
                          {"TXT_ProcTVA", ""},
                          {"TXT_DVData", ""},
                          {"TXT_Suma_1", "0"},
                          {"Check_TVA_Furnizor", "0"},
                          {"DEF_UM", ""},
                          {"DEF_CodVamal", "99999999"},
                          {"DEF_Combo_TaraOrigine", "IT"},
                          {"TXT_Observatii", "unu\r\ndoi"}};
    }

    // Columns are numbered from 1 in list order. All go to Intrari_Continut with Antet 0, so the
    // buffer feeds only the lines and the header comes from the controls.
    void addStructure(const QString& name, const QStringList& columns) {
        company.execute(
            QStringLiteral(
                "INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
                "Structura, Extensie_Fisier) VALUES (?, 'ACHIZITIE', 'TEXT', 'DELIMITATA', 'csv')"),
            {name});
        int n = 0;
        for (const QString& c : columns)
            company.execute(
                QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                               "Tabel_Destinatie, Dest_ColumnName, Antet) "
                               "VALUES (?, ?, 'Intrari_Continut', ?, 0)"),
                {name, ++n, c});
    }

    // There are always five text fields, F1 to F5, but a row may give fewer values, as the
    // two-column structures do. An empty list gives a buffer with fields and no rows, which is not
    // the same as no buffer.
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

    // The status list is emptied first, so last() and the counts speak of this run alone. The
    // second member of the sink is left empty.
    buffered::TakeoverResult run() {
        statuses.clear();
        return buffered::Purchase_Takeover(company, input,
                                           {[this](const QString& s) { statuses.append(s); }, {}});
    }

    // Turns each row into one string with bars between the fields. NULL becomes "Null", so it can
    // be told from an empty text, and decimals are normalised, so 2.00 and 2 compare equal. Give
    // an ORDER BY when more than one row is expected.
    QStringList column(const QString& sql) {
        QStringList out;
        auto rs = company.query(sql);
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList parts;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                parts.append(v.isNull() ? QStringLiteral("Null")
                             : v.userType() == qMetaTypeId<qo::Decimal>()
                                 ? v.value<qo::Decimal>().normalized().toString()
                                 : v.toString());
            }
            out.append(parts.join(QLatin1Char('|')));
        }
        return out;
    }
    // A table name cannot be bound as a parameter, so it is joined into the statement.
    int count(const QString& table) {
        return company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Declared before the connection, so it is destroyed after it.
    std::shared_ptr<db::ProcedureRegistry> registry = std::make_shared<db::ProcedureRegistry>();
    db::Connection company;
    buffered::TakeoverInput input;
    QStringList statuses;
};

TEST_F(PurchaseTakeover, HeaderDefaultsInLeiAndLinesCompletedFromKnownNewAndRepeatedArticles) {
    // "n1" has no name and takes PRELUAT; its unit L comes from the buffer, its customs code and
    // country from the DEF_ controls. Net tells the two rows apart: Null on the line that creates
    // the article, 0 on the one that finds it without a weight.
    setBuffer({{"K1", "4", "10", "", ""}, {"n1", "2", "5", "", "L"}, {"N1", "3", "6", "", ""}});
    const auto result = run();
    ASSERT_EQ(result.end, buffered::TakeoverEnd::Done) << statuses.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.lines, 3);
    // A blank VAT rate is stored as 19, the rate in lei as 1 and a blank DV date as Null, while
    // the sum "0" stays a real 0. The line break in the remarks is kept.
    EXPECT_EQ(
        column(QStringLiteral("SELECT Proc_TVA, Curs_Schimb, DV_Data, Val_1, Observatii FROM Intrari_Antet")),
        QStringList{QStringLiteral("19|1|Null|0|unu\r\ndoi")});
    // The known article completes its line (Net = 0.5 * 4); "n1" is new and "N1" is the same code in
    // other letters: it finds the article the first row created.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT Document_Pozitia, Cod_MA_PF, Denumire, UM, Cod_Vamal, Tara_Origine, Net, "
                  "Preluat FROM Intrari_Continut ORDER BY Document_Pozitia")),
              (QStringList{QStringLiteral("1|K1|Cunoscut|KG|12345678|DE|2|PRELUAT"),
                           QStringLiteral("2|n1|PRELUAT|L|99999999|IT|Null|PRELUAT"),
                           QStringLiteral("3|N1|PRELUAT|L|99999999|IT|0|PRELUAT")}));
    // Just one article is added for "n1" and "N1", under the spelling met first. Its English name
    // is an empty text, not Null.
    EXPECT_EQ(column(QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal FROM MA "
                                    "WHERE Cod_MA_PF <> 'K1'")),
              QStringList{QStringLiteral("n1|PRELUAT||L|99999999")});
    EXPECT_EQ(statuses.last(), QStringLiteral("OK :  F1 din : 15.03.2024"));
}

TEST_F(PurchaseTakeover, AnExistingKeyStopsWithNothingWrittenAlsoAfterAGoodRun) {
    setBuffer({{"K1", "1", "1", "", ""}});
    // Asserted, because the next run is a duplicate only if this one stored its document.
    ASSERT_EQ(run().end, buffered::TakeoverEnd::Done);
    EXPECT_EQ(run().end, buffered::TakeoverEnd::Duplicate);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 1);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 1);
    // The same number with another reception date is another document.
    input.controls[QStringLiteral("TXT_ReceptieData")] = QStringLiteral("17.03.2024");
    EXPECT_EQ(run().end, buffered::TakeoverEnd::Done);
}

TEST_F(PurchaseTakeover, StopsAndRefusals) {
    setBuffer({{"K1", "1", "1", "", ""}});
    // A structure without an article-code column keeps the header alone.
    input.structure = QStringLiteral("NoCode");
    // The header is stored before the missing article column ends the run, and it stays.
    EXPECT_EQ(run().end, buffered::TakeoverEnd::NoArticleColumn);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 1);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 0);
    // A key date that does not read stops before anything is stored.
    input.controls[QStringLiteral("TXT_DocumentNumar")] = QStringLiteral("F2");
    // The pattern is right but February has no 31st day. The number was changed too, so the header
    // left by the first half cannot make this run end as a duplicate.
    input.controls[QStringLiteral("TXT_DocumentData")] = QStringLiteral("31.02.2024");
    EXPECT_EQ(run().end, buffered::TakeoverEnd::BadDate);
    EXPECT_EQ(statuses.last(), QStringLiteral("EROARE : 13 - Type mismatch"));
    // The one header is still that of the first half.
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 1);
}

TEST_F(PurchaseTakeover, AColumnThatCannotBeSetKeepsItsDefaultAndTheRowIsStored) {
    input.structure = QStringLiteral("CodeOnly");
    input.controls[QStringLiteral("DEF_CodVamal")] = QStringLiteral("12345678901");
    // "12,5x" is not a number, and the customs code set above is too long for its column.
    setBuffer({{"X1", "12,5x"}, {"X2", "2"}});
    const auto result = run();
    // A refused column does not cost the row: both lines are counted, and the fields that could
    // not be set are read back as Null below.
    EXPECT_EQ(result.lines, 2);
    // The quantity is refused once, the 11-character customs code for each article and each line.
    EXPECT_EQ(std::count_if(
                  statuses.begin(), statuses.end(),
                  [](const QString& s) { return s.startsWith(QStringLiteral("EROARE : -2147217887 - ")); }),
              5);
    EXPECT_EQ(column(QStringLiteral("SELECT Cod_Vamal FROM MA WHERE Cod_MA_PF = 'X1'")),
              QStringList{QStringLiteral("Null")});
    EXPECT_EQ(
        column(QStringLiteral("SELECT Cod_MA_PF, Cantitate FROM Intrari_Continut ORDER BY Document_Pozitia")),
        (QStringList{QStringLiteral("X1|Null"), QStringLiteral("X2|2")}));
}

TEST_F(PurchaseTakeover, AnotherCurrencyWithoutRateStoresNoRateAndSaysSo) {
    input.controls[QStringLiteral("Combo_Moneda")] = QStringLiteral("EUR");
    // With no rows the header is the only thing stored, which is all this test needs.
    setBuffer({});
    EXPECT_EQ(run().end, buffered::TakeoverEnd::Done);
    // The date in the text is that of the reception, 16.03, not that of the document, 15.03. The
    // missing rate does not stop the run: it ends as Done, with Null stored instead of the 1 used
    // for lei.
    EXPECT_TRUE(statuses.contains(QStringLiteral("Nu exista curs de schimb pentru EUR la data 16.03.2024")));
    EXPECT_EQ(column(QStringLiteral("SELECT Curs_Schimb FROM Intrari_Antet")),
              QStringList{QStringLiteral("Null")});
}

TEST_F(PurchaseTakeover, ARefusedLineIsPassedOverAndTheOthersStay) {
    input.structure = QStringLiteral("Positions");
    // The second column is the position here, so the second row repeats position 7 in the same
    // document and is refused. The third row must still be taken, and the result counts only
    // stored lines: 2 of 3.
    setBuffer({{"K1", "7"}, {"K1", "7"}, {"K1", "9"}});
    const auto result = run();
    EXPECT_EQ(result.end, buffered::TakeoverEnd::Done);
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(
        column(QStringLiteral("SELECT Document_Pozitia FROM Intrari_Continut ORDER BY Document_Pozitia")),
        (QStringList{QStringLiteral("7"), QStringLiteral("9")}));
    EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(),
                            [](const QString& s) { return s.startsWith(QStringLiteral("EROARE : ")); }));
}

TEST_F(PurchaseTakeover, ARunStoppedHalfwayLeavesNothingAndTheRerunCompletes) {
    setBuffer({{"NEW1", "1", "1", "", ""}, {"NEW2", "1", "1", "", ""}, {"NEW3", "1", "1", "", ""}});
    int taken = 0;
    // The counter moves only on texts that begin with "Se preia", because && tests the prefix
    // first. The throw therefore comes at the second such text, when the run is already under way.
    const buffered::TakeoverSink dying{[&](const QString& s) {
                                           if (s.startsWith(QStringLiteral("Se preia")) && ++taken == 2)
                                               throw std::runtime_error("killed");
                                       },
                                       {}};
    // Called directly, since run() would put in its own sink. The exception must pass through to
    // the caller instead of being turned into a status text.
    EXPECT_THROW(buffered::Purchase_Takeover(company, input, dying), std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 0);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 0);
    // Only the seeded K1 is left: header, lines and new articles are undone together, not just the
    // lines.
    EXPECT_EQ(count(QStringLiteral("MA")), 1);
    // The key is the same as in the stopped run. Had its header stayed, this run would end as
    // Duplicate.
    const auto result = run();
    EXPECT_EQ(result.end, buffered::TakeoverEnd::Done);
    EXPECT_EQ(result.lines, 3);
    // K1 and the three new articles.
    EXPECT_EQ(count(QStringLiteral("MA")), 4);
}

TEST_F(PurchaseTakeover, AnEmptyBufferStoresTheHeaderAlone) {
    setBuffer({});
    const auto result = run();
    EXPECT_EQ(result.end, buffered::TakeoverEnd::Done);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 1);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 0);
    // The customs duty step is reached even when there are no lines to work on.
    EXPECT_TRUE(statuses.contains(QStringLiteral("Calculez taxele vamale . . . . . ")));
}

} // namespace
