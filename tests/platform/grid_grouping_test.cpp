// The grouping area above the headings, the layout's grouping, and rows added to the selection.
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/grid/grid.h"
#include "platform/grid/group_area.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>

namespace qo::test {
namespace {

using platform::grid::GridColumn;
using platform::grid::GroupArea;

const QString Caption = QStringLiteral("Pentru grupare trageti coloana in acest spatiu");

// A grid in group view whose handler sorts the rows by the grouped columns, as the line views do.
struct GroupHost : GridHost {
    std::shared_ptr<Recordset> rs = fiveRows();
    int layoutReady = 0;
    explicit GroupHost(bool groupView = true) {
        rs->setDetached();
        grid->setRecordset(rs);
        grid->setGroupView(groupView);
        grid->events().groupingChanged = [this] {
            log << QStringLiteral("GroupingChanged ") + grid->groupColumns().join(u',');
            rs->sort(grid->groupColumns());
        };
        grid->events().layoutReady = [this] { ++layoutReady; };
        window.resize(700, 300);
        show();
        log.clear();
    }
    QWidget* headings() const { return grid->horizontalHeader()->viewport(); }
    GroupArea* area() const { return grid->groupArea(); }
    QPoint headingCentre(int col) const {
        const QHeaderView* h = grid->horizontalHeader();
        return QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    }
    // A point of the area (x in the area's own coordinates) in the headings' coordinates.
    QPoint areaPointInHeadings(int x) const {
        return headings()->mapFromGlobal(area()->mapToGlobal(QPoint(x, area()->height() / 2)));
    }
    void drag(QWidget* from, QPoint start, QPoint end) {
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        QTest::mouseMove(from, start + QPoint(8, -2));
        QTest::mouseMove(from, end);
        QTest::mouseRelease(from, Qt::LeftButton, {}, end);
        QApplication::processEvents();
    }
    // Drags a heading onto the area, `x` pixels into it.
    void dragHeadingIn(int col, int x) { drag(headings(), headingCentre(col), areaPointInHeadings(x)); }
    int rightOfBoxes() const { return area()->entryRect(int(area()->entries().size())).left() + 4; }
    QList<int> ids() {
        QList<int> out;
        for (qsizetype row = 0; row < rs->recordCount(); ++row)
            out << rs->rowAt(row).value(0).toInt();
        return out;
    }
};

class GridGrouping : public Fixture {};

TEST_F(GridGrouping, TheAreaStandsAboveTheHeadingsWithItsCaptionWhileEmpty) {
    GroupHost h;
    ASSERT_NE(h.area(), nullptr);
    EXPECT_TRUE(h.area()->isVisible());
    EXPECT_EQ(h.grid->groupingCaption(), Caption);
    EXPECT_TRUE(h.area()->entries().isEmpty());
    const QRect area = h.area()->geometry();
    const QRect headings = h.grid->horizontalHeader()->geometry();
    EXPECT_LE(area.bottom(), headings.top()) << "the headings sit under the area";
    EXPECT_LE(headings.bottom(), h.grid->viewport()->geometry().top()) << "the rows start under the headings";
    EXPECT_GE(area.height(), h.area()->fontMetrics().height());
    // The cell a click on row 0 reaches is still row 0.
    QTest::mouseClick(h.grid->viewport(), Qt::LeftButton, {},
                      h.grid->visualRect(h.grid->model()->index(2, 1)).center());
    EXPECT_EQ(h.grid->currentRowNumber(), 2);

    // Without group view no area takes room.
    GroupHost plain(false);
    EXPECT_TRUE(plain.area() == nullptr || !plain.area()->isVisible());
    EXPECT_EQ(plain.grid->horizontalHeader()->geometry().top(), plain.grid->frameWidth());
}

TEST_F(GridGrouping, HeadingsDraggedIntoWithinAndOutOfTheAreaRegroup) {
    GroupHost h;
    const QList<int> viewOrder = h.ids();
    const QList<int> columnOrder = h.grid->columnOrder();

    h.dragHeadingIn(2, 4); // Cantitate
    EXPECT_EQ(joined(h.log), joined({"GroupingChanged Cantitate"}));
    EXPECT_EQ(h.area()->entries(), QStringList({"Cantitate"}));
    EXPECT_EQ(h.grid->columnOrder(), columnOrder) << "a heading dropped on the area stays in its place";
    EXPECT_EQ(h.ids(), QList<int>({2, 3, 4, 1, 5}));

    h.log.clear();
    h.dragHeadingIn(1, h.rightOfBoxes()); // Nume after it
    EXPECT_EQ(joined(h.log), joined({"GroupingChanged Cantitate,Nume"}));
    EXPECT_EQ(h.ids(), QList<int>({2, 3, 4, 5, 1})) << "equal quantities by name, Null first";

    h.log.clear();
    h.dragHeadingIn(1, 2); // Nume again, now before Cantitate
    EXPECT_EQ(joined(h.log), joined({"GroupingChanged Nume,Cantitate"}));
    EXPECT_EQ(h.area()->entries(), QStringList({"Nume", "Cantitate"}));

    // Within the area: Cantitate's box before Nume's.
    h.log.clear();
    h.drag(h.area(), h.area()->entryRect(1).center(), QPoint(2, h.area()->height() / 2));
    EXPECT_EQ(joined(h.log), joined({"GroupingChanged Cantitate,Nume"}));

    // A box dropped where it stands changes nothing.
    h.log.clear();
    h.drag(h.area(), h.area()->entryRect(0).center(), h.area()->entryRect(0).center() + QPoint(6, 0));
    EXPECT_TRUE(h.log.isEmpty()) << joined(h.log);

    // Out of the area, one after the other: the view's order returns.
    h.drag(h.area(), h.area()->entryRect(0).center(), QPoint(10, h.area()->height() + 40));
    EXPECT_EQ(h.grid->groupColumns(), QStringList({"Nume"}));
    h.drag(h.area(), h.area()->entryRect(0).center(), QPoint(10, h.area()->height() + 40));
    EXPECT_EQ(joined(h.log), joined({"GroupingChanged Nume", "GroupingChanged "}));
    EXPECT_TRUE(h.area()->entries().isEmpty());
    EXPECT_EQ(h.ids(), viewOrder);
    EXPECT_EQ(h.grid->columnOrder(), columnOrder);
}

TEST_F(GridGrouping, HeadingsStillClickAndMoveOutsideTheArea) {
    GroupHost h;
    QTest::mouseClick(h.headings(), Qt::LeftButton, {}, h.headingCentre(3));
    // Dragged straight up onto the area: grouped, not clicked.
    h.drag(h.headings(), h.headingCentre(5), QPoint(h.headingCentre(5).x(), h.areaPointInHeadings(4).y()));
    EXPECT_EQ(joined(h.log), joined({"HeadClick 3", "GroupingChanged Nota"}));
    // A heading dragged along the headings still moves the column.
    h.drag(h.headings(), h.headingCentre(0), h.headingCentre(2) + QPoint(20, 0));
    EXPECT_NE(h.grid->columnOrder().indexOf(0), 0);
    EXPECT_EQ(h.grid->groupColumns(), QStringList({"Nota"}));
    // A press on a heading's edge resizes its column, whatever the pointer passes over.
    const QHeaderView* header = h.grid->horizontalHeader();
    const QPoint edge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
    h.drag(h.headings(), edge, QPoint(edge.x() + 30, h.areaPointInHeadings(4).y()));
    EXPECT_EQ(h.grid->groupColumns(), QStringList({"Nota"}));
    // A press on the headings works after a drop on the area.
    h.log.clear();
    QTest::mouseClick(h.headings(), Qt::LeftButton, {}, h.headingCentre(4));
    EXPECT_EQ(joined(h.log), joined({"HeadClick 4"}));
}

TEST_F(GridGrouping, CodeSetsTheGroupingByDataField) {
    GroupHost h;
    h.grid->changeColumn(2, [](GridColumn& c) { c.caption = QStringLiteral("Cantitate\r\nbucati"); });
    h.grid->setGroupColumns({"cantitate", "Lipsa", "NUME", "Cantitate"});
    EXPECT_EQ(joined(h.log), joined({"GroupingChanged Cantitate,Nume"}))
        << "the grid's spelling; an unknown field and a repeat are passed over";
    EXPECT_EQ(h.area()->entries(), QStringList({"Cantitate bucati", "Nume"}));
    h.grid->setGroupColumns({"Cantitate", "Nume"});
    EXPECT_EQ(h.log.size(), 1) << "the same grouping raises nothing";
    h.grid->setGroupingCaption(QStringLiteral("Trageti aici"));
    h.grid->setGroupColumns({});
    EXPECT_EQ(h.grid->groupingCaption(), QStringLiteral("Trageti aici"));
    EXPECT_EQ(h.ids(), QList<int>({1, 2, 3, 4, 5}));
}

class GridGroupingLayout : public Fixture {
protected:
    QString file() const { return programFolder() + QStringLiteral("/System/Layout/Frm_Test_Grid.grx"); }
};

TEST_F(GridGroupingLayout, TheLayoutFileKeepsTheGrouping) {
    {
        GroupHost h;
        h.grid->setGroupColumns({"Nota", "Id"});
        ASSERT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_GridContinut")));
        h.grid->setGroupColumns({});
        ASSERT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Empty")));
    }
    GroupHost next;
    // A handler loading the layout again, as the line views do on LayoutReady, raises no second notice.
    QString name = QStringLiteral("Save_GridContinut");
    next.grid->events().layoutReady = [&] {
        ++next.layoutReady;
        next.grid->loadLayout(file(), name);
    };
    ASSERT_TRUE(next.grid->loadLayout(file(), name));
    EXPECT_EQ(joined(next.log), joined({"GroupingChanged Nota,Id"}));
    EXPECT_EQ(next.layoutReady, 1);
    EXPECT_EQ(next.area()->entries(), QStringList({"Nota", "Id"}));
    EXPECT_EQ(next.ids(), QList<int>({2, 3, 1, 5, 4}));
    name = QStringLiteral("Save_Empty");
    ASSERT_TRUE(next.grid->loadLayout(file(), name));
    EXPECT_TRUE(next.grid->groupColumns().isEmpty());
    EXPECT_EQ(next.layoutReady, 2);

    // An older file, without grouping, reads as before and leaves the grouping alone.
    next.grid->setGroupColumns({"Nume"});
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Save_Old": {"split": 0, "columns": [{"field": "Nota", "width": 2000}]}})");
    f.close();
    name = QStringLiteral("Save_Old");
    ASSERT_TRUE(next.grid->loadLayout(file(), name));
    EXPECT_EQ(next.grid->groupColumns(), QStringList({"Nume"}));
    EXPECT_EQ(next.grid->gridColumn(5).widthTwips, 2000);
    // A missing layout raises nothing.
    EXPECT_FALSE(next.grid->loadLayout(file(), QStringLiteral("Save_Lipsa")));
    EXPECT_EQ(next.layoutReady, 3);
}

// The search's rows: each found row is added to the rows selected before, wherever the recordset moved.
TEST_F(GridGrouping, FoundRowsAddToTheSelection) {
    GroupHost h(false);
    h.grid->setMultiSelect(true);
    auto findId = [&](int id) {
        h.rs->moveFirst();
        ASSERT_TRUE(h.rs->find([id](const platform::db::Row& r) { return r.value(0).toInt() == id; }, true));
        h.grid->selectRow(h.grid->currentRowNumber(), true);
    };
    findId(2);
    findId(4);
    EXPECT_EQ(h.grid->currentRowNumber(), 3);
    EXPECT_EQ(h.grid->selectedRowNumbers(), QList<int>({1, 3}));
    h.grid->selectRow(0, false);
    EXPECT_EQ(h.grid->selectedRowNumbers(), QList<int>({0}));
    h.grid->selectRow(5, true);
    h.grid->selectRow(-1, true);
    EXPECT_EQ(h.grid->selectedRowNumbers(), QList<int>({0}));
    h.grid->clearSelection();
    EXPECT_TRUE(h.grid->selectedRowNumbers().isEmpty());
}

} // namespace
} // namespace qo::test
