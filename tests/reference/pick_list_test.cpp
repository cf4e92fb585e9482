// The pick list over a table of the common database: where it opens, what every way of leaving writes
// into the opener's row, typing, sorting by a header, adding a row and searching.
#include "reference/reference_support.h"

#include "platform/core/values.h"
#include "platform/db/field.h"
#include "platform/grid/column_width.h"
#include "platform/grid/recordset_model.h"
#include "reference/frm_cautare.h"
#include "reference/frm_cautaretabele.h"
#include "reference/pick_write_back.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace qo::test {
namespace {

namespace ado = platform::db::ado;
using platform::db::FieldInfo;
using platform::forms::registry;
using platform::grid::Grid;
using reference::Frm_CautareTabele;

// Exercises the pick list from its opener's side. The fixture fills the shared Lookup_ values with
// a statement, a start text, the opener's grid and the column pairs; a test then opens the list,
// leaves it and reads the opener's row back. The list takes its input from that shared state and
// reports through it, so changes to it must come before openList(). Most tests show the list
// without its modal loop, and the last two go through Open_Pick_List() itself.
const QString CodeList = QStringLiteral("SELECT Cod, Denumire, Pret FROM Coduri_Test ORDER BY Cod");

FieldInfo field(const char* name, int adoType) {
    FieldInfo f;
    f.name = QLatin1String(name);
    f.adoType = adoType;
    f.definedSize = 60;
    return f;
}

class PickList : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        // The rows are chosen for the tests below: 110, 120 and 125 share beginnings for typing,
        // the descriptions mix upper and lower case for sorting, and AB2 has no price so that a
        // null gets written back.
        createTable(common(), "Coduri_Test",
                    {{"Cod", "VARCHAR(10) PRIMARY KEY", ado::VarChar, 10, true},
                     {"Denumire", "VARCHAR(60)", ado::VarChar, 60},
                     {"Pret", "DECIMAL(12,2)", ado::Numeric, 19, false, 12, 2}},
                    {"'110', 'Unsprezece', 1", "'120', 'doisprezece', 3", "'125', 'Altul', 4",
                     "'A1', 'Zeta', 1.5", "'AB2', 'alfa', NULL", "'AB3', 'Beta', 12"});
        // The opener's grid: one row whose code is typed, a description entered and no price.
        platform::db::RecordsetBuilder b(
            {field("Cod", ado::VarChar), field("Denumire", ado::VarChar), field("Pret", ado::Numeric)});
        // The values follow the field order. The description marks whether a filled cell was
        // overwritten, and the null price whether an empty one was filled.
        b.appendText(QStringLiteral("AB"));
        b.appendText(QStringLiteral("pastrat"));
        b.appendNull();
        b.endRow();
        target = b.finish();
        target->setDetached();
        opener.setRecordset(target);
        opener.setCurrentCell(0, 0);

        auto& s = core::shared();
        s.Lookup_Sql = CodeList;
        s.Lookup_On_Company_Db = false;
        s.Lookup_Start_Text = QStringLiteral("AB");
        s.Lookup_Grid = &opener;
        // Pair i copies source column i of the list into target column i of the opener, for as
        // many pairs as are counted here.
        s.Lookup_Pair_Count = 3;
        s.Lookup_Target_Columns = {0, 1, 2};
        s.Lookup_Source_Columns = {0, 1, 2};
        s.Lookup_Value_Changed = false;
        // A marker: if it is still there after the list is left, no result was reported.
        s.Lookup_Result_Message = QStringLiteral("earlier");
    }

    // The pick list loaded and shown as its openers show it, but without its modal loop, so that the
    // test can act on it.
    Frm_CautareTabele* openList() {
        auto* list = registry().load<Frm_CautareTabele>(QLatin1String(Frm_CautareTabele::Name));
        // An ASSERT cannot be used in a function that returns a value, so the null case is checked
        // and then left by hand.
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        EXPECT_FALSE(list->loadError().has_value()) << list->loadError()->description.toStdString();
        registry().show(list);
        QApplication::processEvents();
        return list;
    }
    static Grid* gridOf(Frm_CautareTabele* list) {
        return list->control<Grid>(QStringLiteral("GridCautare"));
    }
    static QString currentCode(Frm_CautareTabele* list) {
        // Read through the grid's model at its current row, so the answer follows sorting and
        // searching.
        Grid* grid = gridOf(list);
        return grid->recordsetModel()->value(grid->currentRowNumber(), 0).toString();
    }
    static void key(Frm_CautareTabele* list, Qt::Key k) {
        Grid* grid = gridOf(list);
        QTest::keyClick(grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid), k);
        QApplication::processEvents();
    }
    static void typeInto(Frm_CautareTabele* list, const QString& text) {
        Grid* grid = gridOf(list);
        // The target is looked up for each character, since in add mode the first one can open a
        // cell editor that must receive the rest.
        for (QChar c : text)
            QTest::keyClick(grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid),
                            c.toLatin1());
        QApplication::processEvents();
    }
    static void clickHeader(Frm_CautareTabele* list, int column) {
        QHeaderView* header = gridOf(list)->horizontalHeader();
        // Clicks 5 pixels inside the section's left edge. The position is relative to the
        // viewport, so a scrolled header is still hit correctly.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QApplication::processEvents();
    }
    // The registry no longer finds the form once it is unloaded, which is how the tests tell that
    // the list was left.
    bool loaded() const { return registry().find(QLatin1String(Frm_CautareTabele::Name)) != nullptr; }
    QStringList openerRow() const {
        QStringList out;
        for (int c = 0; c < 3; ++c) {
            const QVariant v = opener.recordsetModel()->value(0, c);
            // A null is spelled out so that it cannot be mistaken for an empty text.
            out << (v.isNull() ? QStringLiteral("<null>") : reference::cellText(v));
        }
        return out;
    }

    std::shared_ptr<platform::db::Recordset> target;
    // The list reaches this grid through Lookup_Grid, so it has to outlive any list that is open.
    Grid opener;
};

TEST_F(PickList, OpensOnTheStartTextAndTheCloseBoxWritesTheCurrentRow) {
    Frm_CautareTabele* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Selectie / Cautare"));
    // In code order the rows are 110, 120, 125, A1, AB2, AB3, and AB2 is the first that begins
    // with AB.
    EXPECT_EQ(currentCode(list), QStringLiteral("AB2"));
    key(list, Qt::Key_Down);
    EXPECT_EQ(currentCode(list), QStringLiteral("AB3"));
    list->close();
    EXPECT_FALSE(loaded());
    // AB3 differs from the typed AB, so the description already entered is replaced too.
    EXPECT_EQ(openerRow(), QStringList({"AB3", "Beta", "12"}));
    EXPECT_TRUE(core::shared().Lookup_Value_Changed);
    EXPECT_EQ(core::shared().Lookup_Result_Message, QStringLiteral("VALOARE GASITA: AB3 : Beta"));
    EXPECT_TRUE(core::shared().Incremental_Search_Text.isEmpty());
}

// Which targets the chosen row replaces: all of them once the code differs from the typed text (letter
// case counts) or nothing was typed; otherwise the code and only the empty dependent cells.
TEST_F(PickList, ChoosingWritesTheRowAsTheTypedTextDecides) {
    struct Case {
        const char* start;
        const char* openedOn;
        const char* how; // "enter", "double click", "close"
        QStringList row;
        bool changed;
    };
    // With AB3 typed and chosen, the description stays and only the empty price becomes 12. Typing
    // ab3 finds the same row, but the case differs, so everything is replaced. ZZ matches nothing
    // and the list opens on its first row, 110.
    const Case cases[] = {
        {"AB3", "AB3", "enter", {"AB3", "pastrat", "12"}, false},
        {"ab3", "AB3", "double click", {"AB3", "Beta", "12"}, true},
        {"", "110", "enter", {"110", "Unsprezece", "1"}, true},
        {"ZZ", "110", "close", {"110", "Unsprezece", "1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The previous case wrote into this row, so its starting values are put back.
        target->setValue(0, QStringLiteral("AB"));
        target->setValue(1, QStringLiteral("pastrat"));
        target->setValue(2, platform::values::null());
        // The decision compares the chosen code with this text and not with the opener's cell,
        // which holds AB in every case.
        core::shared().Lookup_Start_Text = QString::fromLatin1(c.start);
        core::shared().Lookup_Value_Changed = false;
        Frm_CautareTabele* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(currentCode(list), QString::fromLatin1(c.openedOn));
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("enter")) {
            key(list, Qt::Key_Return);
        } else if (how == QLatin1String("double click")) {
            Grid* grid = gridOf(list);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                               grid->visualRect(grid->currentIndex()).center());
            QApplication::processEvents();
        } else {
            list->close();
        }
        EXPECT_FALSE(loaded());
        // processEvents() may leave deferred deletions pending, so they are carried out here
        // before the next case loads a form of the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openerRow(), c.row);
        EXPECT_EQ(core::shared().Lookup_Value_Changed, c.changed);
    }
}

TEST_F(PickList, AnEmptyListWritesNothing) {
    core::shared().Lookup_Sql = QStringLiteral("SELECT Cod, Denumire, Pret FROM Coduri_Test WHERE Cod = ?");
    core::shared().Lookup_Params = {QStringLiteral("none")};
    // With nothing typed a chosen row would replace every target, so an unchanged opener row shows
    // that there was no row to choose.
    core::shared().Lookup_Start_Text.clear();
    Frm_CautareTabele* list = openList();
    ASSERT_NE(list, nullptr);
    key(list, Qt::Key_Return);
    EXPECT_FALSE(loaded());
    EXPECT_EQ(openerRow(), QStringList({"AB", "pastrat", "<null>"}));
    EXPECT_FALSE(core::shared().Lookup_Value_Changed);
    EXPECT_EQ(core::shared().Lookup_Result_Message, QStringLiteral("earlier"));
}

TEST_F(PickList, TypingMovesToTheFirstRowBeginningWithTheTypedText) {
    Frm_CautareTabele* list = openList();
    ASSERT_NE(list, nullptr);
    auto* label = list->control<QLabel>(QStringLiteral("Label2"));
    typeInto(list, QStringLiteral("1"));
    EXPECT_EQ(currentCode(list), QStringLiteral("110"));
    typeInto(list, QStringLiteral("2"));
    EXPECT_EQ(currentCode(list), QStringLiteral("120"));
    EXPECT_EQ(label->text(), QStringLiteral("In curs de cautare : 12"));
    // The typed text must still be 12 after this key. Tab can move the focus, so the grid gets it
    // back before typing goes on.
    key(list, Qt::Key_Tab); // not part of the typed text
    gridOf(list)->setFocus();
    // The text is now 129, which no code begins with. The list returns to its first row, drops the
    // typed text and stays open.
    typeInto(list, QStringLiteral("9"));
    EXPECT_EQ(currentCode(list), QStringLiteral("110"));
    EXPECT_EQ(label->text(), QStringLiteral("In curs de cautare : "));
    EXPECT_TRUE(core::shared().Incremental_Search_Text.isEmpty());
    EXPECT_TRUE(loaded());
}

// The rows are sorted where they stand, so any field name sorts, a double-quoted alias included; the
// statement loses its ORDER BY clause.
TEST_F(PickList, HeaderClickSortsByThatColumn) {
    // The statement starts in descending order of description, so neither ascending order checked
    // below can come from the query itself.
    core::shared().Lookup_Sql =
        QStringLiteral("SELECT Cod AS \"Cod Articol\", Denumire FROM Coduri_Test ORDER BY Denumire DESC");
    core::shared().Lookup_Pair_Count = 2;
    Frm_CautareTabele* list = openList();
    ASSERT_NE(list, nullptr);
    auto& rows = *gridOf(list)->recordset();
    EXPECT_EQ(rows.field(0).name, QStringLiteral("Cod Articol"));
    clickHeader(list, 0);
    EXPECT_EQ(column(rows, 0), QStringList({"110", "120", "125", "A1", "AB2", "AB3"}));
    EXPECT_EQ(currentCode(list), QStringLiteral("110"));
    clickHeader(list, 1);
    // Letter case is ignored: alfa comes before Altul because f precedes t. A plain character
    // comparison would put the lower-case words last.
    EXPECT_EQ(column(rows, 1), QStringList({"alfa", "Altul", "Beta", "doisprezece", "Unsprezece", "Zeta"}));
    EXPECT_EQ(core::shared().Lookup_Sql,
              QStringLiteral("SELECT Cod AS \"Cod Articol\", Denumire FROM Coduri_Test"));
    list->close();
    // Sorting moved to the first row, alfa, whose code is AB2. Only two pairs are set here, so the
    // price is not compared.
    EXPECT_EQ(openerRow().mid(0, 2), QStringList({"AB2", "alfa"}));
}

TEST_F(PickList, AddedRowIsStoredAndCanBeChosen) {
    Frm_CautareTabele* list = openList();
    ASSERT_NE(list, nullptr);
    Grid* grid = gridOf(list);
    list->control<QPushButton>(QStringLiteral("CmdAdd"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(list->addMode());
    EXPECT_TRUE(grid->recordsetModel()->isNewRowLine(grid->currentRowNumber()));
    // Enter and typed characters belong to the new row now.
    typeInto(list, QStringLiteral("AC9"));
    // Outside add mode this key would choose the row and close the list.
    key(list, Qt::Key_Return);
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(core::shared().Incremental_Search_Text.isEmpty());
    grid->setCurrentCell(grid->currentRowNumber(), 1);
    typeInto(list, QStringLiteral("Nou"));
    // Leaving the new-row line is what stores the row.
    key(list, Qt::Key_Up);
    EXPECT_FALSE(list->addMode());
    // Add mode ends at once, but browse mode is checked only after another round of events.
    QApplication::processEvents();
    EXPECT_TRUE(grid->browseMode());
    EXPECT_EQ(
        common().scalar(QStringLiteral("SELECT Denumire FROM Coduri_Test WHERE Cod = 'AC9'")).toString(),
        QStringLiteral("Nou"));
    // The added row stands last in the recordset, although AC9 is also the last code in sorted
    // order.
    grid->setCurrentCell(grid->recordsetModel()->dataRowCount() - 1, 0);
    key(list, Qt::Key_Return);
    EXPECT_FALSE(loaded());
    EXPECT_EQ(openerRow().mid(0, 2), QStringList({"AC9", "Nou"}));
}

TEST_F(PickList, SearchButtonNarrowsTheListKeepingTheHeaderOrder) {
    Frm_CautareTabele* list = openList();
    ASSERT_NE(list, nullptr);
    clickHeader(list, 1);
    Grid* grid = gridOf(list);
    // The current column decides where the search looks, hence the description named in the
    // dialog's title.
    grid->setCurrentCell(0, 1);
    // The button's click does not return until the dialog is left, so its handling is queued first
    // and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = registry().find(QLatin1String(reference::FRM_cautare::Name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Caut in coloana: [Denumire]"));
        dialog->control<QLineEdit>(QStringLiteral("StringDeCautat"))->setText(QStringLiteral("e"));
        // With this option the text may stand anywhere: Beta, doisprezece, Unsprezece and Zeta
        // contain an e, while alfa and Altul drop out.
        dialog->control<QRadioButton>(QStringLiteral("Option3"))->click();
        dialog->control<QPushButton>(QStringLiteral("CmdCautare"))->click();
    });
    list->control<QPushButton>(QStringLiteral("CmdCautare"))->click();
    EXPECT_EQ(registry().find(QLatin1String(reference::FRM_cautare::Name)), nullptr);
    // The grid now shows the search's own recordset, so it has to be fetched again rather than
    // kept from before the click.
    ASSERT_EQ(grid->recordset(), core::shared().Search_Recordset);
    EXPECT_EQ(column(*grid->recordset(), 1), QStringList({"Beta", "doisprezece", "Unsprezece", "Zeta"}));
    EXPECT_TRUE(core::shared().Search_On_Common_Db);
    // The write-back reads the row shown.
    key(list, Qt::Key_Down);
    // One row below Beta is doisprezece, whose code is 120. A write-back from the unfiltered rows
    // would give another row.
    key(list, Qt::Key_Return);
    EXPECT_EQ(openerRow().mid(0, 2), QStringList({"120", "doisprezece"}));
}

TEST_F(PickList, AStatementThatCannotBeOpenedRaisesToTheOpener) {
    core::shared().Lookup_Sql = QStringLiteral("SELECT Cod FROM Tabel_Lipsa");
    try {
        reference::Open_Pick_List();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.number(), 0);
    }
    // A failed opening must not leave a loaded form behind, nor touch the opener's row.
    EXPECT_FALSE(loaded());
    EXPECT_EQ(openerRow(), QStringList({"AB", "pastrat", "<null>"}));
}

TEST_F(PickList, OpenPickListShowsItModalAndReturnsOnceLeft) {
    int widthSet = 0;
    int widthDesigned = 0;
    // Queued before the call because Open_Pick_List() returns only once the list is left. The
    // widths are taken here while the grid still exists.
    QTimer::singleShot(0, [&] {
        auto* list = registry().find<Frm_CautareTabele>(QLatin1String(Frm_CautareTabele::Name));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        widthSet = gridOf(list)->columnWidth(1);
        widthDesigned = platform::grid::columnPixels(*gridOf(list), 6500);
        key(list, Qt::Key_Return);
    });
    // The callback adjusts the list's grid before the queued check runs. The width is given in
    // twips, so it is compared after conversion to that grid's pixels.
    reference::Open_Pick_List(nullptr, [](Grid& grid) {
        grid.changeColumn(1, [](platform::grid::GridColumn& c) { c.widthTwips = 6500; });
    });
    EXPECT_FALSE(loaded());
    EXPECT_EQ(widthSet, widthDesigned);
    // AB2 differs from the typed AB, so all three cells are written, its missing price as null.
    EXPECT_EQ(openerRow(), QStringList({"AB2", "alfa", "<null>"}));
}

} // namespace
} // namespace qo::test
