// The split grid (the first columns kept in place) and the layout files.
#include "platform/grid/column_width.h"
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/grid/grid.h"
#include "platform/report/page_model.h"
#include "platform/report/print_settings.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>

namespace qo::test {
namespace {

using platform::grid::GridColumn;

// Six columns of 100 pixels; Cantitate is 1000 twips, a width no whole number of pixels gives.
QList<GridColumn> designedColumns() {
    QList<GridColumn> columns;
    for (const char* field : {"Id", "Nume", "Cantitate", "Data", "Activ", "Nota"})
        columns << GridColumn::forField(QString::fromLatin1(field), QString::fromLatin1(field), 1500);
    columns[2].widthTwips = 1000;
    columns[2].numberFormat = QStringLiteral("##,##0.00");
    return columns;
}

// A grid too narrow and too low for its rows and columns, so both scroll.
struct SplitHost : GridHost {
    std::shared_ptr<Recordset> rs = fiveRows();
    explicit SplitHost(bool list = true) {
        rs->setDetached();
        grid->setColumns(designedColumns());
        grid->setRecordset(rs);
        grid->setListMode(list);
        window.resize(380, 110);
        show();
        log.clear();
    }
    QList<int> widths() const {
        QList<int> out;
        for (int col = 0; col < grid->gridColumnCount(); ++col)
            out << grid->gridColumn(col).widthTwips;
        return out;
    }
    void clickFrozen(int row, int col) {
        QTableView* pane = grid->frozenPane();
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {},
                          pane->visualRect(pane->model()->index(row, col)).center());
        QApplication::processEvents();
    }
};

const QList<int> Designed = {0, 1, 2, 3, 4, 5};

class GridSplit : public Fixture {};

TEST_F(GridSplit, FirstColumnsStayInPlaceWhileTheOthersScroll) {
    SplitHost h;
    h.grid->setSplit(2);
    QApplication::processEvents();
    QTableView* pane = h.grid->frozenPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->geometry().left(), h.grid->viewport()->geometry().left());
    EXPECT_EQ(pane->viewport()->width(), h.grid->columnWidth(0) + h.grid->columnWidth(1))
        << "sized to exactly its two columns";
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(pane->isColumnHidden(col), col >= 2) << col;
    EXPECT_EQ(pane->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(h.grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(h.grid->horizontalHeader()->sectionResizeMode(2), QHeaderView::Interactive);

    // Going to the last column scrolls the others; the pane's cells stay where they were.
    const QRect frozenCell = pane->visualRect(pane->model()->index(0, 1));
    h.grid->setCurrentCell(0, 5);
    EXPECT_GT(h.grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(pane->visualRect(pane->model()->index(0, 1)), frozenCell);
    // Coming back left, a scrolling column shows whole beside the pane, not under it.
    h.grid->setCurrentCell(0, 2);
    EXPECT_GE(h.grid->visualRect(h.grid->model()->index(0, 2)).left(), 200);

    // Both panes show the same rows.
    h.grid->setCurrentCell(4, 2);
    EXPECT_GT(h.grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(pane->verticalScrollBar()->value(), h.grid->verticalScrollBar()->value());
    EXPECT_EQ(pane->rowAt(0), h.grid->rowAt(0));

    h.grid->setSplit(0);
    EXPECT_EQ(h.grid->frozenPane(), nullptr);
}

// Re-sorting, filtering or re-reading the rows of a split grid keeps the recordset's row current.
TEST_F(GridSplit, TheCurrentRowSurvivesAResetOfTheRows) {
    SplitHost h;
    h.grid->setSplit(2);
    h.grid->setCurrentCell(2, 3);
    h.log.clear();
    h.rs->sort({QStringLiteral("Nume")});
    EXPECT_EQ(h.grid->currentRowNumber(), 0);
    EXPECT_EQ(h.grid->currentColumnNumber(), 3);
    EXPECT_TRUE(h.log.isEmpty()) << joined(h.log);
    h.rs->setAbsolutePosition(4);
    h.log.clear();
    h.rs->sort({});
    EXPECT_EQ(h.grid->currentRowNumber(), 0);
    EXPECT_TRUE(h.log.isEmpty()) << joined(h.log);
}

TEST_F(GridSplit, FrozenPaneActsForTheGrid) {
    SplitHost h;
    h.grid->setSplit(2);
    h.clickFrozen(3, 1);
    EXPECT_EQ(h.grid->currentRowNumber(), 3);
    EXPECT_EQ(h.rs->absolutePosition(), 4);
    EXPECT_TRUE(h.grid->hasFocus()) << "the keys stay the grid's";
    h.key(Qt::Key_Down);
    EXPECT_EQ(h.rs->absolutePosition(), 5);

    QHeaderView* heading = h.grid->frozenPane()->horizontalHeader();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(1) + 20, heading->height() / 2));
    QTest::mouseDClick(h.grid->frozenPane()->viewport(), Qt::LeftButton, {},
                       h.grid->frozenPane()->visualRect(h.grid->model()->index(4, 0)).center());
    EXPECT_EQ(joined(h.log),
              joined({"RowColChange 0 0", "RowColChange 3 1", "HeadClick 1", "DblClick", "RowColChange 4 1"}))
        << "the cells of the frozen pane are the grid's";
}

TEST_F(GridSplit, APressOnTheFrozenPanePassesTheRowLeaveGate) {
    SplitHost h(false);
    h.grid->setSplit(2);
    h.at(0, 2);
    h.type(QStringLiteral("5"));
    h.key(Qt::Key_Return);
    h.refuse = {QStringLiteral("BeforeUpdate")};
    h.log.clear();
    h.clickFrozen(2, 1);
    EXPECT_EQ(joined(h.log), "BeforeUpdate");
    EXPECT_EQ(h.grid->currentRowNumber(), 0);
    EXPECT_TRUE(h.grid->rowChanged());

    h.refuse.clear();
    h.log.clear();
    h.clickFrozen(2, 1);
    EXPECT_EQ(joined(h.log), joined({"BeforeUpdate", "AfterUpdate", "RowColChange 0 2"}));
    EXPECT_EQ(h.grid->currentRowNumber(), 2);
    EXPECT_EQ(h.cell(0, 2), "5,00");
}

TEST_F(GridSplit, FrozenColumnsKeepTheFirstPlacesWhenHeadingsAreDragged) {
    SplitHost h;
    h.grid->setSplit(2);
    QHeaderView* header = h.grid->horizontalHeader();
    header->moveSection(5, 3); // a scrolling column among the scrolling ones
    EXPECT_EQ(h.grid->columnOrder(), QList<int>({0, 1, 2, 5, 3, 4}));
    header->moveSection(header->visualIndex(4), 0); // into the frozen places
    EXPECT_EQ(h.grid->columnOrder().mid(0, 3), QList<int>({0, 1, 4}));
    header->moveSection(0, 4); // a frozen column out of them
    EXPECT_EQ(h.grid->columnOrder().mid(0, 2), QList<int>({0, 1}));

    // The printout follows the order shown.
    const auto pages = h.grid->printPages(platform::report::PrintSettings{});
    const QStringList texts = platform::report::pageTexts(pages, 0);
    EXPECT_LT(texts.indexOf(QStringLiteral("Nota")), texts.indexOf(QStringLiteral("Data")));

    // Setting the columns again gives the designed order.
    h.grid->setColumns(designedColumns());
    EXPECT_EQ(h.grid->columnOrder(), Designed);
}

class GridLayoutFile : public Fixture {
protected:
    QString file() const { return programFolder() + QStringLiteral("/System/Layout/Frm_Test_Grid.grx"); }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GridLayoutFile, WhatTheUserChangedComesBack) {
    QList<int> savedWidths;
    {
        SplitHost h;
        ASSERT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Other"))); // another layout of the file
        h.grid->setSplit(2);
        h.grid->horizontalHeader()->resizeSection(3, 150); // the user widens Data
        h.grid->horizontalHeader()->moveSection(5, 2);     // and drags Nota before Cantitate
        h.grid->changeColumn(4, [](GridColumn& c) {
            c.visible = false;
            c.caption = QStringLiteral("Activ\r\nda/nu");
        });
        savedWidths = h.widths();
        EXPECT_EQ(savedWidths,
                  QList<int>({1500, 1500, 1000, platform::grid::columnTwips(*h.grid, 150), 1500, 1500}))
            << "a width the user did not touch stays exact";
        ASSERT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Grid")));
    }
    SplitHost next;
    ASSERT_TRUE(next.grid->loadLayout(file(), QStringLiteral("Save_Grid")));
    EXPECT_EQ(next.widths(), savedWidths);
    EXPECT_EQ(next.grid->columnWidth(3), 150);
    EXPECT_EQ(next.grid->columnOrder(), QList<int>({0, 1, 5, 2, 3, 4}));
    EXPECT_EQ(next.grid->split(), 2);
    ASSERT_NE(next.grid->frozenPane(), nullptr);
    EXPECT_FALSE(next.grid->gridColumn(4).visible);
    EXPECT_TRUE(next.grid->isColumnHidden(4));
    EXPECT_EQ(next.grid->gridColumn(4).caption, QStringLiteral("Activ\r\nda/nu"));
    EXPECT_EQ(next.grid->gridColumn(2).numberFormat, QStringLiteral("##,##0.00"));

    // The other layout of the file is still there, as it was saved.
    ASSERT_TRUE(next.grid->loadLayout(file(), QStringLiteral("Save_Other")));
    EXPECT_EQ(next.grid->columnOrder(), Designed);
    EXPECT_EQ(next.grid->split(), 0);
    EXPECT_EQ(next.grid->frozenPane(), nullptr);
}

TEST_F(GridLayoutFile, ColumnsAreMatchedByDataField) {
    writeFile(file(), R"({"Save_Grid": {"split": 1, "columns": [
        {"field": "NOTA", "width": 3000},
        {"field": "Disparut", "width": 900, "visible": false},
        {"field": "id", "width": "wide", "caption": 7, "visible": "no"}]}})");
    SplitHost h;
    ASSERT_TRUE(h.grid->loadLayout(file(), QStringLiteral("Save_Grid")));
    EXPECT_EQ(h.grid->gridColumnCount(), 6) << "a field the grid does not show brings no column";
    EXPECT_EQ(h.widths(), QList<int>({1500, 1500, 1000, 1500, 1500, 3000}))
        << "a property of the wrong kind is passed over";
    EXPECT_EQ(h.grid->gridColumn(0).caption, QStringLiteral("Id"));
    EXPECT_TRUE(h.grid->gridColumn(0).visible);
    // The split's columns lead; the named ones follow in the file's order, then the others as they were.
    EXPECT_EQ(h.grid->columnOrder(), QList<int>({0, 5, 1, 2, 3, 4}));
}

// Widths no screen could show fall back to the designed width, and that width is what is saved again.
TEST_F(GridLayoutFile, WidthsOutsideTheScreenFallBackToTheDesignedWidth) {
    writeFile(file(), R"({"Save_Grid": {"split": 0, "columns": [
        {"field": "Id", "width": 1e308}, {"field": "Nume", "width": -15},
        {"field": "Cantitate", "width": 2000}, {"field": "Data", "width": 10000000},
        {"field": "Activ", "width": -1e308}, {"field": "Nota", "width": 0}]}})");
    SplitHost h;
    ASSERT_TRUE(h.grid->loadLayout(file(), QStringLiteral("Save_Grid")));
    EXPECT_EQ(h.widths(), QList<int>({1500, 1500, 2000, 1500, 1500, 0}));
    ASSERT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Grid")));
    SplitHost next;
    ASSERT_TRUE(next.grid->loadLayout(file(), QStringLiteral("Save_Grid")));
    EXPECT_EQ(next.widths(), QList<int>({1500, 1500, 2000, 1500, 1500, 0}));
}

TEST_F(GridLayoutFile, ABadFileOrNameLeavesTheDesignedLayout) {
    const struct {
        const char* name;
        const char* bytes; // nullptr: no file
    } cases[] = {
        {"missing file", nullptr},
        {"empty file", ""},
        {"not JSON", "Save_Grid=1"},
        {"cut short", R"({"Save_Grid": {"split": 2, "columns": [{"field": "Id", "wid)"},
        {"an array", R"([{"split": 2}])"},
        {"another name only", R"({"Save_Alt": {"split": 2, "columns": []}})"},
        {"no columns", R"({"Save_Grid": {"split": 2}})"},
        {"columns not a list", R"({"Save_Grid": {"split": 2, "columns": {"field": "Id"}}})"},
    };
    for (const auto& c : cases) {
        QFile::remove(file());
        if (c.bytes)
            writeFile(file(), c.bytes);
        SplitHost h;
        EXPECT_FALSE(h.grid->loadLayout(file(), QStringLiteral("Save_Grid"))) << c.name;
        EXPECT_EQ(h.widths(), QList<int>({1500, 1500, 1000, 1500, 1500, 1500})) << c.name;
        EXPECT_EQ(h.grid->columnOrder(), Designed) << c.name;
        EXPECT_EQ(h.grid->split(), 0) << c.name;
    }
}

TEST_F(GridLayoutFile, SavingMakesTheFolderAndNeverLeavesAHalfFile) {
    SplitHost h;
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(file()).absolutePath()));
    EXPECT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Grid")));
    EXPECT_TRUE(QFileInfo::exists(file()));

    // A file that cannot be read is kept aside, whole, before the save replaces it: the other layouts
    // it held can still be recovered by hand.
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"not JSON", "not JSON"},
        {"cut short", R"({"Save_Other": {"split": 1, "columns": []}, "Save_Grid": {"spl)"},
        {"an array", "[1]"},
    };
    const QDir folder(QFileInfo(file()).absolutePath());
    const QStringList aside{QFileInfo(file()).fileName() + QStringLiteral(".corrupt-*")};
    for (const auto& c : damaged) {
        for (const QString& old : folder.entryList(aside, QDir::Files))
            QFile::remove(folder.filePath(old));
        writeFile(file(), c.bytes);
        EXPECT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Grid"))) << c.name;
        EXPECT_TRUE(h.grid->loadLayout(file(), QStringLiteral("Save_Grid"))) << c.name;
        const QStringList kept = folder.entryList(aside, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << c.name;
        EXPECT_EQ(readFile(folder.filePath(kept.first())), c.bytes) << c.name;
        // Saving again keeps what the first save wrote and moves nothing more aside.
        EXPECT_TRUE(h.grid->saveLayout(file(), QStringLiteral("Save_Alt"))) << c.name;
        EXPECT_TRUE(h.grid->loadLayout(file(), QStringLiteral("Save_Grid"))) << c.name;
        EXPECT_EQ(folder.entryList(aside, QDir::Files).size(), 1) << c.name;
    }

    // No temporary file can be made beside a name this long: the save fails, the old file stays whole.
    const QString longName = programFolder() + QLatin1Char('/') + QString(250, QLatin1Char('g'));
    writeFile(longName, "{}");
    EXPECT_FALSE(h.grid->saveLayout(longName, QStringLiteral("Save_Grid")));
    EXPECT_EQ(readFile(longName), QByteArray("{}"));
}

} // namespace
} // namespace qo::test
