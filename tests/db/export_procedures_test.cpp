// The export procedures on a small invoice: the values by calculation mode, the header's sums and the
// stored additional cost, the two spreads, the refusal of a closed invoice, and the line trigger's
// flag given back however the completion ends.
#include "export_fixture.h"

#include "support/error_of.h"

#include "platform/db/recordset.h"
#include "server/export_procedures.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

class ExportProcedures : public qo::test::ExportFixture {
protected:
    QVariantList key(const QVariantList& more) const {
        return QVariantList{QStringLiteral("E1"), InvoiceDate} + more;
    }
    void calcul(const QVariant& mode, const QVariant& vat = QStringLiteral("19"), int exempt = 0) {
        call(QStringLiteral("Iesiri_Calcul_Valori"), key({mode, vat, exempt}));
    }
    QStringList totalsRow() {
        auto rs = company.query(QStringLiteral("SELECT Valoare_Transport, Valoare_Transport_Moneda, "
                                               "Valoare_Transport_Curs FROM Iesiri_Redistribuie_Total"));
        if (rs->recordCount() == 0)
            return {};
        return {text(rs->value(0)), rs->value(1).toString(), text(rs->value(2))};
    }
    // The flag as the connection records it and as the engine's triggers read it.
    std::pair<bool, int> silenced() {
        return {company.flag(QLatin1String(SuppressFlag)),
                company.scalar(QStringLiteral("SELECT qo_flag('suppress_update_fact_exp')")).toInt()};
    }
    void refuseLine(int position) {
        if (onPostgres())
            company.executeScript(
                QStringLiteral(
                    "CREATE FUNCTION refuza_linia() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                    "RAISE EXCEPTION 'refuzat'; END $$;\n"
                    "CREATE TRIGGER Refuza BEFORE UPDATE OF Valoare_Stat ON Factura_Export_Continut "
                    "FOR EACH ROW WHEN (NEW.Pozitia = %1) EXECUTE FUNCTION refuza_linia();")
                    .arg(position));
        else
            company.executeScript(QStringLiteral("CREATE TRIGGER Refuza BEFORE UPDATE OF Valoare_Stat ON "
                                                 "Factura_Export_Continut WHEN NEW.Pozitia = %1 BEGIN "
                                                 "SELECT RAISE(ABORT, 'refuzat'); END;")
                                      .arg(position));
    }
};

TEST_F(ExportProcedures, CalculValoriValuesTheLinesByTheMode) {
    struct Case {
        QVariant mode;
        const char* storedMode;
        const char* base;
        const char* lei;
    };
    const Case cases[] = {
        {QStringLiteral("12"), "12", "130", "637"},
        {QStringLiteral("1"), "1", "100", "490"},
        {QStringLiteral(""), "1", "100", "490"},
        {QStringLiteral("2"), "2", "30", "147"},
    };
    addInvoice("4.9");
    addLine(1, "1", "100", "30");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedMode);
        calcul(c.mode);
        EXPECT_EQ(column("Mod_Calcul_Valoare"), QStringList{QLatin1String(c.storedMode)});
        EXPECT_EQ(column("Valoare_1"), QStringList{QLatin1String(c.base)});
        EXPECT_EQ(column("Valoare_Lei"), QStringList{QLatin1String(c.lei)});
        EXPECT_EQ(column("PretUnitar_Valuta_Cost"), QStringList{QLatin1String(c.base)});
        EXPECT_EQ(column("Valoare_Stat"), QStringList{QLatin1String(c.lei)});
        EXPECT_EQ(column("TVA"), QStringList{"19"});
    }
    // Exempt: no VAT; the percent as typed text otherwise.
    calcul(QStringLiteral("12"), QStringLiteral("19"), 1);
    EXPECT_EQ(column("TVA"), QStringList{"0"});
    calcul(QStringLiteral("12"), QStringLiteral("9"), 0);
    EXPECT_EQ(column("TVA"), QStringList{"9"});

    // Without a rate the lei values are Null; an invoice that does not exist changes nothing.
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Curs_Schimb = 0"));
    calcul(QStringLiteral("1"));
    EXPECT_EQ(column("Valoare_Lei"), QStringList{"Null"});
    EXPECT_EQ(column("Valoare_Stat"), QStringList{"Null"});
    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Iesiri_Calcul_Valori"),
                       {QStringLiteral("E9"), InvoiceDate, QStringLiteral("1"), QStringLiteral("19"), 0});
              }),
              0);
}

TEST_F(ExportProcedures, CalculValoriSpreadsTheHeaderSumsAndTheStoredCost) {
    // 30 added and 10 deducted, spread by value over 100 and 50 (quantities 1 and 2), at 4.9; a stored
    // additional cost of 10 EUR at 5 = 50 lei spread by the values in lei.
    addInvoice("4.9");
    company.execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Adauga_valoare_1 = 30, Scade_valoare = -10"));
    addLine(1, "1", "100");
    addLine(2, "2", "50");
    company.execute(QStringLiteral("INSERT INTO Iesiri_Redistribuie_Total VALUES ('E1', ?, 10, 'EUR', 5)"),
                    {InvoiceDate});
    calcul(QStringLiteral("1"));
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"490", "245"}));
    EXPECT_EQ(column("PretUnitar_Valuta_Cost"), (QStringList{"113.3333", "28.33335"}));
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"33.33", "16.67"}));
    EXPECT_EQ(column("Valoare_Stat"), (QStringList{"588.66", "294.34"}));
}

TEST_F(ExportProcedures, RedistribuieNetGivesTheRemainderToTheFirstLine) {
    addInvoice("5");
    addLine(1, "1", "10");
    addLine(2, "1", "20");
    addLine(3, "1", "30");
    // A trailing blank in the name still finds the procedure.
    call(QStringLiteral("Iesiri_Redistribuie_Net "), key({1, dec("10")}));
    EXPECT_EQ(column("Net"), (QStringList{"3.3334", "3.3333", "3.3333"}));
    EXPECT_EQ(column("Net_Unitar"), (QStringList{"3.3334", "3.3333", "3.3333"}));
    call(QStringLiteral("Iesiri_Redistribuie_Net"), key({0, QStringLiteral("12")}));
    EXPECT_EQ(column("Net"), (QStringList{"2", "4", "6"}));
    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Iesiri_Redistribuie_Net"), key({1, dec("-1")}));
              }),
              err::EngineError);
    EXPECT_EQ(column("Net"), (QStringList{"2", "4", "6"}));
}

TEST_F(ExportProcedures, RedistribuieTransportMovesOnlyTheStatisticalValues) {
    // 60 and 40 EUR at 5: 300 and 200 lei.
    addInvoice("5");
    addLine(1, "1", "60");
    addLine(2, "1", "40");
    calcul(QStringLiteral("1"));
    ASSERT_EQ(column("Valoare_Stat"), (QStringList{"300", "200"}));

    call(QStringLiteral("Iesiri_Redistribuie_Transport"),
         key({dec("-100"), QStringLiteral("EUR"), dec("4.95"), 2}));
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"-297", "-198"}));
    EXPECT_EQ(column("Valoare_Stat"), (QStringList{"3", "2"}));
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"300", "200"}));
    EXPECT_EQ(totalsRow(), (QStringList{"-100", "EUR", "4.95"}));

    // Six currency decimals keep the amount whole; two round it half away from zero.
    call(QStringLiteral("Iesiri_Redistribuie_Transport "),
         key({dec("12.345678"), QStringLiteral("USD"), dec("4.5"), 6}));
    EXPECT_EQ(totalsRow(), (QStringList{"12.345678", "USD", "4.5"}));
    EXPECT_EQ(column("Valoare_Adaos_Lei"), (QStringList{"33.34", "22.22"}));
    call(QStringLiteral("Iesiri_Redistribuie_Transport"),
         key({dec("12.345"), QStringLiteral("USD"), dec("4.5"), 2}));
    EXPECT_EQ(totalsRow(), (QStringList{"12.35", "USD", "4.5"}));

    call(QStringLiteral("Iesiri_Redistribuie_Transport"),
         key({dec("0"), QStringLiteral("EUR"), dec("4.95"), 2}));
    EXPECT_TRUE(totalsRow().isEmpty());
    EXPECT_EQ(column("Valoare_Stat"), (QStringList{"300", "200"}));
}

TEST_F(ExportProcedures, AClosedInvoiceRefusesBothSpreads) {
    addInvoice("5");
    addLine(1, "1", "60", "0", "7");
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1"));
    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Iesiri_Redistribuie_Net"), key({1, dec("10")}));
              }),
              err::EngineError);
    EXPECT_EQ(test::errorOf([&] {
                  call(QStringLiteral("Iesiri_Redistribuie_Transport"),
                       key({dec("100"), QStringLiteral("EUR"), dec("4.95"), 2}));
              }),
              err::EngineError);
    EXPECT_EQ(column("Net"), QStringList{"7"});
    EXPECT_EQ(column("Valoare_Adaos_Lei"), QStringList{"0"});
    EXPECT_TRUE(totalsRow().isEmpty());
}

// The completion silences the line trigger for itself only and gives the flag back as it found it,
// also when it fails part-way.
TEST_F(ExportProcedures, CalculValoriGivesTheTriggerFlagBack) {
    addInvoice("4.9");
    addLine(1, "1", "100");
    addLine(2, "1", "50");

    calcul(QStringLiteral("1"));
    EXPECT_EQ(silenced(), std::make_pair(false, 0));
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 10 WHERE Pozitia = 1"));
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"49", "245"})) << "the trigger fires again";

    // An open editor keeps it silenced.
    company.setFlag(QLatin1String(SuppressFlag), true);
    calcul(QStringLiteral("1"));
    EXPECT_EQ(silenced(), std::make_pair(true, 1));
    company.setFlag(QLatin1String(SuppressFlag), false);

    // A failure on the second line: nothing stays changed, the flag is off and the trigger fires on
    // this very connection.
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Curs_Schimb = 5"));
    refuseLine(2);
    EXPECT_NE(test::errorOf([&] { calcul(QStringLiteral("1")); }), 0);
    EXPECT_EQ(company.transactionDepth(), 0);
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"49", "245"}));
    EXPECT_EQ(silenced(), std::make_pair(false, 0));
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 20 WHERE Pozitia = 1"));
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"100", "245"}));

    // The same with the editor's flag set before: it stays set.
    company.setFlag(QLatin1String(SuppressFlag), true);
    EXPECT_NE(test::errorOf([&] { calcul(QStringLiteral("1")); }), 0);
    EXPECT_EQ(silenced(), std::make_pair(true, 1));
}

} // namespace
