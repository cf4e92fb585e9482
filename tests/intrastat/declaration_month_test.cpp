/*
 * Checks that a month's key becomes a parameterised WHERE clause, along with a readable form
 * holding the literals.
 */
#include "intrastat/declaration_month.h"

#include <gtest/gtest.h>

namespace qo::intrastat {
namespace {

TEST(DeclarationMonthFilter, BindsTheKeyAndShowsTheLiteralClause) {
    // The quote in RO1'2 must be bound unchanged, yet doubled in the display text.
    const DeclarationMonth month{"O", "RO1'2", "2024", "5"};
    const auto filter = month.filter();
    EXPECT_EQ(filter.sql(), " WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? AND Luna = ?");
    EXPECT_EQ(filter.params(), (QVariantList{"O", "RO1'2", "2024", "5"}));
    EXPECT_EQ(filter.displayText(),
              " WHERE [TIP]='O' AND [Cod_Fiscal]='RO1''2' AND [Anul]='2024' AND [Luna]='5'");
}

} // namespace
} // namespace qo::intrastat
