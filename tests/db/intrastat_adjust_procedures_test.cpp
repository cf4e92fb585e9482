// The statistical-value adjustment on the server: the month's groups with their percentage, and the
// recomputation of one group's statistical values from a group row.
#include "support/db_fixture.h"

#include "platform/core/error.h"
#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/intrastat_adjust_procedures.h"

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using namespace platform::db;

// These names are passed to Command as they stand, so their spelling has to match the registered
// procedures.
const QString GroupsI = QStringLiteral("Proc_Intrastat_Grup_Recalculare_I");
const QString GroupsO = QStringLiteral("Proc_Intrastat_Grup_Recalculare_O");
const QString Adjust = QStringLiteral("Intrastat_Recalaculeaza_Statistic");

class IntrastatAdjustProcedures : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company = open(QLatin1String(Company));
        // The registry is handed over while still empty; the connection shares it by pointer, so
        // procedures registered on the next line are found too.
        company.setProcedures(registry);
        server::registerIntrastatAdjustProcedures(*registry);
    }

    // A line of RO1's March 2016 (other flows, companies or months by `key`): partner country in the
    // column of its flow, terms, mode, fiscal and statistical values (nullptr: Null).
    void line(int position, const char* country, const char* terms, const char* mode, const char* fiscal,
              const char* stat, const char* tip = "I", const char* luna = "3") {
        const bool arrivals = QLatin1String(tip) == QLatin1String("I");
        // A missing text becomes a Null that still carries the string type, not an invalid
        // QVariant.
        auto text = [](const char* t) {
            return t ? QVariant(QString::fromLatin1(t)) : QVariant(QMetaType::fromType<QString>());
        };
        // The result of fromString is dereferenced unchecked, so callers must pass a valid number
        // or nullptr.
        auto num = [](const char* t) {
            return t ? QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(t)))
                     : QVariant(QMetaType::fromType<QString>());
        };
        // The values fill the placeholders by position: flow, month, line position, the two
        // countries, terms, mode, fiscal value, statistical value.
        company.execute(
            QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, "
                           "Tara_Orig, Tara_Exp, Tara_Dest, Incoterms, Mod_Transp, Val_Fiscala, "
                           "Val_Stat, Net, Nat_Tranz) VALUES (?, 'RO1', '2016', ?, ?, '84713000', "
                           "'DE', ?, ?, ?, ?, ?, ?, 1, '1.1')"),
            {QString::fromLatin1(tip), QString::fromLatin1(luna), position,
             arrivals ? text(country) : QVariant(QStringLiteral("RO")),
             arrivals ? QVariant(QStringLiteral("RO")) : text(country), text(terms), text(mode), num(fiscal),
             num(stat)});
    }

    // Runs a grouping procedure for March 2016 of RO1. The parameters are loaded first and then
    // filled from index 1 in the order of the key; the rows come from the command's recordset.
    std::shared_ptr<Recordset> groups(const QString& procedure, const char* tip = "I") {
        Command cmd(company, procedure, CommandKind::StoredProcedure);
        cmd.refreshParameters();
        const QVariantList key{QString::fromLatin1(tip), QStringLiteral("RO1"), QStringLiteral("2016"),
                               QStringLiteral("3")};
        for (int i = 0; i < key.size(); ++i)
            cmd.setValue(i + 1, key[i]);
        cmd.execute();
        return cmd.recordset();
    }

    // Takes the nine values of a group row in the column order groups() returns, with the
    // percentage last, so the group key and its adjustment travel together.
    void adjust(const QVariantList& row) {
        Command cmd(company, Adjust, CommandKind::StoredProcedure);
        cmd.refreshParameters();
        for (int i = 0; i < row.size(); ++i)
            cmd.setValue(i + 1, row[i]);
        cmd.execute();
    }

    // Val_Stat of the month's lines by position, as whole-number text ("Null" for none).
    QStringList statValues(const char* tip = "I", const char* luna = "3") {
        auto rs = company.query(QStringLiteral("SELECT Val_Stat FROM INTRASTAT WHERE TIP = ? AND Luna = ? "
                                               "ORDER BY Pozitia"),
                                {QString::fromLatin1(tip), QString::fromLatin1(luna)});
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const auto d = Decimal::fromVariant(rs->value(0));
            // Rounding to two decimals and dropping trailing zeros turns 110.00 into "110", while
            // an unrounded 5.5 would still show as "5.5" and fail the comparison.
            out << (d ? d->round(2).normalized().toString() : QStringLiteral("Null"));
        }
        return out;
    }

    static QString cell(const QVariant& v) {
        if (v.isNull())
            return QStringLiteral("Null");
        // Text columns keep their text even when it reads as a number, such as the month "3";
        // other values are normalized so that their scale does not matter to the comparison.
        if (const auto d = Decimal::fromVariant(v); d && v.typeId() != QMetaType::QString)
            return d->normalized().toString();
        return v.toString();
    }

    static QStringList rowText(Recordset& rs) {
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << cell(rs.value(i));
        return out;
    }

    // Created with the fixture, before SetUp uses it, and declared ahead of company so that it
    // outlives the fixture's connection.
    std::shared_ptr<ProcedureRegistry> registry = std::make_shared<ProcedureRegistry>();
    Connection company;
};

TEST_F(IntrastatAdjustProcedures, GroupsByCountryTermsAndModeWithThePercentageOverTheFiscalSum) {
    line(1, "DE", "EXW", "3", "100", "110");
    line(2, "DE", "EXW", "3", "250", "275");
    line(3, "AT", "DAP", "3", "80", "72");
    line(4, "DE", nullptr, "3", "0", "5");           // no terms; a fiscal sum of 0 gives 0 %
    line(5, "DE", "EXW", "3", "999", "999", "O");    // another flow
    line(6, "DE", "EXW", "3", "999", "1", "I", "4"); // another month
    line(7, "FR", "EXW", "2", "30", nullptr);        // no statistical value: 0 %

    auto rs = groups(GroupsI);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->fieldCount(), 9);
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << rs->fields()[i].name;
    EXPECT_EQ(names, (QStringList{"TIP", "Cod_Fiscal", "Anul", "Luna", "Tara", "Incoterms", "Mod_Transp",
                                  "Val_Fiscala", "Procent_Ajustare"}));
    QList<QStringList> rows;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        rows << rowText(*rs);
    // Row order is part of the expectation: by country, and within DE the group with Null terms
    // comes before EXW.
    const QList<QStringList> expected{
        {"I", "RO1", "2016", "3", "AT", "DAP", "3", "80", "-10"},
        {"I", "RO1", "2016", "3", "DE", "Null", "3", "0", "0"},
        {"I", "RO1", "2016", "3", "DE", "EXW", "3", "350", "10"},
        {"I", "RO1", "2016", "3", "FR", "EXW", "2", "30", "0"},
    };
    // An assertion, because the loop below indexes expected by the row number of the result.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << i;
}

TEST_F(IntrastatAdjustProcedures, DispatchesGroupByDestinationAndAnEmptyMonthGivesNoRows) {
    line(1, "IT", "FCA", "3", "10", "10", "O");
    line(2, "IT", "FCA", "3", "20", "23", "O");
    auto rs = groups(GroupsO, "O");
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rowText(*rs), (QStringList{"O", "RO1", "2016", "3", "IT", "FCA", "3", "30", "10"}));
    EXPECT_EQ(groups(GroupsI)->recordCount(), 0);
}

TEST_F(IntrastatAdjustProcedures, RecomputesOnlyTheGroupsLinesRoundedAndAtLeastOne) {
    line(1, "DE", "EXW", "3", "100", "100");
    line(2, "DE", "EXW", "3", "250", "250");
    line(3, "DE", "EXW", "3", "5", "5");          // 5.5 rounds up
    line(4, "DE", "EXW", "3", "0", "7");          // never below 1
    line(5, "DE", "EXW", "3", nullptr, "9");      // nothing to compute from
    line(6, "DE", "DAP", "3", "100", "100");      // other terms
    line(7, "AT", "EXW", "3", "100", "100");      // other country
    line(8, "DE", "EXW", "3", "100", "100", "O"); // the dispatches' DE is their destination, not this
    // The new value comes from the fiscal one, not from the old statistical one: 100 gives 110,
    // 250 gives 275, 5 gives 5.5 and then 6, and 0 is lifted to 1 although 7 was stored. The 355
    // is the fiscal sum of the group.
    adjust({"I", "RO1", "2016", "3", "DE", "EXW", "3", "355", "10"});
    EXPECT_EQ(statValues(), (QStringList{"110", "275", "6", "1", "9", "100", "100"}));
    EXPECT_EQ(statValues("O"), (QStringList{"100"}));

    // A cut, typed as the workstation writes numbers, and a group whose terms are Null.
    line(9, "DE", nullptr, "3", "200", "200");
    // Null terms have to match the line whose terms are Null, which an SQL equals sign would not
    // do. The comma text is -12.5 %, so 200 becomes 175.
    adjust({"I", "RO1", "2016", "3", "DE", QVariant(QMetaType::fromType<QString>()), "3", "200", "-12,5"});
    EXPECT_EQ(statValues().last(), "175");
    // Index 5 is position 6, the DE line with DAP: Null terms must not act as a wildcard.
    EXPECT_EQ(statValues()[5], "100");
}

TEST_F(IntrastatAdjustProcedures, BlankPercentageChangesNothingAndTextThatIsNoNumberRaises) {
    // The stored 104 differs from the fiscal 100 on purpose: a blank taken as 0 % would recompute
    // it to 100 and be noticed.
    line(1, "DE", "EXW", "3", "100", "104");
    adjust({"I", "RO1", "2016", "3", "DE", "EXW", "3", "100", QVariant(QMetaType::fromType<QString>())});
    // An empty string has to count as blank just like Null, not as text that fails to parse.
    adjust({"I", "RO1", "2016", "3", "DE", "EXW", "3", "100", ""});
    EXPECT_EQ(statValues(), (QStringList{"104"}));
    try {
        adjust({"I", "RO1", "2016", "3", "DE", "EXW", "3", "100", "zece"});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The cast is needed because the hexadecimal literal exceeds the signed 32-bit range,
        // while the same bits as qint32 are negative.
        EXPECT_EQ(e.info().number, qint32(0x80040E14));
    }
    // The error must be raised before any line is touched, so the value is still the stored one.
    EXPECT_EQ(statValues(), (QStringList{"104"}));
}

} // namespace
} // namespace qo::test
