// declarationLineFails, the per-line rule of the declaration's verification, on a table of cases with
// no database: each case is an accepted line with one change.
#include "server/intrastat_verify_procedure.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qo::server;

namespace {

using Line = QVariantHash;

// The first list takes the country of origin, the second the partner country. CN stands only in
// the first, so it passes as origin and fails as consignment. RO stands in both, so the Romania
// cases fail by a rule of their own and not because the list lacks the country.
const DeclarationLists Lists{{"CN", "DE", "RO", "FR"}, {"DE", "FR", "RO"}, {"1.1", "3.0"}, {"EXW"}, {"3"}};
// Upper case here against "p/st" in the accepted line, so the unchanged accepted cases already
// depend on a match that ignores letter case.
const TariffUnits PerPiece = QSet<QString>{"P/ST"};
// A set holding the empty string means the code is in the tariff but carries no unit. That differs
// from std::nullopt, which the table uses for a code the tariff does not have.
const TariffUnits NoUnit = QSet<QString>{QString()};

// An accepted line: an arrival from Germany, or a dispatch to Germany, of a good made in China.
Line goodLine(bool arrival) {
    // The flow only swaps the two countries: Germany is the partner either way, in Tara_Exp on an
    // arrival and in Tara_Dest on a dispatch. The remaining columns must stay acceptable for both
    // flows, or a failing case could fail for a reason other than its own change.
    return {{"Pozitia", 1},
            {"Cod_NC", "84713000"},
            {"Descriere", "Calculatoare"},
            {"Tara_Orig", "CN"},
            {"Tara_Exp", arrival ? "DE" : "RO"},
            {"Tara_Dest", arrival ? "RO" : "DE"},
            {"Val_Fiscala", 1200},
            {"Val_Stat", 1250},
            {"Net", 15},
            {"Cod_UMS", "p/st"},
            {"Val_UMS", 3},
            {"Nat_Tranz", "1.1"},
            {"Incoterms", "EXW"},
            {"Mod_Transp", "3"},
            {"VAT_Tara", "DE"},
            {"VAT_ID", "123456789"}};
}

// Cases are filled by position, so the two defaulted members stay last, and a case that sets
// declaresStatistical has to spell out units first.
struct Case {
    const char* what;
    const char* flow;
    int year;
    std::function<void(Line&)> change;
    bool fails;
    TariffUnits units = PerPiece;
    bool declaresStatistical = false;
};

std::function<void(Line&)> set(const char* column, const QVariant& value) {
    return [column, value](Line& l) { l[QLatin1String(column)] = value; };
}
// Removes the column, so reading it gives an invalid QVariant. This is the missing value, tested
// apart from a blank " " or a 0 put in by set.
std::function<void(Line&)> clear(const char* column) {
    return [column](Line& l) { l.remove(QLatin1String(column)); };
}
const std::function<void(Line&)> unchanged = [](Line&) {};

TEST(DeclarationLineRules, TableOfCases) {
    const std::vector<Case> cases{
        {"arrival accepted", "I", 2016, unchanged, false},
        {"dispatch accepted", "O", 2016, unchanged, false},
        {"codes in other letter case", "I", 2016,
         [](Line& l) {
             l["Cod_UMS"] = "P/st";
             l["Tara_Orig"] = "cn";
             l["Incoterms"] = "exw";
         },
         false},
        {"a positive value under 1", "I", 2016, set("Val_Fiscala", 0.4), false},
        {"a code without a unit, none given", "I", 2016,
         [](Line& l) {
             // Both columns go, because a unit left on the line is the failing case "unit where
             // the tariff has none".
             l.remove("Cod_UMS");
             l.remove("Val_UMS");
         },
         false, NoUnit},
        {"no partner VAT on arrivals", "I", 2016, clear("VAT_ID"), false},
        {"statistical value 0, not declared", "I", 2016, set("Val_Stat", 0), false},
        {"dispatch of 2014 without partner lines", "O", 2014, clear("VAT_Tara"), false},
        {"position missing", "I", 2016, clear("Pozitia"), true},
        {"description blank", "I", 2016, set("Descriere", " "), true},
        {"code not in the tariff", "I", 2016, unchanged, true, std::nullopt},
        {"unit where the tariff has none", "I", 2016, unchanged, true, NoUnit},
        {"unit missing where the tariff has one", "I", 2016, clear("Cod_UMS"), true},
        {"origin not a country", "I", 2016, set("Tara_Orig", "XY"), true},
        {"consignment from Romania", "I", 2016, set("Tara_Exp", "RO"), true},
        {"consignment from outside the union", "I", 2016, set("Tara_Exp", "CN"), true},
        {"destination Romania on a dispatch", "O", 2016, set("Tara_Dest", "RO"), true},
        {"nature not listed", "I", 2016, set("Nat_Tranz", "1.5"), true},
        {"terms not listed", "I", 2016, set("Incoterms", "ZZZ"), true},
        {"mode not listed", "I", 2016, set("Mod_Transp", "6"), true},
        {"fiscal value negative", "I", 2016, set("Val_Fiscala", -5), true},
        {"net mass 0", "I", 2016, set("Net", 0), true},
        {"quantity in the unit missing", "I", 2016, clear("Val_UMS"), true},
        {"statistical value 0, declared", "I", 2016, set("Val_Stat", 0), true, PerPiece, true},
        {"dispatch after 2014 without partner VAT number", "O", 2016, clear("VAT_ID"), true},
        {"dispatch after 2014 with a blank partner country", "O", 2016, set("VAT_Tara", " "), true},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's change never reaches the next.
        Line line = goodLine(QLatin1String(c.flow) == QLatin1String("I"));
        c.change(line);
        const auto value = [&](const char* column) { return line.value(QLatin1String(column)); };
        EXPECT_EQ(declarationLineFails(value, c.units, Lists,
                                       {QLatin1String(c.flow), c.year, c.declaresStatistical}),
                  c.fails)
            << c.what;
    }
}

} // namespace
