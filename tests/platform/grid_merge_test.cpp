// Merged cells: equal adjacent cells of a merging column shown as one, recomputed as the rows change.
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/grid/grid.h"

namespace qo::test {
namespace {

using platform::grid::GridColumn;

// Labels and articles of a packing list, already in label order; the last label is Null.
std::shared_ptr<Recordset> packageRows() {
    RecordsetBuilder b({fieldOf("Eticheta", ado::VarChar, 20), fieldOf("Articol", ado::VarChar, 20)});
    const char* rows[][2] = {{"P1", "A"}, {"P1", "A"}, {"P1", "B"}, {"P2", "B"}, {"P2", "B"}, {nullptr, "C"}};
    for (const auto& r : rows) {
        r[0] ? b.appendText(QString::fromLatin1(r[0])) : b.appendNull();
        b.appendText(QString::fromLatin1(r[1]));
        b.endRow();
    }
    return b.finish();
}

struct MergeHost : GridHost {
    std::shared_ptr<Recordset> rows = packageRows();
    MergeHost(int labelMerge, int articleMerge) {
        rows->setDetached();
        GridColumn label = GridColumn::forField(QStringLiteral("Eticheta"));
        label.merge = labelMerge;
        GridColumn article = GridColumn::forField(QStringLiteral("Articol"));
        article.merge = articleMerge;
        grid->setColumns({label, article});
        grid->setRecordset(rows);
        grid->setAllowAddNew(true);
        show();
    }
    // The span of every row's cell in a column, "-" for the rows a span above covers.
    QStringList spans(int col) const {
        QStringList out;
        const int count = grid->model()->rowCount();
        for (int row = 0; row < count;) {
            const int span = grid->mergedRowSpan(row, col);
            out << QString::number(span);
            for (int k = 1; k < span; ++k)
                out << QStringLiteral("-");
            row += span;
        }
        return out;
    }
};

class GridMerge : public Fixture {};

TEST_F(GridMerge, EqualAdjacentCellsShowAsOneAndTheNewRowLineNeverJoins) {
    MergeHost h(GridColumn::MergeFree, GridColumn::MergeNone);
    ASSERT_EQ(h.grid->model()->rowCount(), 7) << "six rows and the new-row line";
    // The Null label and the empty new-row line read alike: they still stay apart.
    EXPECT_EQ(h.spans(0), QStringList({"3", "-", "-", "2", "-", "1", "1"}));
    EXPECT_EQ(h.spans(1), QStringList({"1", "1", "1", "1", "1", "1", "1"}));
}

// Free, an article's runs cross the labels' boundaries; restricted, they break where the label's break.
TEST_F(GridMerge, ARestrictedColumnBreaksWhereTheMergedColumnOnItsLeftBreaks) {
    const struct {
        int articleMerge;
        QStringList spans;
    } cases[] = {
        {GridColumn::MergeFree, {"2", "-", "3", "-", "-", "1", "1"}},
        {GridColumn::MergeRestricted, {"2", "-", "1", "2", "-", "1", "1"}},
    };
    for (const auto& c : cases) {
        MergeHost h(GridColumn::MergeFree, c.articleMerge);
        EXPECT_EQ(h.spans(1), c.spans) << c.articleMerge;
        // A hidden label column takes no part: the restricted column merges freely.
        h.grid->changeColumn(0, [](GridColumn& col) { col.visible = false; });
        EXPECT_EQ(h.spans(1), QStringList({"2", "-", "3", "-", "-", "1", "1"})) << c.articleMerge;
    }
}

TEST_F(GridMerge, SpansFollowTheRowsAndGoWhenTheMergeIsSwitchedOff) {
    MergeHost h(GridColumn::MergeFree, GridColumn::MergeNone);
    // A new order resets the model: the Null label first, then P1 and P2 as before.
    h.rows->sort({QStringLiteral("Eticheta")});
    QApplication::processEvents();
    EXPECT_EQ(h.spans(0), QStringList({"1", "3", "-", "-", "2", "-", "1"}));
    h.rows->clearFilter();
    h.rows->sort({});
    h.rows->filter([](const platform::db::Row& r) { return r.value(1).toString() == QLatin1String("B"); });
    QApplication::processEvents();
    EXPECT_EQ(h.spans(0), QStringList({"1", "2", "-", "1"}));

    h.grid->changeColumn(0, [](GridColumn& col) { col.merge = GridColumn::MergeNone; });
    EXPECT_EQ(h.spans(0), QStringList({"1", "1", "1", "1"}));
}

// A changed value splits its run at once.
TEST_F(GridMerge, AnEditedCellLeavesItsRun) {
    MergeHost h(GridColumn::MergeFree, GridColumn::MergeNone);
    ASSERT_TRUE(h.grid->setCurrentCell(1, 1));
    ASSERT_TRUE(h.grid->setCellValue(0, QStringLiteral("P9")));
    EXPECT_EQ(h.spans(0), QStringList({"1", "1", "1", "2", "-", "1", "1"}));
}

} // namespace
} // namespace qo::test
