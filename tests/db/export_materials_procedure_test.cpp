// The materials value spread over an export invoice's lines: its weights, its rounding and remainder,
// and what it refuses.
#include "export_fixture.h"

#include "platform/core/error.h"
#include "platform/numbers/decimal.h"
#include "server/export_materials_procedure.h"

#include <gtest/gtest.h>

namespace qo::test {
namespace {

// Drives the procedure that divides one materials amount among an invoice's lines and reads the
// stored shares back as text. A test writes a header, then lines, then if needed their materials
// per unit, and spreads an amount over them. Each spread also rewrites the materials per unit,
// which are the first choice of weight, so one spread influences the next unless a test resets
// them.
const QString Materials = QStringLiteral("Iesiri_Redistribuie_Materiale");

class ExportMaterialsProcedure : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        server::registerExportMaterialsProcedure(*registry);
    }
    // Filters by position alone, so it suits tests that hold a single invoice.
    void setPerUnit(int position, const char* perUnit) {
        company.execute(
            QStringLiteral("UPDATE Factura_Export_Continut SET Unitar_Valoare_2 = ? WHERE Pozitia = ?"),
            {dec(perUnit), position});
    }
    void spreadMaterials(const QVariant& value) {
        call(Materials, {QStringLiteral("E1"), QStringLiteral("10.02.2024"), value});
    }
};

TEST_F(ExportMaterialsProcedure, TypedValueOverThreeLinesAddsUpWithTheRemainderOnTheFirst) {
    addInvoice("4.9", QStringLiteral("12"));
    for (int position : {3, 1, 2}) { // written out of order: the first line is the first by position
        addLine(position, "2", "10");
        setPerUnit(position, "1");
    }
    // 150.5 / 3 is 50.1667, rounded to 50.17; three of them make 150.51, so position 1 drops to
    // 50.16. With a quantity of 2 its materials per unit become 25.08.
    spreadMaterials(QStringLiteral("150,5"));
    // 50.17 three times overshoots by 0.01, which the first line gives back.
    EXPECT_EQ(column("Valoare_2"), QStringList({"50.16", "50.17", "50.17"}));
    // The materials per unit follow each line's share.
    EXPECT_EQ(column("Unitar_Valoare_2"), QStringList({"25.08", "25.085", "25.085"}));

    // A second spread keeps the proportions the first one set.
    spreadMaterials(QVariant::fromValue(*Decimal::fromString(QStringLiteral("0.05"))));
    // Each share of 0.05 is about 0.0167 and rounds to 0.02; the sum of 0.06 is 0.01 too much and
    // the first line ends at 0.01.
    EXPECT_EQ(column("Valoare_2"), QStringList({"0.01", "0.02", "0.02"}));
}

TEST_F(ExportMaterialsProcedure, WeightsFallFromMaterialsPerUnitToNetToValueToEqualShares) {
    struct Case {
        const char* name;
        const char* perUnit[3];
        const char* net[3];
        const char* value[3];
        QStringList expected;
    };
    // Each case leaves the later weights in place but different, so the expected shares show which
    // one was used: per-unit weights 1, 3, 0 give 25, 75, 0, although equal net masses would give
    // thirds. A line of zero weight gets nothing while another line has a weight. In equal shares
    // 3 x 33.33 is 99.99 and the first line takes the missing 0.01.
    const Case cases[] = {
        {"quantity x materials per unit",
         {"1", "3", "0"},
         {"5", "5", "5"},
         {"1", "1", "1"},
         {"25", "75", "0"}},
        {"net mass", {"0", "0", "0"}, {"1", "0", "3"}, {"1", "1", "1"}, {"25", "0", "75"}},
        {"value", {"0", "0", "0"}, {"0", "0", "0"}, {"0", "2", "2"}, {"0", "50", "50"}},
        {"equal shares", {"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}, {"33.34", "33.33", "33.33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines go with their header, so each case starts from an empty invoice.
        company.execute(QStringLiteral("DELETE FROM Factura_Export_Antet"));
        addInvoice("4.9", QStringLiteral("2"));
        for (int i = 0; i < 3; ++i) {
            addLine(i + 1, "1", c.value[i], "0", c.net[i]);
            setPerUnit(i + 1, c.perUnit[i]);
        }
        spreadMaterials(QVariant::fromValue(Decimal(100)));
        EXPECT_EQ(column("Valoare_2"), c.expected);
    }
}

TEST_F(ExportMaterialsProcedure, SharesRoundHalfAwayFromZeroToTwoDecimals) {
    addInvoice("4.9");
    addLine(1, "1", "1");
    addLine(2, "1", "1");
    struct Case {
        const char* typed;
        QStringList expected;
    };
    // Equal halves: 0.025 rounds to 0.03 and the first line gives back the overshoot; the value itself
    // is rounded first (10.005 is 10.01, in halves of 5.005).
    for (const Case& c : {Case{"0,05", {"0.02", "0.03"}}, Case{"-0,05", {"-0.02", "-0.03"}},
                          Case{"10,005", {"5", "5.01"}}, Case{"0", {"0", "0"}}}) {
        SCOPED_TRACE(c.typed);
        // Without this reset the shares of the previous case would be the weights of the next,
        // 0.02 to 0.03 instead of the equal values 1 and 1.
        company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Unitar_Valoare_2 = 0"));
        spreadMaterials(QString::fromLatin1(c.typed));
        EXPECT_EQ(column("Valoare_2"), c.expected);
    }
    // A line without a quantity keeps its materials per unit.
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Unitar_Valoare_2 = 0"));
    // The 7 has no quantity to multiply, so it carries no weight and the equal values split 4 into
    // 2 and 2.
    company.execute(
        QStringLiteral("UPDATE Factura_Export_Continut SET Cantitate = NULL, Unitar_Valoare_2 = 7 "
                       "WHERE Pozitia = 2"));
    spreadMaterials(QStringLiteral("4"));
    EXPECT_EQ(column("Valoare_2"), QStringList({"2", "2"}));
    EXPECT_EQ(column("Unitar_Valoare_2"), QStringList({"2", "7"}));
}

TEST_F(ExportMaterialsProcedure, ClosedInvoiceIsRefusedAndAMissingOneIsLeftAlone) {
    addInvoice("4.9", QStringLiteral("12"));
    addLine(1, "1", "10", "3");
    addLine(2, "1", "10", "4");
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1"));
    try {
        spreadMaterials(QStringLiteral("100"));
        // Reached only when the call returns normally; without it a missing refusal would skip the
        // checks in the handler unnoticed.
        ADD_FAILURE() << "a closed invoice was changed";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::EngineError);
        EXPECT_TRUE(e.description().contains(QStringLiteral("inchisa"))) << e.description().toStdString();
    }
    EXPECT_EQ(column("Valoare_2"), QStringList({"3", "4"}));

    call(Materials, {QStringLiteral("E2"), QStringLiteral("10.02.2024"), QStringLiteral("100")});
    // The date is part of the key: matched by number alone, this call would meet the closed E1 and
    // throw.
    call(Materials, {QStringLiteral("E1"), QStringLiteral("11.02.2024"), QStringLiteral("100")});
    EXPECT_EQ(column("Valoare_2"), QStringList({"3", "4"}));
}

TEST_F(ExportMaterialsProcedure, LineValuesFollowThroughTheLineTriggerUnlessTheConnectionSilencesIt) {
    addInvoice("5", QStringLiteral("12"));
    addLine(1, "1", "10");
    addLine(2, "1", "30");
    spreadMaterials(QStringLiteral("8"));
    // The values 10 and 30 are the weights: 8 splits into 2 and 6. Mode 12 adds them to the
    // values, giving 12 and 36, and the rate of 5 gives 60 and 180.
    EXPECT_EQ(column("Valoare_2"), QStringList({"2", "6"}));
    EXPECT_EQ(column("Valoare_1"), QStringList({"12", "36"}));
    EXPECT_EQ(column("Valoare_Lei"), QStringList({"60", "180"}));

    // An open editor's connection: the completion brings the values in line later.
    company.setFlag(QLatin1String(SuppressFlag), true);
    // With the trigger silenced the materials drop to zero while Valoare_1 keeps 12 and 36 instead
    // of going to 10 and 30.
    spreadMaterials(QStringLiteral("0"));
    EXPECT_EQ(column("Valoare_2"), QStringList({"0", "0"}));
    EXPECT_EQ(column("Valoare_1"), QStringList({"12", "36"}));
}

} // namespace
} // namespace qo::test
