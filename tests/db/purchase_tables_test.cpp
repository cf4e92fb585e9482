// The purchase tables and views as their scripts build them: the register's columns and sums, the
// cascades and the delete guard, the document kinds, and the exchange rates through Return_Curs.
#include "purchase_fixture.h"

#include "support/error_of.h"

#include "platform/db/command.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

class PurchaseTables : public qo::test::PurchaseFixture {
protected:
    // The table name is joined to the text because an identifier cannot be bound as a parameter.
    int count(const char* table) {
        return company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
    // Stores a transport amount under the same four-part key as the header "F1", so that the tests
    // can watch it follow the header when that is re-keyed or deleted.
    void addTotals() {
        company.execute(
            QStringLiteral("INSERT INTO Intrari_Redistribuire_Total (Document_Numar, Document_Data, "
                           "Document_Intern_Data, Cod_Furnizor, Valoare_Transport) "
                           "VALUES ('F1', ?, ?, 'S1', 100)"),
            {DocDate, ReceptionDate});
    }
};

TEST_F(PurchaseTables, RegisterColumnsAndSums) {
    addDocument("4.97", "3");
    addLine(1, "1", "70");
    addLine(2, "1", "50");
    // Fills the sums by hand, so the view is tested apart from the procedures. The factor 5 is on
    // purpose not the document's 4.97: the register must add up the stored lei values, not convert
    // again.
    company.execute(
        QStringLiteral("UPDATE Intrari_Continut SET Valoare_Lei = Valoare_Valuta * 5, Valoare_Stat = 1"));
    // A second document without lines, for the Null sums checked at the end.
    addDocument("5", "0", 0, QStringLiteral("F2"));

    auto rs = company.query(QStringLiteral("SELECT * FROM Lista_Intrari ORDER BY Document_Numar"));
    const QStringList names{
        "Document_Numar", "Document_Data",  "Document_Intern_Numar", "Document_Intern_Data", "Cod_Furnizor",
        "Nume_Partener",  "Doc_Transport",  "Tara_Expeditie",        "Incoterms_COD",        "Moneda",
        "Curs_Schimb",    "Tip_Operatiune", "Tip_Tranzactie",        "Proprietate",          "Validat",
        "Valoare_Valuta", "Valoare_Lei",    "Valoare_Stat",          "Moneda_Stat"};
    // Stops on a wrong count, since the loop below reads the fields by index.
    ASSERT_EQ(rs->fieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(rs->field(i).name, names[i]);
    }
    // The search and filter of the register go by these types.
    EXPECT_EQ(rs->field("Document_Data").adoType, ado::Date);
    EXPECT_EQ(rs->field("Curs_Schimb").adoType, ado::Numeric);
    EXPECT_EQ(rs->field("Validat").adoType, ado::Boolean);
    EXPECT_EQ(rs->field("Valoare_Valuta").adoType, ado::Numeric);
    EXPECT_EQ(rs->field("Valoare_Stat").scale, 2);
    EXPECT_EQ(rs->field("Moneda_Stat").adoType, ado::VarChar);

    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value("Nume_Partener").toString(), QStringLiteral("Furnizor Unu"));
    EXPECT_EQ(rs->value("Document_Data").toDate(), DocDate);
    // 70 + 50 from the lines and 3 from the header's Val_1.
    EXPECT_EQ(text(rs->value("Valoare_Valuta")), QStringLiteral("123")) << "lines and the document's sums";
    // 70 × 5 + 50 × 5 = 600; the header's 3 is not part of this sum.
    EXPECT_EQ(text(rs->value("Valoare_Lei")), QStringLiteral("600"));
    EXPECT_EQ(text(rs->value("Valoare_Stat")), QStringLiteral("2"));
    EXPECT_EQ(rs->value("Moneda_Stat").toString(), QStringLiteral("RON"));
    // On to "F2". Its sums are Null and not 0, although its Val_1 is 0.
    rs->moveNext();
    for (const char* sum : {"Valoare_Valuta", "Valoare_Lei", "Valoare_Stat"})
        EXPECT_EQ(text(rs->value(QLatin1String(sum))), QStringLiteral("Null")) << sum << " without lines";
}

TEST_F(PurchaseTables, ArticlesAndDocumentKinds) {
    company.execute(QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO) VALUES ('A1', 'Articol')"));
    auto articles = company.query(QStringLiteral("SELECT * FROM MA_PF"));
    // MA_PF shows the article just written to MA, with the same number of columns and PU_Materiale
    // still last, at position 8.
    EXPECT_EQ(articles->fieldCount(), 9);
    EXPECT_EQ(articles->field(8).name, QStringLiteral("PU_Materiale"));
    EXPECT_EQ(articles->recordCount(), 1);

    Connection common = open(QLatin1String(CommonDatabase));
    // Sorted in the query, so the comparison does not depend on the order in which the rows were
    // inserted.
    auto kinds = common.query(QStringLiteral("SELECT COD_DOC FROM Documente ORDER BY COD_DOC"));
    QStringList codes;
    for (kinds->moveFirst(); !kinds->eof(); kinds->moveNext())
        codes << kinds->value(0).toString();
    EXPECT_EQ(codes, (QStringList{"AVIZ", "FACT", "PROF"}));
}

TEST_F(PurchaseTables, DeletingAHeaderTakesItsLinesUnlessValidated) {
    addDocument("5");
    addLine(1, "1", "10");
    addLine(2, "1", "20");
    addTotals();
    // A re-keyed document keeps its lines and amount under the new key.
    company.execute(QStringLiteral("UPDATE Intrari_Antet SET Document_Numar = 'F1-A'"));
    EXPECT_EQ(
        company.scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = 'F1-A'"))
            .toInt(),
        2);
    // The transport amount follows the new number as the lines do.
    EXPECT_EQ(
        company.scalar(QStringLiteral("SELECT Document_Numar FROM Intrari_Redistribuire_Total")).toString(),
        QStringLiteral("F1-A"));

    // Sets the flag directly, so the guard is tested on the table itself and not through the
    // validation procedure.
    company.execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 1"));
    EXPECT_EQ(test::errorOf([&] { company.execute(QStringLiteral("DELETE FROM Intrari_Antet")); }),
              qint32(-2147217873));
    // The refused delete must leave the lines in place as well as the header.
    EXPECT_EQ(count("Intrari_Antet"), 1);
    EXPECT_EQ(count("Intrari_Continut"), 2);

    // Taking the flag back is allowed and lifts the guard, so the next delete goes through.
    company.execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 0"));
    // The number is stored as 'F1-A'; the lower-case spelling has to match, since document numbers
    // compare ignoring case.
    company.execute(QStringLiteral("DELETE FROM Intrari_Antet WHERE Document_Numar = 'f1-a'"));
    EXPECT_EQ(count("Intrari_Antet"), 0);
    EXPECT_EQ(count("Intrari_Continut"), 0);
    EXPECT_EQ(count("Intrari_Redistribuire_Total"), 0);
}

TEST_F(PurchaseTables, ReturnCursGivesTheLatestRateOnOrBeforeTheDate) {
    Connection common = open(QLatin1String(CommonDatabase));
    // The rows set up the edge cases: two GBP rates to choose between, a CHF rate followed by a 0,
    // and a USD row whose rate is Null.
    common.execute(
        QStringLiteral("INSERT INTO Rate_Schimb (Moneda, Data_Curs, Curs_Schimb) VALUES "
                       "('GBP', '2024-03-01', 5.7), ('GBP', '2024-03-15', 5.8), "
                       "('CHF', '2024-03-01', 5.1), ('CHF', '2024-03-10', 0), ('USD', '2024-03-01', NULL)"));
    // Read-only logins get rates too.
    Connection reader = open(QLatin1String(CommonDatabase), true);
    // Return_Curs is looked up in the registry, so this connection needs it before the first
    // command runs.
    reader.setProcedures(registry);
    struct Case {
        const char* currency;
        // A variant, because the day may arrive as a date or as text.
        QVariant day;
        const char* rate;
    };
    // On 10 March the GBP rate of the 15th is still ahead, so 5.7 applies; on the 15th itself it
    // is already 5.8, and before 1 March there is none. RON gives 1 without having a row. The CHF
    // rate of 0 does not fall back to the earlier 5.1.
    const Case cases[] = {
        {"GBP", QDate(2024, 3, 10), "5.7"},
        {"GBP", QDate(2024, 3, 15), "5.8"},
        {"gbp", QStringLiteral("2024-03-20"), "5.8"},
        {"GBP", QDate(2024, 2, 29), "Null"},
        {"RON", QDate(2024, 3, 10), "1"},
        {"CHF", QDate(2024, 3, 12), "Null"}, // the rate in force is 0: none rather than 0
        {"USD", QDate(2024, 3, 12), "Null"},
        {"EUR", QDate(2024, 3, 12), "Null"},
        {"", QDate(2024, 3, 12), "Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.day.toString().toStdString());
        Command cmd(reader, QStringLiteral("Return_Curs"), CommandKind::StoredProcedure);
        // Loads the parameter list, so that the positions set below exist.
        cmd.refreshParameters();
        cmd.setValue(1, QString::fromLatin1(c.currency));
        cmd.setValue(2, c.day);
        // Position 3 also carries the result. Starting it at 0 shows that a Null read back was
        // really written by the procedure.
        cmd.setValue(3, 0);
        cmd.execute();
        EXPECT_EQ(text(cmd.value(3)), QLatin1String(c.rate));
    }
    Command bad(reader, QStringLiteral("Return_Curs"), CommandKind::StoredProcedure);
    bad.refreshParameters();
    bad.setValue(1, QStringLiteral("GBP"));
    // Text that is no date raises an error, unlike an unknown currency, which quietly gives Null.
    bad.setValue(2, QStringLiteral("31.02.x"));
    EXPECT_EQ(test::errorOf([&] { bad.execute(); }), err::EngineError);
}

} // namespace
