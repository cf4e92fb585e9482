/*
 * Checks the layout that Format_Declaration_Grid gives the declaration grid, the later switch of
 * the country columns by Apply_Flow_To_Country_Columns, and the sort text built by
 * Declaration_Order. The grid tests work on a bare Grid without a recordset or window and read the
 * column properties back. Shared state is reset around each of them, while the sort test needs no
 * fixture.
 */
#include "intrastat/declaration_grid_format.h"

#include "core/shared_state.h"
#include "platform/db/recordset.h"
#include "platform/grid/grid.h"
#include "support/fixture.h"

namespace qo::intrastat {
namespace {

namespace col = declaration_column;
using platform::grid::Grid;

class DeclarationGridFormatTest : public test::Fixture {
protected:
    // The reset follows the base set-up and, in TearDown, precedes the base tear-down, so no test
    // sees shared values left by another.
    void SetUp() override {
        Fixture::SetUp();
        core::resetShared();
    }
    void TearDown() override {
        core::resetShared();
        Fixture::TearDown();
    }
    Grid grid;
};

TEST_F(DeclarationGridFormatTest, TheFlowFixesOneCountryColumnToRomania) {
    const struct {
        const char* flow;
        bool exportFixed;
        // One grid passes through all three flows, so each round must also release what the round
        // before had fixed; the empty flow ends with both columns open.
        bool destinationFixed;
    } cases[] = {{"O", true, false}, {"I", false, true}, {"", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow);
        Format_Declaration_Grid(grid, QLatin1String(c.flow));
        for (const auto& [column, fixed] : {std::pair{int(col::Tara_Exp), c.exportFixed},
                                            std::pair{int(col::Tara_Dest), c.destinationFixed}}) {
            const auto& gc = grid.gridColumn(column);
            EXPECT_EQ(gc.button, !fixed) << column;
            EXPECT_EQ(gc.locked, fixed) << column;
            // A column without a back colour of its own counts as not fixed; only an explicit
            // white passes for a fixed one.
            EXPECT_EQ(gc.backColor.has_value() && *gc.backColor == 0xFFFFFF, fixed) << column;
        }
    }
}

TEST_F(DeclarationGridFormatTest, ActivationAppliesTheFlowOverTheLoadLayout) {
    // At load the flow is not known yet: both columns open; the opener's flow then locks one.
    Format_Declaration_Grid(grid, QString());
    // This call alone moves the lock, without formatting the whole grid again.
    Apply_Flow_To_Country_Columns(grid, QStringLiteral("I"));
    EXPECT_TRUE(grid.gridColumn(col::Tara_Exp).button);
    EXPECT_FALSE(grid.gridColumn(col::Tara_Exp).locked);
    EXPECT_FALSE(grid.gridColumn(col::Tara_Dest).button);
    EXPECT_TRUE(grid.gridColumn(col::Tara_Dest).locked);
}

TEST_F(DeclarationGridFormatTest, KeyColumnsAndTheProblemFlagStayOutOfSightAndFootersSurviveAReformat) {
    Format_Declaration_Grid(grid, QStringLiteral("O"));
    for (int c : {int(col::TIP), int(col::Cod_Fiscal), int(col::Anul), int(col::Luna), int(col::Probleme)}) {
        EXPECT_FALSE(grid.gridColumn(c).visible) << c;
        EXPECT_TRUE(grid.gridColumn(c).locked) << c;
    }
    EXPECT_TRUE(grid.gridColumn(col::Cantitate).locked);
    EXPECT_TRUE(grid.gridColumn(col::Cod_UMS).emptyStoresNull);
    EXPECT_TRUE(grid.allowAddNew());
    EXPECT_TRUE(grid.allowDelete());
    // The footer holds a total written from outside the layout, so formatting again must not clear
    // it.
    grid.changeColumn(col::Val_Fiscala, [](platform::grid::GridColumn& c) { c.footerText = "1.245"; });
    Format_Declaration_Grid(grid, QStringLiteral("O"));
    EXPECT_EQ(grid.footerText(col::Val_Fiscala), "1.245");
}

// Names match without regard to case, brackets or blanks around them, and come out in the column's
// own spelling: "[val_stat]" becomes Val_Stat. One unknown part discards the whole order, so
// "[Tara_Orig],[Nope]" gives Pozitia and not Tara_Orig.
TEST(DeclarationOrder, TakesOnlyLineColumnsAndFallsBackToThePosition) {
    const struct {
        const char* given;
        const char* order;
    } cases[] = {
        {"Pozitia", "Pozitia"},
        {"[Tara_Orig],[POZITIA]", "Tara_Orig, Pozitia"},
        {" [val_stat] , Pozitia", "Val_Stat, Pozitia"},
        {"", "Pozitia"},
        {"[Tara_Orig]; DELETE FROM INTRASTAT", "Pozitia"},
        {"[Tara_Orig],[Nope]", "Pozitia"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Declaration_Order(QLatin1String(c.given)), QLatin1String(c.order)) << c.given;
}

} // namespace
} // namespace qo::intrastat
