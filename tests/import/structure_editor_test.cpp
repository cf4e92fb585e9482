// The structure editor ("Setare preluare fisiere"): a new structure laid out by its kind and text layout,
// the checks of the kind, structure and destination, the header saved on entering the grid (a refused save
// shown, the row kept in edit), and the values a chosen destination brings into its column row.
#include "import_window_support.h"

#include "import/frm_structura_fisiere.h"
#include "import/structure_editor.h"
#include "login/menu_dispatch.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_look.h"
#include "platform/grid/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::Frm_Structura_Fisiere;
using platform::dialogs::Icon;
using platform::forms::registry;
namespace st = import::structure;

// Letter case counts in some of these rules and not in others. A kind must be in capitals, or it
// becomes Other; "delimitata" is accepted in any of the two spellings the tests use, while the
// character columns need exactly "FIXA" together with the Text kind.
TEST(StructureEditorRules, KindsLayoutsAndTypeLetters) {
    EXPECT_EQ(st::kindOf(QStringLiteral("TEXT")), st::Kind::Text);
    EXPECT_EQ(st::kindOf(QStringLiteral("text")), st::Kind::Other);
    EXPECT_EQ(st::kindOf(QStringLiteral("DATABASE")), st::Kind::Database);
    EXPECT_TRUE(st::isDelimited(QStringLiteral("delimitata")));
    EXPECT_FALSE(st::isDelimited(QStringLiteral("FIXA")));
    EXPECT_TRUE(st::showsCharacterColumns(st::Kind::Text, QStringLiteral("FIXA")));
    EXPECT_FALSE(st::showsCharacterColumns(st::Kind::Text, QStringLiteral("fixa")));
    EXPECT_FALSE(st::showsCharacterColumns(st::Kind::Excel, QStringLiteral("FIXA")));
    EXPECT_EQ(st::formatOfTypeLetter(QStringLiteral("N")), QStringLiteral("NUMBER"));
    EXPECT_EQ(st::formatOfTypeLetter(QStringLiteral("D")), QStringLiteral("DATA"));
    EXPECT_EQ(st::formatOfTypeLetter(QStringLiteral("B")), QStringLiteral("BOOLEAN"));
    // A letter with no known format gives no value at all, not an empty string, so a caller can
    // tell that there is nothing to set.
    EXPECT_EQ(st::formatOfTypeLetter(QStringLiteral("X")), std::nullopt);
    EXPECT_EQ(st::nameFilter(QStringLiteral("O'Brien")).displayText(),
              QStringLiteral(" WHERE [Nume_structura]='O''Brien'"));
}

// Opens the editor either through the menu for a new structure or directly on a stored one, and
// reads its layout back through the visible state and position of its controls.
class StructureEditor : public ImportWindows {
protected:
    Frm_Structura_Fisiere* openNew() {
        login::MenuDispatcher::run(QStringLiteral("Setare_Noua"));
        QApplication::processEvents();
        return qobject_cast<Frm_Structura_Fisiere*>(
            registry().find(QLatin1String(Frm_Structura_Fisiere::Name)));
    }
    // Does by hand what the chooser does for an existing structure. The mode and the name filter
    // are shared state and are set before the load, so that the window finds them.
    Frm_Structura_Fisiere* openExisting(const QString& name) {
        core::shared().Document_Mode = 1;
        core::shared().Import_Model_Filter = st::nameFilter(name);
        auto* f = registry().load<Frm_Structura_Fisiere>(QLatin1String(Frm_Structura_Fisiere::Name));
        registry().show(f);
        QApplication::processEvents();
        return f;
    }
    // Only changes the text of the box. The layout follows when a test calls validate() or moves
    // on to the grid.
    static void type(Frm_Structura_Fisiere* f, const char* box, const QString& text) {
        f->control<QComboBox>(QLatin1String(box))->setEditText(text);
    }
    static bool shown(Frm_Structura_Fisiere* f, const char* name) {
        return !f->findControl(QLatin1String(name))->isHidden();
    }
    // Turns pixels into twips, the unit of the expected positions: 1440 to the inch at 96 pixels
    // per inch is 15 per pixel. A control at 440 pixels gives 6600 and one at 144 gives 2160.
    static int leftTwips(Frm_Structura_Fisiere* f, const char* name) {
        return qRound(f->findControl(QLatin1String(name))->x() * 1440.0 / 96.0);
    }
    static bool columnShown(Frm_Structura_Fisiere* f, int col) { return f->grid()->gridColumn(col).visible; }
};

TEST_F(StructureEditor, ANewStructureIsLaidOutByItsKindAndTextLayout) {
    auto* f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("NumeSalvare"))->text(), QString());
    EXPECT_EQ(f->control<QPlainTextEdit>(QStringLiteral("SchemaIni"))->toPlainText(), QString());
    EXPECT_EQ(f->control<QComboBox>(QStringLiteral("Delimitator"))->count(), 5);
    // With no kind chosen yet there is nothing to lay the columns out by, so the grid stays
    // hidden.
    EXPECT_TRUE(f->grid()->isHidden());

    type(f, "TipFisier", QStringLiteral("EXCEL"));
    // A true result means the focus may leave the box.
    EXPECT_TRUE(f->validate(f->findControl(QStringLiteral("TipFisier"))));
    EXPECT_TRUE(shown(f, "WorkSheetName"));
    EXPECT_TRUE(shown(f, "LblWorkSheetName"));
    EXPECT_EQ(f->control<QLabel>(QStringLiteral("LblWorkSheetName"))->text(),
              QStringLiteral("Work sheet name:"));
    EXPECT_TRUE(shown(f, "SortOrder"));
    // For a workbook the sort order stands in the right-hand place, as the sheet name is shown
    // too; in the fixed text layout below it moves to 2160.
    EXPECT_EQ(leftTwips(f, "SortOrder"), 6600);
    EXPECT_FALSE(f->grid()->isHidden());
    // First and last character positions only have a meaning in a fixed-width text, so a workbook
    // hides both columns and keeps the column number.
    EXPECT_FALSE(columnShown(f, st::FirstCharField));
    EXPECT_FALSE(columnShown(f, st::LastCharField));
    EXPECT_TRUE(columnShown(f, st::ColumnNumberField));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();

    // A text file without its layout: the message, and the grid goes until the layout is known.
    discardWindows();
    f = openNew();
    type(f, "TipFisier", QStringLiteral("TEXT"));
    f->validate(f->findControl(QStringLiteral("TipFisier")));
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Structura  -  Obligatoriu de completat !")});
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    EXPECT_TRUE(f->grid()->isHidden());
    // The box for the layout is shown together with the message, so the user can supply what is
    // missing.
    EXPECT_TRUE(shown(f, "Structura"));
    EXPECT_FALSE(shown(f, "WorkSheetName"));
    dialogs().clear();

    type(f, "Structura", QStringLiteral("FIXA"));
    EXPECT_TRUE(f->validate(f->findControl(QStringLiteral("Structura"))));
    EXPECT_FALSE(f->grid()->isHidden());
    // The layout is now known, so the grid returns, this time with the character columns.
    EXPECT_TRUE(columnShown(f, st::FirstCharField));
    EXPECT_TRUE(columnShown(f, st::LastCharField));
    EXPECT_FALSE(shown(f, "Delimitator"));
    EXPECT_FALSE(shown(f, "LblDelimitator"));
    // The delimiter is hidden for a fixed layout, and the sort order takes the left-hand place and
    // also the focus.
    EXPECT_EQ(leftTwips(f, "SortOrder"), 2160);
    EXPECT_EQ(QApplication::focusWidget(), f->findControl(QStringLiteral("SortOrder")));

    // "delimitata" is delimited; "fixa" in small letters hides the delimiter but shows no character columns.
    type(f, "Structura", QStringLiteral("delimitata"));
    f->validate(f->findControl(QStringLiteral("Structura")));
    EXPECT_TRUE(shown(f, "Delimitator"));
    // For a delimited text the right-hand place belongs to the delimiter.
    EXPECT_EQ(leftTwips(f, "Delimitator"), 6600);
    type(f, "Structura", QStringLiteral("fixa"));
    f->validate(f->findControl(QStringLiteral("Structura")));
    EXPECT_FALSE(shown(f, "Delimitator"));
    EXPECT_FALSE(columnShown(f, st::FirstCharField));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
}

TEST_F(StructureEditor, BlankKindAndStructureHoldTheFocusAndASmallLetterKindChangesNothing) {
    auto* f = openNew();
    // Leaving the blank structure box reports both missing values, the structure first and then
    // the kind, and returns false so that the focus stays.
    EXPECT_FALSE(f->validate(f->findControl(QStringLiteral("Structura"))));
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("EROARE | Structura  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | Tip Fisier  -  Obligatoriu de completat !")}));
    dialogs().clear();
    // "text" is not blank, so the check passes without a message. It is no known kind either, so
    // none of the boxes or the grid appear.
    type(f, "TipFisier", QStringLiteral("text"));
    EXPECT_TRUE(f->validate(f->findControl(QStringLiteral("TipFisier"))));
    EXPECT_FALSE(shown(f, "Structura"));
    EXPECT_FALSE(shown(f, "WorkSheetName"));
    EXPECT_TRUE(f->grid()->isHidden());
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(StructureEditor, AnExistingTextStructureSwitchedToExcelKeepsItsTextValues) {
    addStructure(QStringLiteral("Text ;"), QStringLiteral("ACHIZITIE"), QStringLiteral("TEXT"),
                 {QStringLiteral("Document_Numar")});
    // No condition is needed, as the structure just added is the only row in the table.
    company().execute(QStringLiteral("UPDATE StructuraFisiereAntet SET Delimitator = ';'"));
    auto* f = openExisting(QStringLiteral("Text ;"));
    EXPECT_EQ(f->control<QComboBox>(QStringLiteral("Structura"))->currentText(),
              QStringLiteral("DELIMITATA"));
    EXPECT_TRUE(shown(f, "Delimitator"));
    EXPECT_FALSE(f->grid()->isHidden());
    // The one column row comes from the structure added above, so the grid is filled by its name.
    EXPECT_EQ(f->columns()->recordCount(), 1);
    type(f, "TipFisier", QStringLiteral("EXCEL"));
    f->validate(f->findControl(QStringLiteral("TipFisier")));
    EXPECT_FALSE(shown(f, "Structura"));
    EXPECT_FALSE(shown(f, "Delimitator"));
    EXPECT_TRUE(shown(f, "WorkSheetName"));
    // Hiding the boxes does not clear their fields. The delimiter and layout stay in the header
    // row, so switching back to text would find them again.
    EXPECT_EQ(f->header()->value(QStringLiteral("Delimitator")).toString(), QStringLiteral(";"));
    EXPECT_EQ(f->header()->value(QStringLiteral("Structura")).toString(), QStringLiteral("DELIMITATA"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
}

TEST_F(StructureEditor, EnteringTheGridNeedsTheDestinationAndSavesTheHeaderFirst) {
    auto* f = openNew();
    f->control<QLineEdit>(QStringLiteral("NumeSalvare"))->setText(QStringLiteral("Nou"));
    // Entering the grid checks the destination before it saves. With the destination blank it
    // stops there: no header row is stored and no table list is read.
    f->ListaTabel_GotFocus();
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Mod preluare  -  Obligatoriu de completat !")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet")), 0);
    EXPECT_FALSE(f->tableList());
    dialogs().clear();

    type(f, "ModPreluare", QStringLiteral("ACHIZITIE"));
    type(f, "TipFisier", QStringLiteral("EXCEL"));
    // This time the save goes through. The header must be stored before the column rows, which
    // refer to it by the structure's name.
    f->ListaTabel_GotFocus();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet WHERE Nume_Structura = 'Nou' AND "
                             "Tip_Fisier = 'EXCEL' AND Destinatia = 'ACHIZITIE'")),
        1);
    ASSERT_TRUE(f->tableList());
    // ACHIZITIE offers two destination tables; the grid test below types both, intrari_antet and
    // intrari_continut.
    EXPECT_EQ(f->tableList()->recordCount(), 2);
}

// A duplicate name (or a value too long) is no longer lost: the error shows, the row stays in edit, and
// entering the grid reads no table list.
TEST_F(StructureEditor, ARefusedHeaderSaveShowsTheErrorAndKeepsTheRowInEdit) {
    addStructure(QStringLiteral("Dublura"), QStringLiteral("ACHIZITIE"), QStringLiteral("EXCEL"));
    auto* f = openNew();
    f->control<QLineEdit>(QStringLiteral("NumeSalvare"))->setText(QStringLiteral("Dublura"));
    // The destination differs from that of the stored structure, so the count at the end can tell
    // whether the refused row was written.
    type(f, "ModPreluare", QStringLiteral("LIVRARE"));
    f->ListaTabel_GotFocus();
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& shownError = dialogs().records().front();
    EXPECT_EQ(shownError.title, QStringLiteral("EROARE"));
    EXPECT_EQ(shownError.icon, Icon::Critical);
    EXPECT_TRUE(shownError.text.startsWith(QStringLiteral("Eroare : -2147217873\r\n")))
        << shownError.text.toStdString();
    // The row is still being added, so the typed values remain and the user can correct the name
    // and save again.
    EXPECT_EQ(f->header()->editMode(), platform::db::EditMode::Add);
    EXPECT_FALSE(f->tableList());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet WHERE Destinatia = 'LIVRARE'")), 0);

    // A name too long for its column is refused the same way.
    dialogs().clear();
    // One hundred and one letters are more than the column takes. The save button is used this
    // time, so both ways of saving are shown to report the error.
    f->control<QLineEdit>(QStringLiteral("NumeSalvare"))->setText(QString(101, QLatin1Char('N')));
    f->CmdUpdate_Click();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(dialogs().records().front().text.startsWith(QStringLiteral("Eroare : ")));
    EXPECT_EQ(f->header()->editMode(), platform::db::EditMode::Add);
}

TEST_F(StructureEditor, TheDestinationTableSetsAntetAndItsColumnTheFormatAndSize) {
    auto* f = openNew();
    f->control<QLineEdit>(QStringLiteral("NumeSalvare"))->setText(QStringLiteral("Linii"));
    type(f, "ModPreluare", QStringLiteral("ACHIZITIE"));
    type(f, "TipFisier", QStringLiteral("EXCEL"));
    f->validate(f->findControl(QStringLiteral("TipFisier")));
    // The window must be on screen for the grid to take the focus and the key presses.
    registry().show(f);
    auto* g = f->grid();
    // Taking the focus is what saves the header and reads the table list, which is why the list is
    // expected right after the events have run.
    g->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(f->tableList());
    // The target is looked up again for every character: while no cell editor is open the key goes
    // to the grid, and once one exists the remaining keys go to it.
    auto typeIn = [&](const QString& text) {
        for (QChar ch : text)
            QTest::keyClick(g->cellEditor() ? g->cellEditor() : static_cast<QWidget*>(g), ch.toLatin1());
        QApplication::processEvents();
    };
    // Return ends the cell edit, which sets off the check of the typed value; the events are
    // processed so its effects are in place for the next line.
    auto enter = [&] {
        QTest::keyClick(g->cellEditor() ? g->cellEditor() : static_cast<QWidget*>(g), Qt::Key_Return);
        QApplication::processEvents();
    };

    ASSERT_TRUE(g->setCurrentCell(0, st::ColumnNumberField));
    typeIn(QStringLiteral("1"));
    enter();
    ASSERT_TRUE(g->setCurrentCell(0, st::TableField));
    // Typed in small letters on purpose of the check: the name is matched without regard to case
    // and no message appears.
    typeIn(QStringLiteral("intrari_antet"));
    enter();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    // The header table sets the Antet field to 1; choosing the line table further down sets it
    // back to 0.
    EXPECT_EQ(g->cellValue(st::AntetField).toInt(), 1);

    // A name not in the list is refused and the list opens.
    ASSERT_TRUE(g->setCurrentCell(0, st::TableField));
    typeIn(QStringLiteral("Facturi"));
    enter();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | Selectati o valoare din lista")});
    EXPECT_TRUE(g->dropDownPopup() && g->dropDownPopup()->isVisible());
    // Closes the open list and gives up the refused text, so the next entry starts from a clean
    // cell.
    QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    dialogs().clear();

    ASSERT_TRUE(g->setCurrentCell(0, st::TableField));
    typeIn(QStringLiteral("intrari_continut"));
    enter();
    EXPECT_EQ(g->cellValue(st::AntetField).toInt(), 0);
    ASSERT_TRUE(g->setCurrentCell(0, st::DestinationField));
    // The list of columns is there once the destination cell is entered, so the table has to be
    // chosen first.
    ASSERT_TRUE(f->columnList());
    EXPECT_GT(f->columnList()->recordCount(), 10);
    typeIn(QStringLiteral("Document_Data"));
    enter();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    EXPECT_EQ(g->cellValue(st::FormatField).toString(), QStringLiteral("DATA"));
    // The size is taken from field 8 of the column list, which stands on the row of the chosen
    // column.
    EXPECT_EQ(g->cellValue(st::MaxSizeField), f->columnList()->value(8));
    // Two null values would also compare equal, so this makes sure that a size was really copied.
    EXPECT_FALSE(g->cellValue(st::MaxSizeField).isNull());
    // The values are only in the grid's row until it is committed; the count after it reads the
    // table.
    ASSERT_TRUE(g->commitRow());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereContinut WHERE Nume_Structura = 'Linii' "
                             "AND Antet = 0 AND Dest_ColumnName = 'Document_Data' AND Format = 'DATA'")),
        1);
}

TEST_F(StructureEditor, AColumnRowGoesOnlyOnYesAndEscCancelsTheHeadersChange) {
    addStructure(QStringLiteral("Doua"), QStringLiteral("ACHIZITIE"), QStringLiteral("EXCEL"),
                 {QStringLiteral("Document_Numar"), QStringLiteral("Cod_Furnizor")});
    auto* f = openExisting(QStringLiteral("Doua"));
    auto* g = f->grid();
    ASSERT_EQ(f->columns()->recordCount(), 2);
    // No and Cancel both keep the row, and deleteCurrentRow() then returns false.
    for (auto answer : {platform::dialogs::Answer::No, platform::dialogs::Answer::Cancel}) {
        dialogs().reply(answer);
        ASSERT_TRUE(g->setCurrentCell(0, st::ColumnNumberField));
        EXPECT_FALSE(g->deleteCurrentRow());
        // The records are not cleared between the rounds, so the newest question is the last one.
        EXPECT_EQ(dialogs().records().back().text, QStringLiteral("Stergeti inregistrarea ?"));
        EXPECT_FALSE(dialogs().records().back().givenTitle.has_value());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereContinut")), 2);
    dialogs().reply(platform::dialogs::Answer::Yes);
    // The current cell is set again before each delete, because the delete acts on the current
    // row.
    ASSERT_TRUE(g->setCurrentCell(0, st::ColumnNumberField));
    EXPECT_TRUE(g->deleteCurrentRow());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereContinut")), 1);

    // Esc outside a cell edit drops a pending change of the header (entering the grid saved it first).
    g->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    auto* symbol = f->control<QLineEdit>(QStringLiteral("SimbolPref"));
    // The header must stand on a record, since the next step writes into a field of it.
    ASSERT_EQ(f->header()->recordCount(), 1);
    ASSERT_FALSE(f->header()->eof());
    // Writing to the field puts the header into edit, and the box bound to it shows the new value
    // at once.
    f->header()->setValue(QStringLiteral("Simbol_Preferinte"), QStringLiteral("X"));
    EXPECT_EQ(symbol->text(), QStringLiteral("X"));
    // No cell is being edited, so the key acts on the header: its edit mode returns to None and
    // the box shows the stored empty value again.
    QTest::keyClick(g, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(f->header()->editMode(), platform::db::EditMode::None);
    EXPECT_EQ(symbol->text(), QString());
}

} // namespace
} // namespace qo::test
