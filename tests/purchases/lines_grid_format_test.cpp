/*
 * Checks what Format_Lines_Grid leaves on a bare Grid that has no recordset, session or window:
 * permissions and cell buttons by mode, hidden and locked columns, captions and formats, and what
 * outlives a second call. Each test builds its own Grid, so no state passes from one to another.
 */
#include "core/shared_state.h"
#include "platform/grid/grid.h"
#include "purchases/lines_grid_format.h"

#include <gtest/gtest.h>

using namespace qo;
using platform::grid::Grid;
namespace col = purchases::line_column;

TEST(LinesGridFormat, ModeDecidesPermissionsAndCellButtons) {
    for (int mode : {0, 1, 2}) {
        Grid grid;
        purchases::Format_Lines_Grid(grid, mode);
        // Only mode 0 is view-only; modes 1 and 2 must give the same permissions, and the three
        // look-up buttons must follow them.
        const bool editable = mode != 0;
        EXPECT_EQ(grid.allowAddNew(), editable) << mode;
        EXPECT_EQ(grid.allowUpdate(), editable) << mode;
        EXPECT_EQ(grid.allowDelete(), editable) << mode;
        for (int c : {col::Cod_MA_PF, col::Tara_Origine, col::Cod_Vamal})
            EXPECT_EQ(grid.gridColumn(c).button, editable) << mode << " column " << c;
        EXPECT_FALSE(grid.gridColumn(col::Cantitate).button);
    }
}

TEST(LinesGridFormat, KeyAndUnitColumnsHiddenOthersAsDesigned) {
    Grid grid;
    purchases::Format_Lines_Grid(grid, 1);
    ASSERT_EQ(grid.gridColumnCount(), col::Count);
    for (int c : {0, 1, 2, 3, 16, 17}) {
        EXPECT_FALSE(grid.gridColumn(c).visible) << c;
        EXPECT_TRUE(grid.gridColumn(c).locked) << c;
        EXPECT_EQ(grid.gridColumn(c).widthTwips, 0) << c;
    }
    EXPECT_EQ(grid.gridColumn(col::Net).caption, QStringLiteral("Net [Kg]"));
    EXPECT_EQ(grid.gridColumn(col::Net).numberFormat, QStringLiteral("##,##0.0000"));
    EXPECT_TRUE(grid.gridColumn(col::HS_UM_Supl).checkBox);
    EXPECT_FALSE(grid.gridColumn(col::HS_UM_Supl).captionColor.has_value());
    EXPECT_EQ(grid.gridColumn(col::Proc_TVA).captionColor, 0x00FF0000u);
}

TEST(LinesGridFormat, RunAgainKeepsIntrastatStateAndFooters) {
    Grid grid;
    purchases::Format_Lines_Grid(grid, 1);
    // These changes are made between two formatting calls and must outlive the second one. A
    // formatter that put every column back to its design would show and unlock this range again
    // and blank the footer, so it may be run on a grid already in use.
    for (int c = col::Tara_Origine; c <= col::Cantitate_Supl; ++c)
        grid.changeColumn(c, [](auto& column) {
            column.visible = false;
            column.locked = true;
        });
    grid.changeColumn(col::Cantitate, [](auto& column) { column.footerText = QStringLiteral("12"); });
    purchases::Format_Lines_Grid(grid, 1);
    for (int c = col::Tara_Origine; c <= col::Cantitate_Supl; ++c) {
        EXPECT_FALSE(grid.gridColumn(c).visible) << c;
        EXPECT_TRUE(grid.gridColumn(c).locked) << c;
    }
    EXPECT_EQ(grid.footerText(col::Cantitate), QStringLiteral("12"));
    EXPECT_TRUE(grid.gridColumn(col::Denumire).visible);
}
