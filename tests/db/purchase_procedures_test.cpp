// The purchase procedures on a small document: values in lei, the two spreads, validation, and a
// failure part-way that leaves the document as it was.
#include "purchase_fixture.h"

#include "support/error_of.h"

#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

class PurchaseProcedures : public qo::test::PurchaseFixture {
protected:
    // Gives the stored transport amount, currency and rate, or an empty list when no amount is
    // stored. The query has no key filter, so it suits tests that keep a single document.
    QStringList totalsRow() {
        auto rs = company.query(QStringLiteral("SELECT Valoare_Transport, Valoare_Transport_Moneda, "
                                               "Valoare_Transport_Curs FROM Intrari_Redistribuire_Total"));
        if (rs->recordCount() == 0)
            return {};
        return {text(rs->value(0)), rs->value(1).toString(), text(rs->value(2))};
    }
};

TEST_F(PurchaseProcedures, CalculValoriCompletesTheLinesInLei) {
    // 10 lei of additional sums spread by value over 200 and 100, in the currency, at 4.9751.
    addDocument("4.9751", "30");
    // The three lines cover the three kinds of percent: 0, none at all, and one of the line's own.
    // The third has a value of 0, so its shares and results must come out as 0.
    addLine(1, "4", "200", 0);
    addLine(2, "3", "100", QVariant());
    addLine(3, "2", "0", 9);
    company.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_TVA = 7 WHERE Document_Pozitia = 2"));
    // The value after the key switches the VAT calculation on with 1 and off with 0.
    call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({1}));

    // The line's own value times the rate, without its share of the additional sums: 200 × 4.9751
    // = 995.02 and 100 × 4.9751 = 497.51.
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"995.02", "497.51", "0"}));
    // 200 + 20 and 100 + 10, per unit.
    EXPECT_EQ(column("PretUnitar_Valuta_Cost"), (QStringList{"55", "36.666666666667", "0"}));
    // Here the share is included: 220 × 4.9751 = 1094.522 and 110 × 4.9751 = 547.261, both rounded
    // to two places.
    EXPECT_EQ(column("Valoare_Stat"), (QStringList{"1094.52", "547.26", "0"}));
    // A percent of 0 takes the document's 19; a line without a percent keeps its VAT.
    EXPECT_EQ(column("Valoare_TVA"), (QStringList{"38", "7", "0"}));

    // Without the supplier's VAT the VAT stays as it is.
    company.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_TVA = 1"));
    call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
    EXPECT_EQ(column("Valoare_TVA"), (QStringList{"1", "1", "1"}));
}

TEST_F(PurchaseProcedures, CalculValoriWithoutARateLeavesTheLeiValuesNull) {
    // The cast gives both list elements the same type; a bare nullptr next to "0" would not let
    // the compiler deduce one.
    for (const char* rate : {static_cast<const char*>(nullptr), "0"}) {
        SCOPED_TRACE(rate ? rate : "Null");
        // The lines go with their header, so the second round can write the same keys again.
        company.execute(QStringLiteral("DELETE FROM Intrari_Antet"));
        addDocument("5");
        addLine(1, "2", "100");
        call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
        // Calculated with a valid rate first, so that the Null expected below shows an old value
        // being cleared and not a column that was never filled.
        ASSERT_EQ(column("Valoare_Lei"), QStringList{"500"});
        company.execute(QStringLiteral("UPDATE Intrari_Antet SET Curs_Schimb = ?"),
                        {rate ? dec(rate) : QVariant()});
        call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
        EXPECT_EQ(column("Valoare_Lei"), QStringList{"Null"});
        EXPECT_EQ(column("Valoare_Stat"), QStringList{"Null"});
        // 100 over 2 units is 50. This price stays in the document's currency and so needs no
        // rate.
        EXPECT_EQ(column("PretUnitar_Valuta_Cost"), QStringList{"50"});
    }
    // A document that does not exist: nothing happens, nothing is raised.
    EXPECT_EQ(test::errorOf([&] {
                  // errorOf gives 0 when the call raises nothing.
                  call(QStringLiteral("Intrari_Calcul_Valori"),
                       {QStringLiteral("F9"), DocDate, ReceptionDate, QStringLiteral("S1"), 1});
              }),
              0);
}

TEST_F(PurchaseProcedures, RedistribuieNetGivesTheRemainderToTheFirstLine) {
    addDocument("5");
    addLine(1, "1", "10");
    addLine(2, "1", "20");
    addLine(3, "1", "30");
    // With 1 after the key the line values 10, 20 and 30 play no part. A third of 10 is 3.3333 at
    // four places; three of them make 9.9999, and the missing 0.0001 goes to the first line.
    call(QStringLiteral("Intrari_Redistribuie_Net"), keyAnd({1, dec("10")}));
    EXPECT_EQ(column("Net"), (QStringList{"3.3334", "3.3333", "3.3333"}));
    // The quantities are all 1, so the net per unit equals the net of the line.
    EXPECT_EQ(column("Net_Unitar"), (QStringList{"3.3334", "3.3333", "3.3333"}));

    // By value (typed text read by the workstation's conventions), then 0 everywhere.
    call(QStringLiteral("Intrari_Redistribuie_Net"), keyAnd({0, QStringLiteral("12")}));
    // The values add up to 60, so 12 gives 0.2 for each unit of value: 2, 4 and 6.
    EXPECT_EQ(column("Net"), (QStringList{"2", "4", "6"}));
    call(QStringLiteral("Intrari_Redistribuie_Net"), keyAnd({1, dec("0")}));
    EXPECT_EQ(column("Net"), (QStringList{"0", "0", "0"}));

    // A total of 0 is accepted above, but a negative one is refused with an error.
    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Intrari_Redistribuie_Net"), keyAnd({1, dec("-1")}));
              }),
              err::EngineError);
}

TEST_F(PurchaseProcedures, RedistribuieTransportAddsToTheStatisticalValues) {
    // 60 and 40 EUR at 5: 300 and 200 lei.
    addDocument("5");
    addLine(1, "1", "60");
    addLine(2, "1", "40");
    call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
    ASSERT_EQ(column("Valoare_Lei"), (QStringList{"300", "200"}));

    // The transport brings its own rate, apart from the document's 5: 100 × 4.95 = 495 lei, split
    // 300 to 200 into 297 and 198.
    call(QStringLiteral("Intrari_Redistribuie_Transport"),
         keyAnd({dec("100"), QStringLiteral("EUR"), dec("4.95"), 2}));
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"297", "198"}));
    // The value in lei plus the added share: 300 + 297 and 200 + 198.
    EXPECT_EQ(column("Valoare_Stat"), (QStringList{"597", "398"}));
    EXPECT_EQ(totalsRow(), (QStringList{"100", "EUR", "4.95"}));
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"300", "200"})) << "only the statistical values change";

    // A later completion spreads the stored amount again over the new values.
    company.execute(
        QStringLiteral("UPDATE Intrari_Continut SET Valoare_Valuta = 20 WHERE Document_Pozitia = 1"));
    call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"165", "330"}));

    // An amount of 0 removes the amount.
    call(QStringLiteral("Intrari_Redistribuie_Transport"),
         keyAnd({dec("0"), QStringLiteral("EUR"), dec("4.95"), 2}));
    // The row itself must be gone, not kept with an amount of 0.
    EXPECT_TRUE(totalsRow().isEmpty());
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"0", "0"}));
    // Without the transport the statistical values fall back to the plain ones, 20 × 5 and 40 × 5.
    EXPECT_EQ(column("Valoare_Stat"), (QStringList{"100", "200"}));
}

TEST_F(PurchaseProcedures, AValidatedDocumentRefusesBothSpreads) {
    addDocument("5");
    // The net of 7 marks the line: a spread of 10 over this single line would replace it.
    addLine(1, "1", "60", QVariant(), "7");
    call(QStringLiteral("Intrari_Validare_Document"), keyAnd({}));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Validat FROM Intrari_Antet")).toInt(), 1);

    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Intrari_Redistribuie_Net"), keyAnd({1, dec("10")}));
              }),
              err::EngineError);
    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Intrari_Redistribuie_Transport"),
                       keyAnd({dec("100"), QStringLiteral("EUR"), dec("4.95"), 2}));
              }),
              err::EngineError);
    EXPECT_EQ(column("Net"), QStringList{"7"});
    // The refusal must come before the amount is stored, or a later calculation would pick it up.
    EXPECT_TRUE(totalsRow().isEmpty());
}

TEST_F(PurchaseProcedures, AFailurePartWayChangesNothing) {
    addDocument("5");
    addLine(1, "1", "60");
    addLine(2, "1", "40");
    call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
    // Sets a known earlier state: 10 × 5 = 50 lei, split 60 to 40 into 30 and 20.
    call(QStringLiteral("Intrari_Redistribuie_Transport"),
         keyAnd({dec("10"), QStringLiteral("EUR"), dec("5"), 2}));
    ASSERT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"30", "20"}));
    // The second line refuses any change: the first line and the stored amount stay as they were.
    if (onPostgres()) {
        // A PostgreSQL trigger runs a function, which has to be created before the trigger that
        // names it.
        company.executeScript(
            QStringLiteral("CREATE FUNCTION refuza_linia() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "RAISE EXCEPTION 'refuzat'; END $$;\n"
                           "CREATE TRIGGER Refuza BEFORE UPDATE ON Intrari_Continut FOR EACH ROW "
                           "WHEN (NEW.Document_Pozitia = 2) EXECUTE FUNCTION refuza_linia();"));
    } else {
        // In SQLite, ABORT undoes only the failing statement and keeps the transaction open, so
        // undoing the earlier writes is left to the code that runs the procedure.
        company.executeScript(
            QStringLiteral("CREATE TRIGGER Refuza BEFORE UPDATE ON Intrari_Continut "
                           "WHEN NEW.Document_Pozitia = 2 BEGIN SELECT RAISE(ABORT, 'refuzat'); END;"));
    }
    // Amount, currency and rate all differ from the stored ones, so a write left behind would show
    // in the totals row.
    EXPECT_NE(test::errorOf([&] {
                  call(QStringLiteral("Intrari_Redistribuie_Transport"),
                       keyAnd({dec("100"), QStringLiteral("USD"), dec("4.5"), 2}));
              }),
              0);
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"30", "20"}));
    EXPECT_EQ(totalsRow(), (QStringList{"10", "EUR", "5"}));
    EXPECT_NE(test::errorOf([&] {
                  call(QStringLiteral("Intrari_Redistribuie_Net"), keyAnd({1, dec("10")}));
              }),
              0);
    // An even split of 10 would leave 5 on the first line if its update were kept.
    EXPECT_EQ(column("Net"), (QStringList{"0", "0"}));
    // A failed call must also end its own transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(company.transactionDepth(), 0);
}

} // namespace
