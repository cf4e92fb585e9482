// The behaviours the grid windows share, driven through a grid over in-memory rows.
#include "support/fixture.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/grid.h"
#include "platform/report/page_model.h"
#include "platform/ui/fonts.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace qo::test {
namespace {

namespace db = platform::db;
using platform::grid::Grid;

// Rows 0 to 4 are fixed and in code order, and the tests rely on their positions: B02 is row 1,
// B10 row 2, C05 row 3. The names are not in order, so a search in the second column cannot pass
// by relying on sorted data.
std::shared_ptr<db::Recordset> articles(int rows = 5) {
    db::FieldInfo code;
    code.name = QStringLiteral("Cod");
    code.definedSize = 10;
    db::FieldInfo name;
    name.name = QStringLiteral("Denumire");
    name.definedSize = 50;
    db::RecordsetBuilder b({code, name});
    const char* fixed[][2] = {
        {"A01", "Zahar"}, {"B02", "Alune"}, {"B10", "Faina"}, {"C05", "Bere"}, {"D07", "Cafea"}};
    for (int i = 0; i < rows; ++i) {
        if (i < 5) {
            b.appendText(QString::fromLatin1(fixed[i][0]));
            b.appendText(QString::fromLatin1(fixed[i][1]));
        } else {
            // Padded to four digits, so row 5 is "X0005" and the generated codes continue in order
            // after "D07".
            b.appendText(QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')));
            b.appendText(QStringLiteral("Articol %1").arg(i));
        }
        b.endRow();
    }
    auto rs = b.finish();
    rs->setDetached();
    return rs;
}

class GridBehaviours : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The search text and the login name live in shared state that several tests write, so it
        // is reset before each one.
        core::resetShared();
        auto* layout = new QVBoxLayout(&window);
        grid = new Grid(&window);
        label = new QLabel(&window);
        layout->addWidget(grid);
        layout->addWidget(label);
        rs = articles();
        grid->setRecordset(rs);
    }
    // Simulated keys need a visible, focused grid; the pending events are processed so that
    // showing and focusing have taken effect before the first key.
    void show() {
        window.show();
        grid->setFocus();
        QApplication::processEvents();
    }

    // Parent of the grid and the label, which it deletes; the two raw pointers below own nothing.
    QWidget window;
    Grid* grid = nullptr;
    QLabel* label = nullptr;
    std::shared_ptr<db::Recordset> rs;
};

// Each key extends the search text, and the match ignores case. With "B1", "B" stops at B02 and
// "B1" moves on to B10. With "bzc", "bz" matches nothing, so the text is emptied and the grid
// returns to row 0; "c" then starts a new search and finds C05. Esc has the same effect as a miss.
TEST_F(GridBehaviours, TypingSearchMovesToTheFirstMatchAndStartsOverOnAMiss) {
    struct Case {
        const char* keys; // \x1b is Esc
        int column;
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"b", 0, 1, "b"},
        {"B1", 0, 2, "B1"},
        {"bz", 0, 0, ""},
        {"bzc", 0, 3, "c"},
        {"al", 1, 1, "al"},
        {"f", 1, 2, "f"},
        {"b\x1b", 0, 0, ""},
        {"\x1b"
         "c",
         0, 3, "c"},
    };
    grid->setListMode(true);
    grid->events().keyPress = [&](int& ascii) { core::Incremental_Grid_Search(*grid, *rs, label, ascii); };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        core::shared().Incremental_Search_Text.clear();
        // Every case starts on the last row, which none of them expects, so ending on row 0 proves
        // a move and not a grid left where it was.
        grid->setCurrentCell(4, c.column);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\x1b')
                QTest::keyClick(grid, Qt::Key_Escape);
            else
                QTest::keyClick(grid, *k);
        }
        EXPECT_EQ(grid->currentRowNumber(), c.row);
        // Grid rows count from 0 and recordset positions from 1; the two must stay on the same
        // record.
        EXPECT_EQ(rs->absolutePosition(), c.row + 1);
        EXPECT_EQ(core::shared().Incremental_Search_Text, QString::fromLatin1(c.text));
        EXPECT_EQ(label->text(), QStringLiteral("In curs de cautare : ") + QString::fromLatin1(c.text));
    }
}

// Tab, line feed and carriage return leave the search text alone and do not even refresh the
// label, which is still empty.
TEST_F(GridBehaviours, EnterAndTabDoNotJoinTheSearch) {
    core::shared().Incremental_Search_Text = QStringLiteral("b");
    for (int key : {9, 10, 13})
        core::Incremental_Grid_Search(*grid, *rs, label, key);
    EXPECT_EQ(core::shared().Incremental_Search_Text, "b");
    EXPECT_EQ(label->text(), "");
}

// Esc works in two steps. While a cell is being edited it drops only that edit; the next Esc drops
// the row's changes and also cancels the add pending in the main recordset, which goes back to its
// single row.
TEST_F(GridBehaviours, EscUndoesTheCellThenDropsTheRowAndTheMainRecordsetsAdd) {
    auto header = articles(1);
    header->addNew();
    header->setValue(0, QStringLiteral("NOU"));
    grid->events().keyDown = [&](int& key, int) { core::Grid_Escape_Key(*grid, header.get(), key); };
    show();
    grid->setCurrentCell(0, 1);
    // Leaves two levels of change to undo: "Q" is accepted into the row with Return, then "W"
    // opens a second edit that stays unaccepted.
    QTest::keyClick(grid, 'Q');
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QTest::keyClick(grid, 'W');
    ASSERT_TRUE(grid->cellChanged());

    QTest::keyClick(grid->cellEditor(), Qt::Key_Escape); // the cell only
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(rs->value(1).toString(), "Q");
    EXPECT_EQ(header->editMode(), db::EditMode::Add);

    QTest::keyClick(grid, Qt::Key_Escape); // the row and the main recordset's add
    EXPECT_EQ(rs->value(1).toString(), "Zahar");
    EXPECT_FALSE(grid->rowChanged());
    EXPECT_EQ(header->editMode(), db::EditMode::None);
    EXPECT_EQ(header->recordCount(), 1);
}

// Setting the key to 0 is how the handler marks it as consumed, even when there is nothing to
// undo. A code other than Esc's 27 comes back as it was.
TEST_F(GridBehaviours, EscOnAnUnchangedRowIsConsumedAndChangesNothing) {
    int key = 27;
    core::Grid_Escape_Key(*grid, rs.get(), key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(rs->recordCount(), 5);
    int other = 40;
    core::Grid_Escape_Key(*grid, rs.get(), other);
    EXPECT_EQ(other, 40);
}

TEST_F(GridBehaviours, DataErrorZeroShowsNothingOthersOneCriticalBox) {
    // Starts at 1 so that the 0 checked below must have been set by the call; it is expected both
    // with and without a message.
    int response = 1;
    core::Report_Grid_Error(&window, *grid, 0, QStringLiteral("x"), response);
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(dialogs().records().isEmpty());

    response = 1;
    core::Report_Grid_Error(&window, *grid, 6001, QStringLiteral("UNIQUE constraint failed"), response);
    EXPECT_EQ(response, 0);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].title, "EROARE");
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::Critical);
    EXPECT_FALSE(dialogs().records()[0].text.isEmpty());
}

// The label shows the column's caption, "Cod articol", where one is given, and the field name
// "Denumire" where there is none.
TEST_F(GridBehaviours, CurrentCellLabelFollowsRowAndColumn) {
    grid->setColumns(
        {platform::grid::GridColumn::forField(QStringLiteral("Cod"), QStringLiteral("Cod articol")),
         platform::grid::GridColumn::forField(QStringLiteral("Denumire"))});
    grid->events().rowColChange = [&](int, int) { core::Show_Current_Cell(*grid, label); };
    show();
    grid->setCurrentCell(3, 1);
    EXPECT_EQ(label->text(), "Denumire : Bere");
    grid->setCurrentCell(2, 0);
    EXPECT_EQ(label->text(), "Cod articol : B10");
}

TEST_F(GridBehaviours, PrintPreviewPagesAndTheGridLooksAfterwards) {
    core::shared().Login_User_Name = QStringLiteral("ion");
    window.setWindowTitle(QStringLiteral("Tari -  Total Inregistrari :  100"));
    // A hundred rows, so that the report runs over more than one page and the page numbering can
    // be checked.
    grid->setRecordset(articles(100));
    grid->setAlternatingRows(true);
    core::Grid_Print_Setup setup;
    setup.pageHeader = window.windowTitle().toUpper();
    setup.leftMargin = 1000;

    // The grid must come back with its alternating rows and its font whether or not the preview
    // succeeds. The failing run goes first because the previews are examined after the loop and
    // must come from a run that worked.
    for (bool failing : {true, false}) {
        SCOPED_TRACE(failing ? "failed preview" : "preview");
        dialogs().clear();
        if (failing)
            dialogs().failNextPreview();
        core::Grid_Print_Preview(&window, nullptr, *grid, setup);
        EXPECT_TRUE(grid->alternatingRows());
        EXPECT_EQ(grid->fontName(), platform::ui::fontnames::MsSansSerif);
    }
    const auto& previews = dialogs().previews();
    ASSERT_FALSE(previews.isEmpty());
    const auto& preview = previews.first();
    EXPECT_EQ(preview.settings.previewTitle, "Quorendo  REPORT - TARI -  TOTAL INREGISTRARI :  100");
    EXPECT_EQ(preview.settings.marginLeft, 1000);
    // Only the left margin was given above; this is the value the top margin has when the setup
    // leaves it alone.
    EXPECT_EQ(preview.settings.marginTop, 567);
    // The page total is taken from the model rather than written here, since how many rows fit on
    // a page depends on the fonts and the paper.
    const int pages = int(preview.model.pages.size());
    ASSERT_GT(pages, 1);
    const QStringList first = platform::report::pageTexts(preview.model, 0);
    EXPECT_TRUE(first.contains(QStringLiteral("Pagina : 1 din %1   / User Name:ion").arg(pages)));
    EXPECT_TRUE(platform::report::pageTexts(preview.model, 1)
                    .contains(QStringLiteral("Pagina : 2 din %1   / User Name:ion").arg(pages)));
    // Stays false when no item carries the header text, so the check below covers both its
    // presence on the first page and its bold font.
    bool boldHeader = false;
    for (const auto& item : preview.model.pages[0].items)
        if (item.text == setup.pageHeader)
            boldHeader = item.font.bold();
    EXPECT_TRUE(boldHeader);
    EXPECT_TRUE(first.contains(QStringLiteral("Zahar")));
}

// An empty number prints as "xxx" and an empty date as "XXX". The opening words are the caller's
// and are used as given, trailing space included.
TEST_F(GridBehaviours, DocumentHeadingFillsMissingNumberAndDate) {
    EXPECT_EQ(
        core::Document_Print_Heading(QStringLiteral("Document: "), {}, {}, QStringLiteral("Furnizor SRL")),
        "Document: xxx din: XXX  //  Furnizor SRL");
    EXPECT_EQ(core::Document_Print_Heading(QStringLiteral("TAXARE  Document: "), QStringLiteral("12"),
                                           QStringLiteral("03.02.2024"), QStringLiteral("F")),
              "TAXARE  Document: 12 din: 03.02.2024  //  F");
}

} // namespace
} // namespace qo::test
