// The behaviour every lines grid shares, over a stub window and a grid of in-memory lines: Esc then Esc,
// data errors, the delete question and the status line.
#include "support/fixture.h"

#include "core/shared_state.h"
#include "documents/lines_grid_behaviour.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace qo::test {
namespace {

namespace db = platform::db;
namespace dialogs = platform::dialogs;
using documents::StatusLine;
using platform::grid::Grid;

// Code, Denumire, Cantitate (a number).
std::shared_ptr<db::Recordset> lineRows() {
    db::FieldInfo code;
    code.name = QStringLiteral("Cod");
    code.definedSize = 10;
    db::FieldInfo name;
    name.name = QStringLiteral("Denumire");
    name.definedSize = 50;
    db::FieldInfo quantity;
    quantity.name = QStringLiteral("Cantitate");
    quantity.adoType = db::ado::Double;
    db::RecordsetBuilder b({code, name, quantity});
    const char* rows[][2] = {{"A01", "Zahar"}, {"B02", "Alune"}};
    for (int i = 0; i < 2; ++i) {
        b.appendText(QString::fromLatin1(rows[i][0]));
        b.appendText(QString::fromLatin1(rows[i][1]));
        b.appendDouble(i + 1);
        b.endRow();
    }
    auto rs = b.finish();
    rs->setDetached();
    return rs;
}

class StubWindow : public documents::LinesGridHost {
public:
    QLabel* label = nullptr;
    std::shared_ptr<db::Recordset> header;
    int changes = 0;
    int restarts = 0;

    QLabel* messageLabel() const override { return label; }
    platform::forms::Form* ownerForm() const override { return nullptr; }
    std::shared_ptr<db::Recordset> mainRecordset() const override { return header; }
    void afterLinesChange() override { ++changes; }
    void newHeaderCancelled() override { ++restarts; }
};

class StubLines : public documents::LinesGridBehaviour {
public:
    StubLines(Grid& grid, StubWindow& window, StatusLine statusLine)
        : LinesGridBehaviour(grid, window, statusLine) {}
    void ButtonClick(int) override {}

    QList<int> stored;
    int dropped = 0;

private:
    void columnStored(int col) override { stored << col; }
    void lineDropped() override { ++dropped; }
};

class LinesGridBehaviourTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        core::resetShared();
        auto* layout = new QVBoxLayout(&window);
        grid = new Grid(&window);
        host.label = new QLabel(&window);
        layout->addWidget(grid);
        layout->addWidget(host.label);
        rows = lineRows();
        grid->setRecordset(rows);
        grid->setAllowDelete(true);
    }
    void TearDown() override {
        lines.reset();
        core::resetShared();
        Fixture::TearDown();
    }
    void attach(StatusLine statusLine = StatusLine::CurrentCell) {
        lines = std::make_unique<StubLines>(*grid, host, statusLine);
        window.show();
        grid->setFocus();
        QApplication::processEvents();
    }
    void type(int row, int col, const QString& text) {
        ASSERT_TRUE(grid->setCurrentCell(row, col));
        QTest::keyClick(grid, text.at(0).toLatin1());
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClicks(grid->cellEditor(), text.mid(1));
    }

    QWidget window;
    Grid* grid = nullptr;
    StubWindow host;
    std::shared_ptr<db::Recordset> rows;
    std::unique_ptr<StubLines> lines;
};

// A first Esc undoes the typed cell only; a second drops the line's pending values and the header's add,
// after which the window starts its document again. An Esc with nothing pending is consumed quietly.
TEST_F(LinesGridBehaviourTest, EscUndoesTheCellThenTheLineAndTheHeadersAdd) {
    host.header = lineRows();
    host.header->addNew();
    attach();
    type(0, 1, QStringLiteral("Q"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    type(0, 1, QStringLiteral("W"));

    QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(rows->value(1).toString(), "Q");
    EXPECT_EQ(host.header->editMode(), db::EditMode::Add);
    EXPECT_EQ(lines->dropped, 0);

    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(rows->value(1).toString(), "Zahar");
    EXPECT_FALSE(grid->rowChanged());
    EXPECT_EQ(host.header->editMode(), db::EditMode::None);
    EXPECT_EQ(lines->dropped, 1);
    EXPECT_EQ(host.restarts, 1);

    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(host.changes, 0);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// Without main rows of its own the window's second Esc drops the grid's own pending edit.
TEST_F(LinesGridBehaviourTest, WithoutMainRowsEscDropsTheLinesOwnEdit) {
    attach(StatusLine::LookUpsOnly);
    type(1, 1, QStringLiteral("Nuci"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    ASSERT_TRUE(grid->rowChanged());
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(grid->rowChanged());
    EXPECT_EQ(rows->value(1).toString(), "Alune");
    EXPECT_EQ(host.restarts, 0);
}

// Letters in a number cell: the grid's data error in the program's own critical box; the cell stays in
// edit. A data error 0 shows nothing.
TEST_F(LinesGridBehaviourTest, ADataErrorIsShownInTheProgramsOwnBox) {
    attach();
    type(0, 2, QStringLiteral("abc"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_NE(grid->cellEditor(), nullptr);

    dialogs().clear();
    int response = 1;
    grid->events().error(0, QStringLiteral("nimic"), response);
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// The delete question: No keeps the line, Yes deletes it; the window's totals follow the deletion only.
TEST_F(LinesGridBehaviourTest, TheDeleteQuestionKeepsOrDeletesTheLine) {
    attach();
    ASSERT_TRUE(grid->setCurrentCell(0, 0));
    const struct {
        dialogs::Answer answer;
        qsizetype linesLeft;
        int changes;
    } cases[] = {{dialogs::Answer::No, 2, 0}, {dialogs::Answer::Cancel, 2, 0}, {dialogs::Answer::Yes, 1, 1}};
    for (const auto& c : cases) {
        dialogs().clear();
        dialogs().reply(c.answer);
        grid->deleteCurrentRow();
        ASSERT_EQ(dialogs().records().size(), 1);
        EXPECT_EQ(dialogs().records()[0].text, QStringLiteral("Stergeti inregistrarea ?"));
        EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Question);
        EXPECT_EQ(dialogs().records()[0].buttons, dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(rows->recordCount(), c.linesLeft);
        EXPECT_EQ(host.changes, c.changes);
        EXPECT_EQ(lines->dropped, c.changes);
    }
}

// Following the current cell, the status line names it with its value, and with the value stored once a
// typed value is; the grid's own rule runs first and the window's totals follow the stored line. Showing
// the look-ups only, it stays as the look-ups left it.
TEST_F(LinesGridBehaviourTest, TheStatusLineFollowsTheCurrentCellWhereAsked) {
    attach();
    ASSERT_TRUE(grid->setCurrentCell(1, 1));
    EXPECT_EQ(host.label->text(), QStringLiteral("Denumire : Alune"));
    type(1, 2, QStringLiteral("7"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(host.label->text(), QStringLiteral("Cantitate : 7"));
    EXPECT_EQ(lines->stored, QList<int>{2});
    ASSERT_TRUE(grid->commitRow());
    EXPECT_EQ(host.changes, 1);

    lines.reset();
    host.label->setText(QStringLiteral("VALOARE GASITA: B02"));
    attach(StatusLine::LookUpsOnly);
    ASSERT_TRUE(grid->setCurrentCell(0, 1));
    type(0, 2, QStringLiteral("9"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(host.label->text(), QStringLiteral("VALOARE GASITA: B02"));
    EXPECT_EQ(lines->stored, QList<int>{2});
}

} // namespace
} // namespace qo::test
