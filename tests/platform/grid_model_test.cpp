// The grid's model over a recordset, its columns and looks, the list mode and the drop-down cells.
#include "platform/grid/column_width.h"
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/db/criteria.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/report/page_model.h"
#include "platform/report/print_settings.h"
#include "platform/ui/colors.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>

namespace qo::test {
namespace {

using platform::grid::GridColumn;
using platform::grid::RecordsetModel;

// Checks the recordset model first on its own and then through a shown grid. The model tests read
// row counts, roles and headings directly, and typed text goes through valueFromTyped without a
// grid. The grid tests bind a recordset to a GridHost, send keys and clicks, and check that grid,
// recordset and drop-down list stay on matching rows. The last test lays the grid out as printed
// pages and searches their texts. Recordsets are detached where a test edits them.
class GridModel : public Fixture {};

TEST_F(GridModel, StaysConsistentThroughEveryRecordsetChange) {
    auto rs = fiveRows();
    rs->setDetached();
    // Declared before the tester that watches it, so it is destroyed after it.
    RecordsetModel model;
    // Fatal mode aborts on the first inconsistent signal or index, so each change below is a check
    // even where no expectation follows it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRecordset(rs);
    model.setNewRowLine(true);
    // Five rows and the new-row line.
    EXPECT_EQ(model.rowCount(), 6);
    rs->sort({QStringLiteral("Nume")});
    // One row has Null in column 1 and drops out: four rows and the new-row line make 5.
    rs->filter([](const platform::db::Row& r) { return !r.isNull(1); });
    EXPECT_EQ(model.rowCount(), 5);
    rs->clearFilter();
    rs->addNew();
    // The filter is gone and a pending row is added: 5 + 1, and the new-row line makes 7.
    EXPECT_EQ(model.rowCount(), 7);
    rs->setValue(1, QStringLiteral("Nou"));
    // The pending row comes after the five stored ones, at index 5, with the new-row line below it
    // at 6.
    EXPECT_EQ(model.index(5, 1).data().toString(), "Nou");
    rs->cancelUpdate();
    EXPECT_EQ(model.rowCount(), 6);
    rs->moveFirst();
    rs->deleteRow();
    // Four rows are left, and the new-row line.
    EXPECT_EQ(model.rowCount(), 5);
    model.setColumns({GridColumn::forField(QStringLiteral("Nota"))});
    EXPECT_EQ(model.columnCount(), 1);
    // Switched off first, so that an unbound model has no rows at all.
    model.setNewRowLine(false);
    model.setRecordset(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(GridModel, CellsShowFormatsCheckBoxesColoursAndTwoLineCaptions) {
    RecordsetModel model;
    GridColumn qty =
        GridColumn::forField(QStringLiteral("Cantitate"), QStringLiteral("Cantitate\r\nreceptionata"));
    qty.numberFormat = QStringLiteral("##,##0.00");
    qty.alignment = Qt::AlignRight | Qt::AlignVCenter;
    qty.captionColor = platform::ui::ole::Blue;
    GridColumn active = GridColumn::forField(QStringLiteral("Activ"));
    active.checkBox = true;
    // Placed last, so its index in the model is 3.
    GridColumn hidden = GridColumn::forField(QStringLiteral("Id"));
    hidden.visible = false;
    model.setColumns({qty, active, GridColumn::forField(QStringLiteral("Data")), hidden});
    model.setRecordset(fiveRows());
    model.setRowColors(platform::ui::ole::White, platform::ui::ole::LightCyan);
    // Rows take the two colours in turn: row 0 white, row 1 light cyan.
    model.setAlternating(true);

    struct Case {
        int row, col, role;
        QVariant expected;
    };
    // The same cell reads 10,50 for display, where the number format applies, and 10,5 for
    // editing, where it doesn't. A check box cell has empty display text, as its value is carried
    // by the check state.
    const Case cases[] = {
        {0, 0, Qt::DisplayRole, QStringLiteral("10,50")},
        {0, 0, Qt::EditRole, QStringLiteral("10,5")},
        {1, 0, Qt::DisplayRole, QString()}, // Null
        {0, 1, Qt::DisplayRole, QString()},
        {0, 1, Qt::CheckStateRole, Qt::Checked},
        {1, 1, Qt::CheckStateRole, Qt::Unchecked},
        {0, 2, Qt::DisplayRole, QStringLiteral("15.03.2024")},
        {3, 3, Qt::DisplayRole, QStringLiteral("4")}, // a hidden column keeps its data
        {0, 0, Qt::TextAlignmentRole, QVariant(Qt::AlignRight | Qt::AlignVCenter)},
        {0, 2, Qt::BackgroundRole, QColor(255, 255, 255)},
        {1, 2, Qt::BackgroundRole, QColor(192, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " role " << c.role);
        const QVariant got = model.index(c.row, c.col).data(c.role);
        // Roles are compared as colour, number or text, so the variants need not hold the same
        // type.
        if (c.role == Qt::BackgroundRole)
            EXPECT_EQ(got.value<QColor>(), c.expected.value<QColor>());
        else if (c.role == Qt::CheckStateRole || c.role == Qt::TextAlignmentRole)
            EXPECT_EQ(got.toInt(), c.expected.toInt());
        else
            EXPECT_EQ(got.toString(), c.expected.toString());
    }
    // The CR LF of the caption reaches the header as a single line feed.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Cantitate\nreceptionata");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
}

TEST_F(GridModel, TypedTextReadsAsTheFieldsType) {
    // Romanian numbers use a comma for decimals and a dot for grouping.
    const QLocale ro(QStringLiteral("ro_RO"));
    struct Case {
        FieldInfo field;
        const char* typed;
        bool emptyStoresNull;
        QVariant expected; // Null expected as a null variant
        int error;
    };
    // Two dots in 1.234.567 are read as grouping, and so is the dot in 1.234,5, where a comma
    // follows. A lone dot is refused: 1.234, 12.5 and 4.975 are conversion errors, not silently
    // scaled numbers. An Integer takes 12,5 as 12. Empty text is Null for a number, but for a text
    // field it is Null only when emptyStoresNull is set. ABCD has four characters for a size of
    // three.
    const Case cases[] = {
        {fieldOf("Cant", ado::Integer), "1.234.567", false, 1234567, 0},
        {fieldOf("Cant", ado::Integer), "1.234", false, {}, platform::grid::dataerr::CannotConvert},
        {fieldOf("Cant", ado::Integer), "12,5", false, 12, 0},
        {fieldOf("Cant", ado::Integer), "abc", false, {}, platform::grid::dataerr::CannotConvert},
        {fieldOf("Cant", ado::Integer), "", false, QVariant(QMetaType::fromType<int>()), 0},
        {fieldOf("Pret", ado::Double), "2,5", false, 2.5, 0},
        {fieldOf("Pret", ado::Numeric), "1.234,5", false, 1234.5, 0},
        {fieldOf("Pret", ado::Numeric), "12.5", false, {}, platform::grid::dataerr::CannotConvert},
        {fieldOf("Curs", ado::Double), "4.975", false, {}, platform::grid::dataerr::CannotConvert},
        {fieldOf("Data", ado::Date), "03.02.2024", false, QDate(2024, 2, 3), 0},
        {fieldOf("Data", ado::Date), "32.01.2024", false, {}, platform::grid::dataerr::CannotConvert},
        {fieldOf("Cod", ado::VarChar, 3), "ABCD", false, {}, platform::grid::dataerr::TooLong},
        {fieldOf("Cod", ado::VarChar, 3), "", false, QString(""), 0},
        {fieldOf("Cod", ado::VarChar, 3), "", true, QVariant(QMetaType::fromType<QString>()), 0},
        {fieldOf("Activ", ado::Boolean), "2", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto got =
            platform::grid::valueFromTyped(QString::fromUtf8(c.typed), c.field, c.emptyStoresNull, ro);
        EXPECT_EQ(got.dataError, c.error);
        // After an error only the code counts; the value is not looked at.
        if (c.error)
            continue;
        // Null is compared first, as the text of a Null and of an empty string would look the
        // same.
        EXPECT_EQ(got.value.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            // Compared as text, so the Boolean field must give the number 1; a bool would read
            // "true".
            EXPECT_EQ(got.value.toString(), c.expected.toString());
        }
    }
}

TEST_F(GridModel, ListModeReadsEveryKeyAndNeverEdits) {
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    h.grid->setListMode(true);
    h.grid->setRecordset(rs);
    h.logKeys = true;
    h.show();
    h.at(0, 1);
    h.type(QStringLiteral("a"));
    h.key(Qt::Key_Escape);
    h.key(Qt::Key_Down);
    // A key with a character logs KeyDown and then KeyPress: a gives 65 and 97, Escape 27 twice.
    // Down has no character, so it logs only KeyDown and then the move, naming the cell it left.
    EXPECT_EQ(joined(h.log), joined({"KeyDown 65 0", "KeyPress 97", "KeyDown 27 0", "KeyPress 27",
                                     "KeyDown 40 0", "RowColChange 0 1"}));
    EXPECT_FALSE(h.grid->isEditing());
    // Recordset positions start at 1 and grid rows at 0, so this is row 1.
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(h.grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(GridModel, RecordsetMovesByCodeMoveTheGrid) {
    auto rs = fiveRows();
    GridHost h;
    h.grid->setRecordset(rs);
    h.show();
    h.at(0, 2);
    // Position 4 is grid row 3. The column stays at 2, because the recordset knows only rows.
    rs->setAbsolutePosition(4);
    EXPECT_EQ(h.grid->currentRowNumber(), 3);
    EXPECT_EQ(h.grid->currentColumnNumber(), 2);
    EXPECT_EQ(joined(h.log), joined({"RowColChange 0 2"}));
    rs->sort({QStringLiteral("Id")}); // a reset keeps the grid on the recordset's row
    EXPECT_EQ(h.grid->currentRowNumber(), rs->absolutePosition() - 1);
    // Drops the events of the moves, so that the empty log below speaks for the typing alone.
    h.log.clear();
    h.type(QStringLiteral("x")); // a read-only snapshot takes no typing
    EXPECT_FALSE(h.grid->isEditing());
    EXPECT_TRUE(h.log.isEmpty());
}

// A column exactly as wide as its text in the designed font (MS Sans Serif 8 pt: 6 px a digit, 3 px a
// point, comma or blank) shows that text whole in the font the system stands in for it, whatever its
// width; a heading wider than its column still shows whole.
TEST_F(GridModel, WhatTheDesignedWidthHeldShowsWhole) {
    struct Case {
        const char* text;
        int designedPixels;
    };
    // Widths follow from the digit counts: 51,884.50 has seven digits and two marks, 7 × 6 + 2 × 3
    // = 48; 4.9751 has five and one, 5 × 6 + 3 = 33.
    const Case cases[] = {{"51,884.50", 48}, {"4.9751", 33}, {"23.02.2024", 54}, {"23 02 2024", 54}};
    GridHost h;
    QList<GridColumn> columns;
    // The pixel widths are multiplied by 15 for the unit that forField takes, so 48 pixels become
    // 720.
    for (const Case& c : cases)
        columns << GridColumn::forField(QStringLiteral("Nume"), QStringLiteral("N"), c.designedPixels * 15);
    // The fifth column, index 4, is deliberately narrower than its caption.
    columns << GridColumn::forField(QStringLiteral("Id"), QStringLiteral("Proprietate"), 500);
    h.grid->setColumns(columns);
    h.grid->setHeadingsBold(true);
    h.grid->setRecordset(fiveRows());
    h.show();
    const QFontMetrics fm(h.grid->font());
    // The text has to fit what is left of the column after the cell's own margins and lines, not
    // its full width.
    for (int col = 0; col < int(std::size(cases)); ++col)
        EXPECT_LE(fm.horizontalAdvance(QLatin1String(cases[col].text)),
                  h.grid->columnWidth(col) - platform::grid::cellChrome(*h.grid))
            << cases[col].text << " in " << h.grid->font().family().toStdString();
    // Measured in bold, as the headings are shown bold and a bold caption can be wider.
    QFont bold = h.grid->horizontalHeader()->font();
    bold.setBold(true);
    EXPECT_GE(h.grid->columnWidth(4), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Proprietate")));
}

TEST_F(GridModel, ColumnsKeepWidthsHiddenStateAndFooters) {
    GridHost h;
    GridColumn code = GridColumn::forField(QStringLiteral("Nume"), {}, 1500);
    code.footerText = QStringLiteral("Total");
    GridColumn id = GridColumn::forField(QStringLiteral("Id"));
    id.visible = false;
    h.grid->setColumns({code, id});
    h.grid->setRecordset(fiveRows());
    h.grid->setFootersVisible(true);
    h.show();
    // The width of 1500 is not in pixels, so the expected size goes through the same conversion as
    // the grid's.
    EXPECT_EQ(h.grid->horizontalHeader()->sectionSize(0), platform::grid::columnPixels(*h.grid, 1500));
    EXPECT_TRUE(h.grid->isColumnHidden(1));
    EXPECT_EQ(h.grid->footerText(0), "Total");
    h.grid->setRecordset(fiveRows(10)); // columns hold through a rebind
    EXPECT_TRUE(h.grid->isColumnHidden(1));
    // The new recordset's Ids are shifted by 10, so 11 proves that the hidden column reads the new
    // rows.
    EXPECT_EQ(h.grid->model()->index(0, 1).data().toString(), "11");
    // Field names match whatever their case: the column was made for Id.
    EXPECT_EQ(h.grid->columnOfField(QStringLiteral("ID")), 1);
}

TEST_F(GridModel, DropDownFollowsTheTypedTextAndOpensItsList) {
    RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 10), fieldOf("Denumire", ado::VarChar, 30)});
    // BETA and BETON share their first three letters, so it takes a fourth to tell them apart.
    for (const char* code : {"ALFA", "BETA", "BETON"}) {
        b.appendText(QString::fromLatin1(code));
        b.appendText(QStringLiteral("d ") + QString::fromLatin1(code));
        b.endRow();
    }
    auto list = b.finish();
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    GridColumn name = GridColumn::forField(QStringLiteral("Nume"));
    name.dropDown = list;
    h.grid->setColumns({name});
    h.grid->setRecordset(rs);
    h.show();
    h.at(0, 0);
    h.type(QStringLiteral("bet"));
    // Matching ignores case and stops at the first row that begins with the typed text.
    EXPECT_EQ(list->value(0).toString(), "BETA");
    // Adds to the text in the editor, making beto, which BETA no longer fits.
    h.type(QStringLiteral("o"));
    EXPECT_EQ(list->value(0).toString(), "BETON");
    h.type(QStringLiteral("x")); // no row begins so: the list stays where it was
    EXPECT_EQ(list->value(0).toString(), "BETON");

    ASSERT_TRUE(h.grid->openDropDown());
    auto* popup = qobject_cast<QAbstractItemView*>(h.grid->dropDownPopup());
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      popup->visualRect(popup->model()->index(0, 0)).center());
    // The pick replaces the unmatched text in the editor and moves the list to its first row. The
    // cell itself is written only by the Return that follows.
    EXPECT_EQ(h.grid->editorText(), "ALFA");
    EXPECT_EQ(list->absolutePosition(), 1);
    h.key(Qt::Key_Return);
    EXPECT_EQ(h.cell(0, 0), "ALFA");
}

// A drop-down list in columns of its own: captions, a hidden column kept for the pick, the grid's row
// colours.
TEST_F(GridModel, DropDownListShowsItsOwnColumnsInTheGridsColours) {
    RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 10), fieldOf("Denumire", ado::VarChar, 30),
                        fieldOf("Ordine", ado::Integer)});
    for (int i = 0; i < 3; ++i) {
        b.appendText(QStringLiteral("J%1").arg(i));
        b.appendText(QStringLiteral("Jurnal %1").arg(i));
        b.appendInt(i);
        b.endRow();
    }
    auto list = b.finish();
    auto rs = fiveRows();
    rs->setDetached();
    GridHost h;
    GridColumn name = GridColumn::forField(QStringLiteral("Nume"));
    name.dropDown = list;
    // Hidden in the list but still a column of its model, at index 2.
    GridColumn order = GridColumn::forField(QStringLiteral("Ordine"));
    order.visible = false;
    name.dropDownColumns = {
        GridColumn::forField(QStringLiteral("Cod"), QStringLiteral("COD"), 900),
        GridColumn::forField(QStringLiteral("Denumire"), QStringLiteral("DESCRIERE"), 3000), order};
    h.grid->setColumns({name});
    h.grid->setRecordset(rs);
    // Red is in the low byte, so 0xC0FFFF is RGB(255, 255, 192), a pale yellow.
    h.grid->setRowColors(platform::ui::ole::White, 0xC0FFFF);
    h.grid->setAlternatingRows(true);
    h.show();
    h.at(1, 0);
    ASSERT_TRUE(h.grid->openDropDown());
    // Cast to a table view, since column widths and hidden columns are checked below.
    auto* popup = qobject_cast<QTableView*>(h.grid->dropDownPopup());
    ASSERT_NE(popup, nullptr);
    auto* model = popup->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "COD");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "DESCRIERE");
    EXPECT_TRUE(popup->isColumnHidden(2));
    EXPECT_GE(popup->width(), popup->columnWidth(0) + popup->columnWidth(1));
    // Row 1 is the second row, so it takes the alternate colour.
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
              platform::ui::oleToQColor(0xC0FFFF));
    // Clicks the description, yet the editor receives the code of that row: J2, not Jurnal 2.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(model->index(2, 1)).center());
    EXPECT_EQ(h.grid->editorText(), "J2");
}

TEST_F(GridModel, PrintPagesHoldEveryRowHeaderAndFooter) {
    RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 10), fieldOf("Pret", ado::Double)});
    // Enough rows to need more than one page. Codes run from C000 to C099, and the last price is
    // 99 × 1.5 = 148.5, printed as 148,50.
    for (int i = 0; i < 100; ++i) {
        b.appendText(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')));
        b.appendDouble(i * 1.5);
        b.endRow();
    }
    GridHost h;
    GridColumn price = GridColumn::forField(QStringLiteral("Pret"), QStringLiteral("Pret unitar"));
    price.numberFormat = QStringLiteral("##,##0.00");
    // Bound to the same field as the visible first column, so printing it would make C000 appear
    // twice.
    GridColumn hidden = GridColumn::forField(QStringLiteral("Cod"));
    hidden.visible = false;
    h.grid->setColumns({GridColumn::forField(QStringLiteral("Cod")), price, hidden});
    h.grid->setRecordset(b.finish());
    platform::report::PrintSettings settings;
    settings.pageHeader = QStringLiteral("LISTA PRETURI");
    settings.pageFooter = platform::report::defaultPageFooter(QStringLiteral("ana"));
    const auto pages = h.grid->printPages(settings);
    const int n = int(pages.pages.size());
    // With a single page the checks for repeated headings would prove nothing, and there would be
    // no footer for page 2.
    ASSERT_GT(n, 1);
    QStringList all;
    // Gathers the texts of all pages in one list, so a count of n stands for once on each page and
    // a count of 1 for once in the whole print.
    for (int p = 0; p < n; ++p)
        all += platform::report::pageTexts(pages, p);
    EXPECT_EQ(all.count(QStringLiteral("LISTA PRETURI")), n);
    EXPECT_TRUE(all.contains(QStringLiteral("Pagina : 2 din %1   / User Name:ana").arg(n)));
    EXPECT_TRUE(all.contains(QStringLiteral("C099")));
    EXPECT_TRUE(all.contains(QStringLiteral("148,50")));
    // The column captions are repeated at each page, like the page header.
    EXPECT_EQ(all.count(QStringLiteral("Pret unitar")), n);
    EXPECT_EQ(all.count(QStringLiteral("C000")), 1) << "a hidden column is not printed";
}

} // namespace
} // namespace qo::test
