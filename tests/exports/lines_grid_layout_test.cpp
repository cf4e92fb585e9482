// The export lines grid as laid out for each open mode, and the line rules working on its current row.
#include "core/shared_state.h"
#include "exports/export_lines_format.h"
#include "exports/line_rules.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/grid.h"
#include "platform/grid_support.h"
#include "platform/numbers/decimal.h"
#include "platform/recordset_rows.h"
#include "support/fixture.h"

#include <QDate>
#include <QHeaderView>

namespace qo::test {
namespace {

namespace col = exports::line_column;
namespace dialogs = platform::dialogs;
using platform::grid::GridColumn;

// An empty, writable set of export lines with the thirty columns of the lines query, typed as stored.
std::shared_ptr<Recordset> exportLines() {
    auto text = [](const char* name, int size) { return fieldOf(name, ado::VarChar, size); };
    // The size is 0 because a numeric field is described by its precision and scale.
    auto num = [](const char* name, int precision, int scale) {
        return fieldOf(name, ado::Numeric, 0, precision, scale);
    };
    // The order is binding: the grid and the rules address cells by column number, so each field
    // has to stand at its line_column position. The thirty fields take 0 to 29, and the packing
    // column of the grid follows as 30.
    RecordsetBuilder b({text("Document_Numar", 30),
                        fieldOf("Document_Data", ado::Date),
                        fieldOf("Pozitia", ado::Integer),
                        text("Cod_MA_PF", 30),
                        text("Comanda", 50),
                        text("Comanda_Partener", 50),
                        text("Cod_MA_PF_Partener", 30),
                        text("Denumire", 250),
                        text("Denumire_1", 250),
                        text("UM", 10),
                        num("Cantitate", 18, 4),
                        num("Pret_Unitar", 18, 6),
                        num("Valoare", 18, 4),
                        text("Tara_Origine", 2),
                        text("Cod_Vamal", 8),
                        fieldOf("HS_UM_Supl", ado::Boolean),
                        text("UM_Supl", 15),
                        num("Cantitate_Supl", 18, 4),
                        num("Net", 18, 4),
                        num("Valoare_1", 18, 4),
                        num("Valoare_2", 18, 4),
                        num("Valoare_3", 18, 4),
                        num("Valoare_4", 18, 4),
                        num("Valoare_5", 18, 4),
                        text("Mod_Calcul_Valoare", 2),
                        num("TVA", 18, 4),
                        num("Net_Unitar", 30, 12),
                        num("PretUnitar_Valuta_Cost", 30, 12),
                        num("Valoare_Lei", 18, 2),
                        num("Unitar_Valoare_2", 18, 6)});
    auto rs = b.finish();
    // The tests read committed rows back from this set itself, with no database table behind it.
    rs->setDetached();
    return rs;
}

class ExportLinesGrid : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The shared state outlives a single test, so it is reset to keep one test's settings out
        // of the next.
        core::resetShared();
    }
    // The cell as displayed, with its number format applied, for instance "7,5000"; `exact` gives
    // the same number as "7.5".
    static QString text(const GridHost& h, int row, int c) {
        return h.grid->model()->index(row, c).data().toString();
    }
    // A number as exact text without trailing zeros; "?" for what is no number.
    static QString exact(const QVariant& v) {
        // Going through Decimal makes the result independent of the column's scale: 25.0000 reads
        // as "25".
        const auto d = Decimal::fromVariant(v);
        return d ? d->normalized().toString() : QStringLiteral("?");
    }
};

// Checks the first layout, then the packing button, and last that a second layout respects what
// was changed in between.
TEST_F(ExportLinesGrid, LaidOutForEditingWithOnePackingColumn) {
    GridHost h;
    // The recordset comes first, since the layout works on the columns it brings and adds the
    // packing column behind them.
    h.grid->setRecordset(exportLines());
    exports::Format_Lines_Grid(*h.grid, 1);
    h.show();

    // Thirty data columns and the packing column.
    ASSERT_EQ(h.grid->gridColumnCount(), 31);
    EXPECT_TRUE(h.grid->allowAddNew());
    EXPECT_TRUE(h.grid->allowUpdate());
    EXPECT_TRUE(h.grid->allowDelete());
    QList<int> buttons, hidden, checks, plain;
    for (int c = 0; c < 31; ++c) {
        const GridColumn& column = h.grid->gridColumn(c);
        if (column.button)
            buttons << c;
        if (!column.visible)
            hidden << c;
        if (column.checkBox)
            checks << c;
        // Only visible columns up to Valoare_3 are examined for a missing colour; the ones behind
        // it are left out of this check.
        if (c <= col::Valoare_3 && column.visible && !column.foreColor)
            plain << c;
    }
    EXPECT_EQ(buttons, QList<int>({col::Cod_MA_PF, col::Denumire, col::Denumire_1, col::Tara_Origine,
                                   col::Cod_Vamal, col::Mod_Ambalare}));
    EXPECT_EQ(hidden, QList<int>({col::Document_Numar, col::Document_Data, col::Valoare_1, col::Valoare_2,
                                  col::Valoare_3}))
        << "the lohn materials column waits for the calculation mode";
    EXPECT_EQ(checks, QList<int>({col::HS_UM_Supl}));
    EXPECT_EQ(plain, QList<int>({col::HS_UM_Supl})) << "the other data columns are blue";
    EXPECT_EQ(h.grid->model()->headerData(col::Pozitia, Qt::Horizontal).toString(), "Poz.");
    EXPECT_EQ(h.grid->model()->headerData(col::Valoare, Qt::Horizontal).toString(), "Valoare Valuta");
    // Columns that get no caption of their own keep the field name as header.
    EXPECT_EQ(h.grid->model()->headerData(col::Document_Numar, Qt::Horizontal).toString(), "Document_Numar");
    EXPECT_EQ(h.grid->model()->headerData(col::TVA, Qt::Horizontal).toString(), "TVA");
    EXPECT_EQ(h.grid->gridColumn(col::Pret_Unitar).numberFormat, "##,##0.000000");
    EXPECT_EQ(h.grid->gridColumn(col::Mod_Ambalare).caption, "Mod Ambalare");
    // Clearing this cell has to store a null and not an empty text.
    EXPECT_EQ(h.grid->gridColumn(col::UM_Supl).emptyStoresNull, true);

    // A stored line shows the packing text; the button answers with column 30.
    ASSERT_TRUE(h.grid->setCurrentCell(0, col::Document_Numar));
    ASSERT_TRUE(h.grid->setCellValue(col::Document_Numar, QStringLiteral("F1")));
    ASSERT_TRUE(h.grid->setCellValue(col::Document_Data, QDate(2024, 3, 5)));
    ASSERT_TRUE(h.grid->setCellValue(col::Pozitia, 1));
    // No rule is connected to the grid in this test, so a line without article, quantity or
    // customs code can be stored.
    ASSERT_TRUE(h.grid->commitRow());
    EXPECT_EQ(text(h, 0, col::Mod_Ambalare), exports::packingColumnText());
    // This has to come before the click, because the button's rectangle is taken from the current
    // cell.
    h.at(0, col::Mod_Ambalare);
    QTest::mouseClick(h.grid->viewport(), Qt::LeftButton, {},
                      h.grid->cellButtonRect(h.grid->currentIndex()).center());
    EXPECT_EQ(h.log, QStringList({QStringLiteral("ButtonClick 30")}));

    // What the window changed since stays through a new recordset and a second layout.
    h.grid->changeColumn(col::Valoare_2, [](GridColumn& c) {
        // Hidden by the first layout, as checked above, so finding it visible later proves that
        // the second layout left it alone.
        c.visible = true;
        c.locked = false;
    });
    h.grid->changeColumn(col::Cantitate, [](GridColumn& c) { c.footerText = QStringLiteral("12"); });
    h.grid->changeColumn(col::Valoare_Lei, [](GridColumn& c) { c.visible = false; });
    // moveSection works with positions on the screen. Nothing has been moved yet, so the column
    // numbers can be used as positions: column 30 goes to place 2.
    h.grid->horizontalHeader()->moveSection(col::Mod_Ambalare, col::Pozitia); // the user's order
    const QList<int> order = h.grid->columnOrder();
    // Makes sure the move took effect; otherwise the comparison of the order at the end would
    // prove nothing.
    ASSERT_EQ(order.indexOf(col::Mod_Ambalare), col::Pozitia);
    // A new set and a new layout together, as both could reset the columns.
    h.grid->setRecordset(exportLines());
    exports::Format_Lines_Grid(*h.grid, 1);
    // Still 31: the second layout finds the packing column in place and must not add another.
    EXPECT_EQ(h.grid->gridColumnCount(), 31);
    EXPECT_TRUE(h.grid->gridColumn(col::Valoare_2).visible);
    EXPECT_FALSE(h.grid->gridColumn(col::Valoare_2).locked);
    EXPECT_EQ(h.grid->footerText(col::Cantitate), "12");
    EXPECT_FALSE(h.grid->gridColumn(col::Valoare_Lei).visible);
    EXPECT_EQ(h.grid->gridColumn(col::Mod_Ambalare).caption, "Mod Ambalare");
    EXPECT_EQ(h.grid->columnOrder(), order);
    EXPECT_EQ(h.grid->gridColumn(col::Cantitate).widthTwips, 1500);
}

// View mode differs in three ways: no cell buttons, no column 30, and adding, changing and
// deleting switched off.
TEST_F(ExportLinesGrid, ViewModeHasNoButtonsNoPackingColumnAndNoEditing) {
    GridHost h;
    h.grid->setRecordset(exportLines());
    exports::Format_Lines_Grid(*h.grid, 0);
    // Laid out twice on purpose, so that a repeated layout is also shown to leave the column count
    // at 30.
    exports::Format_Lines_Grid(*h.grid, 0);
    EXPECT_EQ(h.grid->gridColumnCount(), 30);
    for (int c = 0; c < 30; ++c)
        EXPECT_FALSE(h.grid->gridColumn(c).button) << c;
    EXPECT_FALSE(h.grid->allowAddNew());
    EXPECT_FALSE(h.grid->allowUpdate());
    EXPECT_FALSE(h.grid->allowDelete());
}

// Connects the rules to a real grid and follows one line through two refusals, a first store,
// typed changes and a second store.
TEST_F(ExportLinesGrid, TheRulesWorkOnTheCurrentRow) {
    GridHost h;
    h.grid->setRecordset(exportLines());
    exports::Format_Lines_Grid(*h.grid, 1);
    // Blank at first. The handler below captures it by reference, so a later assignment changes
    // the mode used by the next store.
    QString mode;
    // Gives the rules the current row of the grid as line cells. Both handlers refer to this
    // object, so it has to live as long as they can be called.
    exports::GridLineCells cells(*h.grid);
    h.grid->events().afterColUpdate = [&](int c) { exports::Recalculate_Line_Cell(cells, c); };
    // Setting `cancel` makes commitRow return false and keeps the row in editing.
    h.grid->events().beforeUpdate = [&](bool& cancel) {
        exports::Complete_And_Check_Line(cells, mode, cancel);
    };
    h.show();

    // A new line without its position is refused before any default is written.
    ASSERT_TRUE(h.grid->setCurrentCell(0, col::Document_Numar));
    // The position and the customs code are left out for the two refusals. The clear flag stands
    // beside a filled supplementary unit and quantity, which the store has to empty.
    const QList<QPair<int, QVariant>> typed = {{col::Document_Numar, QStringLiteral("F1")},
                                               {col::Document_Data, QDate(2024, 3, 5)},
                                               {col::Cod_MA_PF, QStringLiteral("A1")},
                                               {col::Cantitate, 4},
                                               {col::Valoare, 100},
                                               {col::HS_UM_Supl, 0},
                                               {col::UM_Supl, QStringLiteral("KG")},
                                               {col::Cantitate_Supl, 5}};
    for (const auto& [c, v] : typed)
        ASSERT_TRUE(h.grid->setCellValue(c, v));
    EXPECT_FALSE(h.grid->commitRow());
    ASSERT_EQ(dialogs().records().size(), 1);
    // The message names the column by its grid caption "Poz.", not by the field name Pozitia.
    EXPECT_EQ(dialogs().records()[0].line(), "EROARE | Poz.  -  Obligatoriu de completat !");
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    // The blank price also shows that setCellValue does not run the column rule; with quantity 4
    // and value 100 it would already be 25.
    for (int c : {int(col::UM), int(col::Tara_Origine), int(col::Mod_Calcul_Valoare), int(col::Pret_Unitar)})
        EXPECT_TRUE(h.grid->cellValue(c).isNull()) << c;

    // Without a customs code: completed, then refused by the caption "Cod Vamal".
    dialogs().clear();
    ASSERT_TRUE(h.grid->setCellValue(col::Pozitia, 1));
    EXPECT_FALSE(h.grid->commitRow());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].line(), "EROARE | Cod Vamal  -  Obligatoriu de completat !");
    // The default stays in the row although the store was refused, because the completion runs
    // before the customs code is checked.
    EXPECT_EQ(h.grid->cellValue(col::UM).toString(), "BUC");

    // Stored with a blank header mode: the line's mode "1", `Valoare_1` unwritten, no supplementary unit.
    dialogs().clear();
    ASSERT_TRUE(h.grid->setCellValue(col::Cod_Vamal, QStringLiteral("84713000")));
    ASSERT_TRUE(h.grid->commitRow());
    EXPECT_TRUE(dialogs().records().isEmpty());
    const auto& stored = h.grid->recordset()->rowAt(0);
    EXPECT_EQ(stored.value(QStringLiteral("Mod_Calcul_Valoare")).toString(), "1");
    EXPECT_TRUE(stored.value(QStringLiteral("Valoare_1")).isNull());
    EXPECT_TRUE(stored.value(QStringLiteral("UM_Supl")).isNull());
    // The 5 entered above is gone, since the flag is clear.
    EXPECT_TRUE(stored.value(QStringLiteral("Cantitate_Supl")).isNull());
    // Derived while storing: 100 / 4 = 25.
    EXPECT_EQ(exact(stored.value(QStringLiteral("Pret_Unitar"))), "25");

    // Typed cells: the quantity follows the price, a typed value sets the price.
    h.at(0, col::Pret_Unitar);
    // Typing goes through the cell editor and so raises afterColUpdate, unlike setCellValue. The
    // comma is the decimal sign of the workstation.
    h.type(QStringLiteral("2,5"));
    h.key(Qt::Key_Return);
    h.at(0, col::Cantitate);
    h.type(QStringLiteral("3"));
    h.key(Qt::Key_Return);
    // The value follows twice: price 2.5 with the old quantity 4 makes it 10, then quantity 3
    // makes it 7.5.
    EXPECT_EQ(exact(h.grid->cellValue(col::Valoare)), "7.5");
    EXPECT_EQ(text(h, 0, col::Valoare), "7,5000");
    h.at(0, col::Valoare);
    h.type(QStringLiteral("12"));
    h.key(Qt::Key_Return);
    // Worked backwards from the typed value: 12 / 3 = 4 replaces the price 2.5.
    EXPECT_EQ(exact(h.grid->cellValue(col::Pret_Unitar)), "4");

    // Stored in mode "12" with a blank materials value: the statistical base is the value.
    mode = QStringLiteral("12");
    ASSERT_TRUE(h.grid->commitRow());
    // Mode "12" adds the materials to the value; they contribute nothing here, so the base is 12.
    EXPECT_EQ(exact(h.grid->recordset()->rowAt(0).value(QStringLiteral("Valoare_1"))), "12");
    EXPECT_EQ(h.grid->recordset()->rowAt(0).value(QStringLiteral("Mod_Calcul_Valoare")).toString(), "12");
}

} // namespace
} // namespace qo::test
