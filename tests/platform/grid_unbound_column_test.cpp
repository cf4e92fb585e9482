// Unbound grid columns: a constant text on every data row, never edited, with a working cell button.
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/grid/grid.h"
#include "platform/report/page_model.h"
#include "platform/report/print_settings.h"

#include <QHeaderView>

namespace qo::test {
namespace {

using platform::grid::GridColumn;

const QString Packing = QStringLiteral("----><----");

// Nume, Cantitate and the unbound "Mod Ambalare" (column 2, with a cell button) over the five rows,
// new rows allowed.
struct UnboundHost : GridHost {
    // Unlike a host that clears its log at the end, this one may keep lines from its own setup, so
    // the tests call at() before they look at the log.
    UnboundHost() {
        GridColumn packing = GridColumn::unbound(QStringLiteral("Mod Ambalare"), Packing, 1200);
        packing.button = true;
        grid->setColumns({GridColumn::forField(QStringLiteral("Nume")),
                          GridColumn::forField(QStringLiteral("Cantitate")), packing});
        grid->setRecordset(fiveRows());
        grid->setAllowAddNew(true);
        show();
    }
};

class GridUnboundColumn : public Fixture {};

TEST_F(GridUnboundColumn, ShowsItsTextOnEveryDataRowAndIsNeverEdited) {
    UnboundHost h;
    const int rows = h.grid->model()->rowCount();
    ASSERT_EQ(rows, 6) << "five rows and the new-row line";
    // Stops before row 5, the line for new rows, which is checked apart because it must stay
    // blank.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(h.cell(row, 2), Packing) << "row " << row;
    EXPECT_EQ(h.cell(5, 2), "") << "the new-row line is no row";
    EXPECT_EQ(h.cell(0, 0), "O'Brien") << "the bound columns keep their fields";

    h.at(1, 2);
    h.type(QStringLiteral("X"));
    h.key(Qt::Key_F2);
    EXPECT_FALSE(h.grid->isEditing());
    EXPECT_FALSE(h.grid->rowChanged());
    // at() emptied the log, so this also rules out an edit that was begun and then refused, which
    // would have left its BeforeColEdit line.
    EXPECT_TRUE(h.log.isEmpty()) << joined(h.log);
    EXPECT_EQ(h.cell(1, 2), Packing);

    const auto pages = h.grid->printPages(platform::report::PrintSettings{});
    // Five and not six: the new-row line is left out of the printout. The count takes only texts
    // equal to the whole constant.
    EXPECT_EQ(platform::report::pageTexts(pages, 0).count(Packing), 5) << "printed as shown";
}

TEST_F(GridUnboundColumn, ItsButtonReachesButtonClickWithItsColumn) {
    UnboundHost h;
    for (int row : {3, 5}) { // a data row, then the new-row line
        h.at(row, 2);
        // The rectangle is asked for after the move, because it is the button of the current cell.
        const QRect r = h.grid->cellButtonRect(h.grid->currentIndex());
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(h.grid->viewport(), Qt::LeftButton, {}, r.center());
        // Comparing the whole log also shows that the click moved no cell and opened no edit, as
        // either would add a line.
        EXPECT_EQ(h.log, QStringList({QStringLiteral("ButtonClick 2")})) << "row " << row;
        EXPECT_EQ(h.grid->recordset()->recordCount(), 5) << "a click starts no new row";
    }
}

TEST_F(GridUnboundColumn, ASavedLayoutFindsItAgain) {
    const QString file = programFolder() + QStringLiteral("/System/Layout/Frm_Test_Unbound.grx");
    {
        UnboundHost h;
        h.grid->horizontalHeader()->moveSection(2, 0);
        // moveSection takes places on screen, while resizeSection takes the column's own number.
        // So 2 still means the unbound column here, although it now stands first, and the expected
        // order is 2, 0, 1.
        h.grid->horizontalHeader()->resizeSection(2, 150);
        ASSERT_TRUE(h.grid->saveLayout(file, QStringLiteral("Save_Grid")));
    }
    // A second host starts with the designed order and width, so what is found below can only come
    // from the file.
    UnboundHost next;
    ASSERT_TRUE(next.grid->loadLayout(file, QStringLiteral("Save_Grid")));
    EXPECT_EQ(next.grid->gridColumnCount(), 3);
    EXPECT_EQ(next.grid->columnOrder(), QList<int>({2, 0, 1}));
    EXPECT_EQ(next.grid->columnWidth(2), 150);
    EXPECT_EQ(next.cell(0, 2), Packing);
}

} // namespace
} // namespace qo::test
