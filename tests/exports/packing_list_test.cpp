// The packing list of an export invoice: its order, the article look-up that names the row's line, the
// row checks, the per-package view with its merged labels and back, Excel, and closing.
#include "exports/frm_packinglist.h"
#include "packages_support.h"

#include "platform/core/services.h"
#include "platform/system/fakes.h"
#include "platform/xlsx_support.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace qo::test {
namespace {

namespace col = exports::packing_column;
namespace dialogs = platform::dialogs;
using exports::Frm_PackingList;
using platform::grid::Grid;

// Tests store packages with storePackage, open the form through openList, then work on its grid
// and compare two views: shown() for what the list holds and stored() for what was saved. openList
// has to succeed before newRow or shown is used, because both go through the grid pointer it fills
// in.
class PackingList : public PackagesFixture {
protected:
    // Opens the list of EXP1 as the register's command does.
    Frm_PackingList* openList() {
        auto& s = core::shared();
        // The filter goes into the shared state before the form is loaded, and the number and date
        // controls are filled before it is shown, so nothing the form may read at either moment is
        // still empty.
        s.Export_Document_Filter = exports::Export_Key_Filter(QStringLiteral("EXP1"), InvoiceDate);
        auto* w = platform::forms::registry().load<Frm_PackingList>(QLatin1String(Frm_PackingList::Name));
        // A failed load leaves grid null, which is why the tests assert on the returned pointer
        // before they touch the grid.
        if (!w)
            return nullptr;
        w->setControlValue(QStringLiteral("TXT_DocumentNumar"), QStringLiteral("EXP1"));
        w->setControlValue(QStringLiteral("TXT_DocumentData"), DateText);
        w->setWindowTitle(QStringLiteral("PackingList : EXP1 / ") + DateText);
        platform::forms::registry().show(w);
        QApplication::processEvents();
        // Taken only after the pending events have run, so that work the form queued while showing
        // is finished before a test looks at the rows.
        grid = w->grid();
        return w;
    }
    // Fills the new-row line cell by cell, in the order given, and leaves the row pending: the
    // caller commits or discards it. A failed ASSERT here returns from newRow alone, so the
    // calling test still goes on to its own commit check.
    void newRow(const QList<QPair<int, QVariant>>& cells) {
        ASSERT_TRUE(grid->setCurrentCell(newRowLine(*grid), col::Cod_Ambalaj));
        for (const auto& [c, v] : cells)
            ASSERT_TRUE(grid->setCellValue(c, v)) << c;
    }
    // Every row of the grid as "label article position code count".
    QStringList shown() const {
        QStringList out;
        // Reads the recordset and not the painted cells, so the hidden Pozitia column and labels
        // merged under one cell still appear on each row. A row reads, for example, "P1 A1 2 CUT
        // 4".
        const auto& rs = grid->recordset();
        for (qsizetype r = 0; r < rs->recordCount(); ++r) {
            const auto row = rs->rowAt(r);
            out << QStringList{row.value(col::Eticheta_Pachet).toString(),
                               row.value(col::Cod_MA_PF).toString(), textOf(row.value(col::Pozitia)),
                               row.value(col::Cod_Ambalaj).toString(), textOf(row.value(col::Nr_Pachete))}
                       .join(u' ');
        }
        return out;
    }
    // The rows are stored out of order on purpose: P1 comes before A0 and article B2 before A1, so
    // a list in storage order fails the order test. Four rows belong to EXP1, three of them
    // labelled P1; the fifth belongs to EXP2 and must not be listed.
    void storeThreeP1() {
        storePackage(QStringLiteral("EXP1"), 3, QStringLiteral("B2"), QStringLiteral("SAC"), 0,
                     QStringLiteral("P1"), 2);
        storePackage(QStringLiteral("EXP1"), 2, QStringLiteral("A1"), QStringLiteral("CUT"), 0,
                     QStringLiteral("P1"), 4);
        storePackage(QStringLiteral("EXP1"), 1, QStringLiteral("A1"), QStringLiteral("PAL"), 1,
                     QStringLiteral("P1"), 1);
        storePackage(QStringLiteral("EXP1"), 1, QStringLiteral("A1"), QStringLiteral("PAL"), 1,
                     QStringLiteral("A0"), 1);
        storePackage(QStringLiteral("EXP2"), 1, QStringLiteral("A1"), QStringLiteral("PAL"), 1,
                     QStringLiteral("P1"), 1);
    }

    // Null until openList has run; it points into the open form, so it is not to be used once the
    // form is unloaded.
    Grid* grid = nullptr;
};

TEST_F(PackingList, ListsTheInvoicesPackagesByLabelArticleAndPosition) {
    storeThreeP1();
    ASSERT_NE(openList(), nullptr);
    // A0 comes first although it was stored fourth. Within P1 the article decides, then the
    // position: A1 at 1, A1 at 2, B2 at 3.
    EXPECT_EQ(shown(), QStringList({"A0 A1 1 PAL 1", "P1 A1 1 PAL 1", "P1 A1 2 CUT 4", "P1 B2 3 SAC 2"}));
    ASSERT_EQ(grid->gridColumnCount(), 12);
    EXPECT_EQ(grid->gridColumn(col::Eticheta_Pachet).caption,
              QStringLiteral("Eticheta (Marcaj) Pachet Principal"));
    // The invoice number, its date and the line position stay among the twelve columns but are not
    // displayed.
    for (int c : {int(col::Document_Numar), int(col::Document_Data), int(col::Pozitia)})
        EXPECT_FALSE(grid->gridColumn(c).visible) << c;
}

// A typed article attaches the row to its first line; the button lists every line of the invoice by
// article, with description, quantity and position, and the choice brings that line's position.
TEST_F(PackingList, AnArticleOnTwoLinesAttachesToTheFirstAndItsButtonListsBoth) {
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    // Everything but the article is filled in and the row is not committed, so the look-up has to
    // work on a pending row.
    newRow({{col::Cod_Ambalaj, QStringLiteral("PAL")},
            {col::Pachet_Principal, 1},
            {col::Eticheta_Pachet, QStringLiteral("P1")}});
    const int row = grid->currentRowNumber();
    // The article is typed into the cell instead of being set by setCellValue, as the look-up is
    // expected to answer a user's entry. A1 stands on positions 1 and 2, and the first one is
    // taken.
    typeCell(*grid, row, col::Cod_MA_PF, QStringLiteral("A1"));
    EXPECT_EQ(textOf(grid->cellValue(col::Pozitia)), QStringLiteral("1"));
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("Lbl_Mesaj"))->text(),
              QStringLiteral("VALOARE GASITA: A1 : Surub"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    QStringList offered;
    // The first function receives the offered rows and returns the index to pick, counted from 0;
    // the second one opens the list. Index 1 is "A1 Surub 1 2", so Pozitia moves from 1 to 2.
    withPickList(
        [&](const QStringList& rows) {
            offered = rows;
            return 1;
        },
        [&] { w->packageRows()->ButtonClick(col::Cod_MA_PF); });
    EXPECT_EQ(offered, QStringList({"A1 Surub 1 1", "A1 Surub 1 2", "B2 Piulita 1 3"}));
    EXPECT_EQ(textOf(grid->cellValue(col::Pozitia)), QStringLiteral("2"));
    ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
    // Position 2 is the one picked from the list. The count of 1 and the four zeros were never
    // entered by the test, so they are what a new row gets by itself.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2 A1 PAL 1 P1 1 0 0 0 0")});
}

// The package code first, then the article, then the label.
TEST_F(PackingList, ARowIsCheckedForCodeThenArticleThenLabel) {
    ASSERT_NE(openList(), nullptr);
    // Each case names the one field that must be reported. The first lacks all three and the
    // second lacks article and label, yet only the earliest missing field is expected, which pins
    // the order of the checks.
    const struct {
        QList<QPair<int, QVariant>> cells;
        const char* missing;
    } cases[] = {
        {{{col::Nr_Pachete, 1}}, "Cod Ambalaj"},
        {{{col::Cod_Ambalaj, QStringLiteral("PAL")}}, "Cod Articol"},
        {{{col::Cod_Ambalaj, QStringLiteral("PAL")}, {col::Eticheta_Pachet, QStringLiteral("P1")}},
         "Cod Articol"},
        {{{col::Cod_Ambalaj, QStringLiteral("PAL")},
          {col::Cod_MA_PF, QStringLiteral("A1")},
          {col::Pozitia, 1}},
         "Eticheta (Marcaj) Pachet Principal"},
    };
    for (const auto& c : cases) {
        // The recorded dialogs are emptied for each case, so the comparison below also proves that
        // a refused row gives exactly one message.
        dialogs().clear();
        newRow(c.cells);
        EXPECT_FALSE(grid->commitRow());
        EXPECT_EQ(dialogs().texts(), QStringList{QString::fromLatin1(c.missing) +
                                                 QStringLiteral("  -  Obligatoriu de completat !")});
        // The refused row is still pending; without discarding it, its cells would carry over into
        // the next case.
        grid->discardRowChanges();
    }
    EXPECT_TRUE(stored().isEmpty());
}

// Three rows labelled "P1" stand under one label cell, read-only; back in the normal view the
// main-package column shows again and rows can be added.
TEST_F(PackingList, ThePerPackageViewMergesTheLabelsAndTakesNoEdit) {
    storeThreeP1();
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    w->control<QPushButton>(QStringLiteral("CmdPachet"))->click();
    QApplication::processEvents();
    EXPECT_FALSE(grid->gridColumn(col::Pachet_Principal).visible);
    // Row 0 is the single A0 package; rows 1 to 3 are the P1 packages, so the label cell of row 1
    // spans 3.
    EXPECT_EQ(grid->mergedRowSpan(0, col::Eticheta_Pachet), 1);
    EXPECT_EQ(grid->mergedRowSpan(1, col::Eticheta_Pachet), 3);
    EXPECT_EQ(grid->model()->rowCount(), 4) << "no new-row line";
    EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("CmdPachet_Edit"))->isVisible());
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("CmdPachet"))->isVisible());
    // Row 2 is "P1 A1 2 CUT 4". Typing 7 and Return over its count must leave the 4 in place, with
    // no pending change, and deleting the row must fail too.
    ASSERT_TRUE(grid->setCurrentCell(2, col::Nr_Pachete));
    QTest::keyClick(grid, Qt::Key_7);
    QTest::keyClick(grid, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(grid->rowChanged());
    EXPECT_FALSE(grid->deleteCurrentRow());
    EXPECT_EQ(shown().at(2), QStringLiteral("P1 A1 2 CUT 4"));

    w->control<QPushButton>(QStringLiteral("CmdPachet_Edit"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(grid->gridColumn(col::Pachet_Principal).visible);
    EXPECT_EQ(grid->mergedRowSpan(1, col::Eticheta_Pachet), 1);
    EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("CmdPachet"))->isVisible());
    // Four packages plus the new-row line; the per-package view above counted 4 without it.
    ASSERT_EQ(grid->model()->rowCount(), 5) << "the new-row line is back";
    newRow({{col::Cod_Ambalaj, QStringLiteral("SAC")},
            {col::Cod_MA_PF, QStringLiteral("B2")},
            {col::Pozitia, 3},
            {col::Eticheta_Pachet, QStringLiteral("P1")}});
    ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
    // The four EXP1 packages and the new one. The EXP2 row from storeThreeP1 is not part of
    // stored().
    EXPECT_EQ(stored().size(), 5);
}

// The query names no row key: of two identical rows, a change is written to the first with those values,
// and the list reads the same whichever row took it.
TEST_F(PackingList, OfTwoIdenticalRowsAChangeGoesToOneOfThem) {
    storePackage(QStringLiteral("EXP1"), 1, QStringLiteral("A1"), QStringLiteral("CUT"), 0,
                 QStringLiteral("P1"), 2);
    storePackage(QStringLiteral("EXP1"), 1, QStringLiteral("A1"), QStringLiteral("CUT"), 0,
                 QStringLiteral("P1"), 2);
    ASSERT_NE(openList(), nullptr);
    // The change is made on the second row shown. The expected list holds one count of 2 and one
    // of 5, so it proves that a single row was updated, without saying which.
    ASSERT_TRUE(grid->setCurrentCell(1, col::Nr_Pachete));
    ASSERT_TRUE(grid->setCellValue(col::Nr_Pachete, 5));
    ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(stored(), QStringList({"1 A1 CUT 0 P1 2 1 2 3 4", "1 A1 CUT 0 P1 5 1 2 3 4"}));
}

// The workbook carries all twelve fields in the query's order, the hidden key included.
TEST_F(PackingList, ExcelTakesAllTwelveFields) {
    storeThreeP1();
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    w->control<QPushButton>(QStringLiteral("CmdExcel"))->click();
    // The cast relies on the fixture having installed the recording opener, which keeps the path
    // of the workbook instead of starting a program.
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1) << dialogs().lines().join(u'\n').toStdString();
    const auto cells = test::readSheet(opener.opened.front());
    // The file is deleted as soon as its cells are in memory, so the checks that fail below leave
    // nothing on disk.
    QFile::remove(opener.opened.front());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("Pachet_Principal"));
    EXPECT_EQ(cells.value(QStringLiteral("E1")).text, QStringLiteral("Cod_MA_PF"));
    EXPECT_EQ(cells.value(QStringLiteral("L1")).text, QStringLiteral("Pozitia"));
    // Twelve fields fill columns A to L, so M1 must not exist. The header is row 1 and the four
    // packages are rows 2 to 5, so A6 must be missing as well.
    EXPECT_FALSE(cells.contains(QStringLiteral("M1")));
    EXPECT_EQ(cells.value(QStringLiteral("B2")).text, QStringLiteral("A0"));
    EXPECT_EQ(cells.value(QStringLiteral("J5")).text, QStringLiteral("EXP1"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A6")));
}

// The filter lives in the shared state and outlasts the form, so unloading has to empty it;
// otherwise the EXP1 restriction would still be there for the next reader.
TEST_F(PackingList, ClosingClearsTheInvoiceFilter) {
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    platform::forms::registry().unload(w);
    QApplication::processEvents();
    EXPECT_TRUE(core::shared().Export_Document_Filter.isEmpty());
}

} // namespace
} // namespace qo::test
