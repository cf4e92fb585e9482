// Intrastat_Verifica: which lines of a declaration month it flags, on both engines.
#include "support/db_fixture.h"

#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/intrastat_verify_procedure.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Runs the stored procedure Intrastat_Verifica over declaration lines and checks which of them end
// with Probleme set to 1. Each test sets the company's statistical-value option, then writes lines
// derived from one acceptable line, runs the procedure and reads the flags back from INTRASTAT.
// The table-driven tests name the change made to each line and the flag expected for it, while the
// last test places its lines by hand. All tests share the connection and the tariff rows prepared
// before each of them, and the company row must be written before the procedure runs.
const QString Code = QStringLiteral("RO12345678");

// One declaration line by column name; unset columns are Null.
using Line = QVariantMap;

class IntrastatVerify : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company = open(QLatin1String(Company));
        company.setProcedures(registry);
        // The connection already holds this registry through the shared pointer, so a procedure
        // registered now can still be called on it.
        server::registerIntrastatVerifyProcedure(*registry);
        // This test's own tariff rows: one code with a supplementary unit, one without, of 2016; a code of
        // 2015 only.
        const QString tariff =
            QStringLiteral("INSERT INTO Rizor_Udirorore.HS_8 (HS8_COD, HS12_COD, DESCRIERE, "
                           "UM_SUPL, AN_START, AN_END) VALUES (?, ?, 'x', ?, ?, ?)");
        // The code of the acceptable line, with the unit "p/st" that line carries. This row covers
        // 2016 only; the dispatches of 2014 depend on the separate row below.
        company.execute(tariff, {QStringLiteral("84713000"), QStringLiteral("847130000016"),
                                 QStringLiteral("p/st"), 2016, 2016});
        company.execute(tariff, {QStringLiteral("01012100"), QStringLiteral("010121000016"),
                                 QVariant(QMetaType::fromType<QString>()), 2016, 2016});
        // Valid in 2015 alone, so a 2016 line with this code shows that the tariff is looked up by
        // the declaration's year and not just by code.
        company.execute(tariff, {QStringLiteral("02013000"), QStringLiteral("020130000015"),
                                 QVariant(QMetaType::fromType<QString>()), 2015, 2015});
        // Without this row the acceptable line would have no tariff entry in 2014, and the cases
        // of that year expected to pass would be flagged.
        company.execute(tariff, {QStringLiteral("84713000"), QStringLiteral("847130000014"),
                                 QStringLiteral("p/st"), 2014, 2014});
    }

    // Writes the company row under the same fiscal code as the lines. With ValoareStatistica 0 a
    // statistical value of 0 is accepted; with 1 the same line is flagged.
    void setCompany(bool declaresStatistical) {
        company.execute(
            QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal, Nume_Firma, ValoareStatistica) "
                           "VALUES (?, 'Firma', ?)"),
            {Code, declaresStatistical ? 1 : 0});
    }

    // A line the lists and the institute accept: an arrival from Germany of a good made in China, or a
    // dispatch to Germany with the partner's VAT number.
    static Line goodLine(const char* flow) {
        // Any flow other than "I" yields a dispatch. Only the consignment and destination
        // countries swap; the partner's VAT columns are filled for arrivals too, which do not need
        // them.
        const bool arrival = QLatin1String(flow) == QLatin1String("I");
        return {{"Cod_NC", "84713000"},
                {"Descriere", "Calculatoare"},
                {"Tara_Orig", "CN"},
                {"Tara_Exp", arrival ? "DE" : "RO"},
                {"Tara_Dest", arrival ? "RO" : "DE"},
                {"Val_Fiscala", 1200},
                {"Val_Stat", 1250},
                {"Net", 15},
                {"Cantitate", 3},
                {"Cod_UMS", "p/st"},
                {"Val_UMS", 3},
                {"Nat_Tranz", "1.1"},
                {"Incoterms", "EXW"},
                {"Mod_Transp", "3"},
                {"VAT_Tara", "DE"},
                {"VAT_ID", "123456789"}};
    }

    // Builds the INSERT from the six key and flag columns plus whatever the line holds, so a
    // column removed from the line is left out and stays Null. The line must not name one of those
    // six itself, or the column would appear twice. The problems argument is the flag the line
    // carries before verification.
    void addLine(const char* flow, const char* year, const char* month, int position, const Line& line,
                 int problems = 0) {
        QStringList columns{"TIP", "Cod_Fiscal", "Anul", "Luna", "Pozitia", "Probleme"};
        QVariantList values{QLatin1String(flow),  Code,     QLatin1String(year),
                            QLatin1String(month), position, problems};
        for (auto it = line.begin(); it != line.end(); ++it) {
            columns << it.key();
            const QVariant& v = it.value();
            // Fractions such as 0.4 are written in the cases as doubles and are bound as decimals;
            // integers and texts go through as they are.
            values << (v.typeId() == QMetaType::Double ? Decimal::fromDouble(v.toDouble()).toVariant() : v);
        }
        // One placeholder per column: the acceptable line has 16 columns, which with the six fixed
        // ones makes 22 question marks.
        company.execute(QStringLiteral("INSERT INTO INTRASTAT (%1) VALUES (%2)")
                            .arg(columns.join(QLatin1Char(',')),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                        values);
    }

    void verify(const char* flow, const char* year, const char* month) {
        Command cmd(company, QStringLiteral("Intrastat_Verifica"), CommandKind::StoredProcedure);
        // The parameters are loaded first, because the values below are set by position, counted
        // from 1.
        cmd.refreshParameters();
        cmd.setValue(1, QLatin1String(flow));
        cmd.setValue(2, Code);
        cmd.setValue(3, QLatin1String(year));
        cmd.setValue(4, QLatin1String(month));
        cmd.execute();
    }

    // The flagged positions of a month, in position order.
    QList<int> flagged(const char* flow, const char* year, const char* month) {
        // The loop starts reading without moveFirst, relying on the new recordset standing on its
        // first row.
        QList<int> out;
        for (auto rs = company.query(
                 QStringLiteral("SELECT Pozitia FROM INTRASTAT WHERE TIP = ? AND Cod_Fiscal = ? "
                                "AND Anul = ? AND Luna = ? AND Probleme = 1 ORDER BY Pozitia"),
                 {QLatin1String(flow), Code, QLatin1String(year), QLatin1String(month)});
             !rs->eof(); rs->moveNext())
            out << rs->value(0).toInt();
        return out;
    }

    // One row of a test table: the text shown on failure, the edit applied to a fresh acceptable
    // line, and whether the procedure must flag the result.
    struct Case {
        const char* what;
        std::function<void(Line&)> change;
        bool flagged;
    };

    // Adds one line per case (positions from 1, each the good line with the case's change) to the month,
    // verifies it and compares the flags with the cases'.
    void expectFlags(const char* flow, const char* year, const std::vector<Case>& cases) {
        // Every case starts from a new acceptable line, so changes do not add up. Positions
        // restart at 1 and the month is fixed at 3, so a second call for the same flow and year
        // within one test would collide on the table's key.
        for (size_t i = 0; i < cases.size(); ++i) {
            Line line = goodLine(flow);
            cases[i].change(line);
            // The line starts with the opposite of the expected flag. A procedure that did nothing
            // would therefore fail every case, and the accepted ones prove that an old flag is
            // cleared.
            addLine(flow, year, "3", int(i) + 1, line, cases[i].flagged ? 0 : 1);
        }
        verify(flow, year, "3");
        const QList<int> got = flagged(flow, year, "3");
        // Case 0 is position 1, hence the shift by one. Each case is compared separately, so a
        // failure names the case and the rest are still checked.
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(got.contains(int(i) + 1), cases[i].flagged) << cases[i].what;
    }

    static std::function<void(Line&)> set(const char* column, const QVariant& value) {
        return [column, value](Line& line) { line[QLatin1String(column)] = value; };
    }
    // Removes the column, so the database gets Null rather than a blank text or 0, which are
    // tested as cases of their own.
    static std::function<void(Line&)> clear(const char* column) {
        return [column](Line& line) { line.remove(QLatin1String(column)); };
    }

    std::shared_ptr<ProcedureRegistry> registry = std::make_shared<ProcedureRegistry>();
    Connection company;
};

// An accepted case still needs a callable change, since calling an empty std::function throws.
const std::function<void(Line&)> unchanged = [](Line&) {};

TEST_F(IntrastatVerify, ArrivalLinesFlaggedByTheListsTheTariffAndTheFileForms) {
    setCompany(false);
    expectFlags("I", "2016",
                {
                    {"accepted, an earlier flag cleared", unchanged, false},
                    {"codes in other letter case",
                     [](Line& l) {
                         l["Cod_UMS"] = "P/ST";
                         l["Tara_Orig"] = "cn";
                         l["Incoterms"] = "exw";
                     },
                     false},
                    {"values under 1 declared as 1",
                     [](Line& l) {
                         // Positive amounts below 1 pass, whereas 0 in Val_Fiscala or Val_UMS is
                         // flagged further down.
                         l["Val_Fiscala"] = 0.4;
                         l["Net"] = 0.2;
                         l["Val_UMS"] = 0.4;
                     },
                     false},
                    {"a code without a unit",
                     [](Line& l) {
                         // The unit and its quantity go together with the code: keeping "p/st" on
                         // this code is the flagged case "unit where the tariff has none".
                         l["Cod_NC"] = "01012100";
                         l.remove("Cod_UMS");
                         l.remove("Val_UMS");
                     },
                     false},
                    {"no partner VAT on arrivals",
                     [](Line& l) {
                         l.remove("VAT_Tara");
                         l.remove("VAT_ID");
                     },
                     false},
                    {"statistical value 0, not declared", set("Val_Stat", 0), false},
                    {"a nature without a second digit", set("Nat_Tranz", "3.0"), false},
                    {"CN code of 7 digits", set("Cod_NC", "8471300"), true},
                    {"CN code not in the tariff", set("Cod_NC", "99999999"), true},
                    {"CN code of another year's tariff", set("Cod_NC", "02013000"), true},
                    {"unit missing where the tariff has one", clear("Cod_UMS"), true},
                    {"unit where the tariff has none", set("Cod_NC", "01012100"), true},
                    {"other unit", set("Cod_UMS", "kg"), true},
                    {"origin not a country", set("Tara_Orig", "XY"), true},
                    {"consignment from Romania", set("Tara_Exp", "RO"), true},
                    {"consignment from outside the union", set("Tara_Exp", "CN"), true},
                    {"nature not listed", set("Nat_Tranz", "1.5"), true},
                    {"nature without its B part", set("Nat_Tranz", "1"), true},
                    {"terms not listed", set("Incoterms", "ZZZ"), true},
                    {"mode not listed", set("Mod_Transp", "6"), true},
                    {"fiscal value 0", set("Val_Fiscala", 0), true},
                    {"fiscal value negative", set("Val_Fiscala", -5), true},
                    {"net mass missing", clear("Net"), true},
                    {"quantity in the unit 0", set("Val_UMS", 0), true},
                    {"quantity in the unit missing", clear("Val_UMS"), true},
                    {"description blank", set("Descriere", " "), true},
                    {"statistical value missing", clear("Val_Stat"), true},
                    {"destination missing", clear("Tara_Dest"), true},
                    {"control character in the unit", set("Cod_UMS", "p/st\t"), true},
                });
}

TEST_F(IntrastatVerify, StatisticalValueUnderOneFlaggedWhenTheCompanyDeclaresIt) {
    setCompany(true);
    // Only 0 is flagged here; 0.4 passes because it is positive. The arrivals test above accepts
    // the same 0 for a company that does not declare the value.
    expectFlags("I", "2016",
                {{"declared 0", set("Val_Stat", 0), true},
                 {"declared, positive under 1", set("Val_Stat", 0.4), false},
                 {"declared 1250", unchanged, false}});
}

TEST_F(IntrastatVerify, DispatchesAfter2014NeedThePartnerAndTheOrigin) {
    setCompany(false);
    // Each flagged case spoils a single column of an otherwise acceptable dispatch, so the flag
    // can be traced to that column.
    expectFlags("O", "2016",
                {
                    {"accepted", unchanged, false},
                    {"partner country blank", set("VAT_Tara", " "), true},
                    {"partner country of one letter", set("VAT_Tara", "D"), true},
                    {"partner VAT number missing", clear("VAT_ID"), true},
                    {"origin missing", clear("Tara_Orig"), true},
                    {"destination Romania", set("Tara_Dest", "RO"), true},
                });
}

TEST_F(IntrastatVerify, DispatchesOf2014KeepTheOldForm) {
    setCompany(false);
    expectFlags("O", "2014",
                {
                    {"partner lines blank",
                     [](Line& l) {
                         // The same missing partner number is flagged on a dispatch of 2016, so
                         // the year decides here.
                         l.remove("VAT_Tara");
                         l.remove("VAT_ID");
                     },
                     false},
                    {"origin lower case, not written", set("Tara_Orig", "cn"), false},
                    {"CN code not in the 2014 tariff", set("Cod_NC", "01012100"), true},
                });
}

TEST_F(IntrastatVerify, OtherMonthsUntouchedAndAnEmptyMonthIsNoError) {
    setCompany(false);
    Line bad = goodLine("I");
    bad["Cod_NC"] = "1";
    // A code of one digit would be flagged if its month were verified; it starts at 0, so a flag
    // appearing in April would show that the procedure strayed.
    addLine("I", "2016", "4", 1, bad, 0);
    addLine("I", "2016", "3", 1, goodLine("I"), 1);
    // An acceptable dispatch with a flag already set: verifying the arrivals of the same month
    // must not clear it.
    addLine("O", "2016", "3", 1, goodLine("O"), 1);
    // May holds no lines, and an error raised by the call would fail the test.
    verify("I", "2016", "5");
    verify("I", "2016", "3");
    EXPECT_EQ(flagged("I", "2016", "3"), QList<int>());
    EXPECT_EQ(flagged("I", "2016", "4"), QList<int>());
    EXPECT_EQ(flagged("O", "2016", "3"), QList<int>{1});
}

} // namespace
