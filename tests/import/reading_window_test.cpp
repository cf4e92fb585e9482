// The reading window ("Preluare Date Externe"): the structures of the menu's destination, the defaults a
// chosen structure fills in, the file dialog's filter, the read by kind into Import_Buffer (through
// recording readers) and what a failed or empty read leaves, and the hand-over to the buffered import.
#include "import_window_support.h"

#include "import/buffer_read.h"
#include "import/frm_preluare_tampon.h"
#include "login/menu_dispatch.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_types.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::Frm_Preluare_Tampon;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::MultiColumnCombo;
namespace buffer = import::buffer;

// The filter is a run of description and pattern pairs, each part closed by a bar, with the
// all-files pair first and the structure's own kind second. With an empty third argument the
// description starts at the kind; with "dBASE IV" it becomes "dBASE IV - DATABASE Files".
TEST(ReadingWindowRules, TheFileDialogFilterNamesTheKindAndTheDatabaseFormat) {
    EXPECT_EQ(buffer::fileDialogFilter(QStringLiteral("EXCEL"), QStringLiteral("xls"), {}),
              QStringLiteral("All Files (*.*)|*.*|EXCEL Files (*.xls)|*.xls|"));
    EXPECT_EQ(buffer::fileDialogFilter(QStringLiteral("DATABASE"), QStringLiteral("dbf"),
                                       QStringLiteral("dBASE IV")),
              QStringLiteral("All Files (*.*)|*.*|dBASE IV - DATABASE Files (*.dbf)|*.dbf|"));
}

// Runs the window against recorders in place of the program's readers. Each recorder adds one line
// to calls_, and the open ones then hand out what rows() decides from fail_ and empty_, so a test
// can check which reader ran, with what arguments and in what order, without a real workbook or
// database. SetUp also stores the structures the tests choose by name and creates the file that
// their reads point at.
class ReadingWindow : public ImportWindows {
protected:
    void SetUp() override {
        ImportWindows::SetUp();
        // sourceReaders() gives out one shared set by reference, so the copy has to be taken
        // before the members below are replaced; TearDown puts it back.
        saved_ = buffer::sourceReaders();
        auto& r = buffer::sourceReaders();
        // The two preparing steps return nothing and only leave a line, which is enough to show
        // that they run before the matching open call.
        r.prepareDelimitedText = [this](const QString& s, const QString& n) {
            calls_ << "prepare " + s + " " + n;
        };
        r.writeFixedSchemaIni = [this](const QString& s, const QString& n) {
            calls_ << "fixed " + s + " " + n;
        };
        // Cuts the last four characters, so the path must end in a dot and three letters:
        // "facturi.csv" loses ".csv" and becomes "facturi_Nou.txt".
        r.copyPath = [](const QString& s) -> QString {
            return s.left(s.size() - 4) + QStringLiteral("_Nou.txt");
        };
        // The open readers put every argument into the recorded line, so a single string
        // comparison checks the reader, its path, its source name and its sort order together.
        r.openText = [this](const QString& p, const QString& sort) { return rows("text " + p + " " + sort); };
        r.openExcel = [this](const QString& p, const QString& sheet, const QString& sort) {
            return rows("excel " + p + " " + sheet + " " + sort);
        };
        r.openAccess = [this](const QString& p, const QString& t, const QString& sort) {
            return rows("access " + p + " " + t + " " + sort);
        };
        r.openIsam = [this](const QString& p, const QString& f, const QString& sort) {
            return rows("isam " + p + " " + f + " " + sort);
        };
        // The stored structures are three for ACHIZITIE, two for LIVRARE and one for ALTA; the
        // record counts expected below depend on this split. This one has a default path but no
        // sheet, which the test of the filled boxes needs.
        addHeader(QStringLiteral("Text"), QStringLiteral("ACHIZITIE"), QStringLiteral("TEXT"),
                  QStringLiteral("DELIMITATA"), QStringLiteral("/date/implicit.csv"), {},
                  QStringLiteral("csv"));
        addHeader(QStringLiteral("Fix"), QStringLiteral("ACHIZITIE"), QStringLiteral("TEXT"),
                  QStringLiteral("FIXA"), {}, {}, QStringLiteral("txt"));
        // Its default path and sheet both differ from what the boxes may already hold, so a test
        // can tell a filled box from a kept one.
        addHeader(QStringLiteral("Foaie"), QStringLiteral("ACHIZITIE"), QStringLiteral("EXCEL"), {},
                  QStringLiteral("/date/alt.xls"), QStringLiteral("Facturi"), QStringLiteral("xls"));
        // The last argument is the table name, so "Facturi" here goes to TableName and reaches
        // openAccess, while the sheet stays empty.
        addHeader(QStringLiteral("Access"), QStringLiteral("LIVRARE"), QStringLiteral("DATABASE"), {}, {}, {},
                  QStringLiteral("mdb"), QStringLiteral("ACCESS"), QStringLiteral("Facturi"));
        // Here the database format is set and the table is not; openIsam is handed the format
        // where openAccess gets a table.
        addHeader(QStringLiteral("Dbf"), QStringLiteral("LIVRARE"), QStringLiteral("DATABASE"), {}, {}, {},
                  QStringLiteral("dbf"), QStringLiteral("dBASE IV"));
        // Belongs to a destination that neither of the two menu entries lists, and is used to show
        // that the take-over then opens nothing.
        addHeader(QStringLiteral("Altceva"), QStringLiteral("ALTA"), QStringLiteral("EXCEL"), {}, {}, {}, {});
        ASSERT_TRUE(folder_.isValid());
        // The file must exist on disk because the window refuses a missing path before it calls a
        // reader. It stays empty, since the recorders never open it.
        file_ = folder_.filePath(QStringLiteral("facturi.csv"));
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, so they must leave the shared set before
        // the fixture is destroyed; a later read through them would use a dead object.
        buffer::sourceReaders() = saved_;
        ImportWindows::TearDown();
    }

    // Stores one structure header. The sort order is the same for each, which is why the recorded
    // open calls end in "ORDER BY 1".
    void addHeader(const QString& name, const QString& destination, const QString& kind,
                   const QString& layout, const QString& location, const QString& sheet,
                   const QString& extension, const QString& format = {}, const QString& table = {}) {
        // Nine values are bound in the order of the column list and the tenth column, Sort_Order,
        // is the literal; a new column needs its place in all three lists.
        company().execute(
            QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
                           "Structura, Locatie_Implicita, Work_Sheet_Name, Extensie_Fisier, "
                           "DataBase_Format, TableName, Sort_Order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "'ORDER BY 1')"),
            {name, destination, kind, layout, location, sheet, extension, format, table});
    }

    // The rows a recording reader returns: two, none when told, or its failure.
    buffer::Rows rows(const QString& call) {
        // Recorded before the failure is thrown, so a failed read still leaves its line in calls_.
        calls_ << call;
        // The flags are read at the time of the call, so a test can change the outcome between two
        // reads of the same window.
        if (fail_)
            throw Error(err::SourceTableMissing, QStringLiteral("missing"),
                        QStringLiteral("Preluare_Fisiere"));
        // The empty case selects from a real table under a condition that is never true, which
        // gives a recordset with the field F1 and no rows. The other case gives exactly two rows,
        // the count the tests look for.
        return company().query(empty_
                                   ? QStringLiteral("SELECT 'a' AS F1 FROM StructuraFisiereAntet WHERE 1 = 0")
                                   : QStringLiteral("SELECT 'a' AS F1 UNION ALL SELECT 'b' AS F1"));
    }

    // Goes through the menu, so the window comes up with the destination filter of that entry. The
    // result is null when no such window is registered, because qobject_cast passes null through.
    Frm_Preluare_Tampon* open(const char* item) {
        login::MenuDispatcher::run(QLatin1String(item));
        QApplication::processEvents();
        return qobject_cast<Frm_Preluare_Tampon*>(registry().find(QLatin1String(Frm_Preluare_Tampon::Name)));
    }
    // Setting the text comes first, since the validation takes no argument and works from the name
    // in the combo. It is called directly, so no focus change is needed.
    static void choose(Frm_Preluare_Tampon* f, const QString& name) {
        f->control<MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))->setText(name);
        f->TDBSelectieModPreluare_Validate();
    }
    static QLineEdit* box(Frm_Preluare_Tampon* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
    // Uses isHidden(), which tells the control's own state; isVisible() would also depend on
    // whether the window around it is on screen.
    static bool shown(Frm_Preluare_Tampon* f, const char* name) {
        return !f->findControl(QLatin1String(name))->isHidden();
    }

    buffer::SourceReaders saved_;
    QStringList calls_;
    // Both flags start false, so a read gives two rows unless a test says otherwise.
    bool fail_ = false;
    bool empty_ = false;
    // Removes itself and its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir folder_;
    QString file_;
};

TEST_F(ReadingWindow, EachMenuOffersTheStructuresOfItsDestination) {
    auto* f = open("PRL_IN_OTHER");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    // These are Text, Fix and Foaie; the structures of LIVRARE and ALTA are filtered out.
    EXPECT_EQ(f->structures()->recordCount(), 3);
    // Before a read there are no rows to show or hand over, so the grid and the take-over button
    // both start hidden.
    EXPECT_TRUE(f->findControl(QStringLiteral("GridSursa"))->isHidden());
    EXPECT_FALSE(shown(f, "CmdPreluare"));
    // The first window has to go before the other menu entry runs, so that the next one is loaded
    // with its own filter.
    discardWindows();
    f = open("PRL_OUT_OTHER");
    ASSERT_EQ(f->structures()->recordCount(), 2);
    // Fields count from zero, and the destination is the second field of the list.
    EXPECT_EQ(f->structures()->value(1).toString(), QStringLiteral("LIVRARE"));
}

TEST_F(ReadingWindow, AChosenStructureFillsOnlyEmptyBoxes) {
    auto* f = open("PRL_IN_OTHER");
    choose(f, QStringLiteral("Text"));
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), QStringLiteral("/date/implicit.csv"));
    EXPECT_EQ(box(f, "Col2")->text(), QStringLiteral("TEXT"));
    EXPECT_EQ(box(f, "col5")->text(), QStringLiteral("ORDER BY 1"));
    EXPECT_EQ(box(f, "Col10")->text(), QStringLiteral("csv"));
    // A text structure has no sheet, so the box is hidden and also emptied. That emptying is what
    // lets the next structure fill it.
    EXPECT_FALSE(shown(f, "Txt_Sheet"));
    EXPECT_EQ(box(f, "Txt_Sheet")->text(), QString());

    // The path stays; the sheet box was emptied by the text structure, so the workbook's sheet fills it.
    choose(f, QStringLiteral("Foaie"));
    // Foaie has "/date/alt.xls" as its default, but the box still holds the path from Text and a
    // filled box is not overwritten.
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), QStringLiteral("/date/implicit.csv"));
    EXPECT_TRUE(shown(f, "Txt_Sheet"));
    EXPECT_TRUE(shown(f, "Label3"));
    EXPECT_EQ(box(f, "Txt_Sheet")->text(), QStringLiteral("Facturi"));

    // A fresh window keeps its designed "Sheet1" for a workbook structure.
    discardWindows();
    f = open("PRL_IN_OTHER");
    choose(f, QStringLiteral("Foaie"));
    // The structure's sheet is "Facturi", yet the box was not empty, so the same rule keeps
    // "Sheet1". The path box was empty and takes the default.
    EXPECT_EQ(box(f, "Txt_Sheet")->text(), QStringLiteral("Sheet1"));
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), QStringLiteral("/date/alt.xls"));
}

TEST_F(ReadingWindow, TheFileDialogOffersTheStructuresKindSecond) {
    auto* f = open("PRL_IN_OTHER");
    choose(f, QStringLiteral("Foaie"));
    // An empty reply stands for a cancelled dialog, after which the path in the box must be
    // unchanged. Replies are queued before the click, because the click asks for the file at once.
    dialogs().replyFile(std::nullopt);
    f->Cmd_Browse_Click();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().filter,
              QStringLiteral("All Files (*.*)|*.*|EXCEL Files (*.xls)|*.xls|"));
    // The index counts from one, so 2 selects the workbook pair and 1 would select all files.
    EXPECT_EQ(dialogs().records().front().filterIndex, 2);
    // The dialog starts from the path now in the box, which the chosen structure has just filled.
    EXPECT_EQ(dialogs().records().front().defaultValue, QStringLiteral("/date/alt.xls"));
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), QStringLiteral("/date/alt.xls"));
    dialogs().clear();
    // The second round answers with a path, and that path replaces the default in the box.
    dialogs().replyFile(file_);
    f->Cmd_Browse_Click();
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), file_);
}

TEST_F(ReadingWindow, EachKindGoesToItsReaderAndTheRowsShow) {
    // Declared outside the loop because the window of the last case is unloaded after it.
    auto* f = open("PRL_IN_OTHER");
    // Built by the same rule as the copyPath recorder, so the Text case can expect the read to use
    // the copy.
    const QString copy = file_.left(file_.size() - 4) + QStringLiteral("_Nou.txt");
    // Only the delimited text is read from a copy: it is prepared first and "_Nou.txt" is opened.
    // The fixed layout gets its schema written and is then read from the original path. The
    // workbook case expects "Sheet1" and not the structure's "Facturi", because each case starts
    // with a fresh window.
    const struct {
        const char* item;
        const char* structure;
        QStringList calls;
    } cases[] = {
        {"PRL_IN_OTHER", "Text", {"prepare " + file_ + " Text", "text " + copy + " ORDER BY 1"}},
        {"PRL_IN_OTHER", "Fix", {"fixed " + file_ + " Fix", "text " + file_ + " ORDER BY 1"}},
        {"PRL_IN_OTHER", "Foaie", {"excel " + file_ + " Sheet1 ORDER BY 1"}},
        {"PRL_OUT_OTHER", "Access", {"access " + file_ + " Facturi ORDER BY 1"}},
        {"PRL_OUT_OTHER", "Dbf", {"isam " + file_ + " dBASE IV ORDER BY 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.structure);
        // A fresh window and an empty call list for each case; otherwise the sheet box and the
        // recorded calls of the previous one would carry over.
        discardWindows();
        calls_.clear();
        f = open(c.item);
        // With the path already in the box, the structure's default location leaves it alone.
        box(f, "Txt_Fisier")->setText(file_);
        choose(f, QLatin1String(c.structure));
        f->CmdCiteste_Click();
        EXPECT_EQ(calls_, c.calls);
        // The collected message lines are printed on failure, so an unexpected error box shows its
        // text in the test output.
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
        ASSERT_TRUE(core::shared().Import_Buffer);
        EXPECT_EQ(core::shared().Import_Buffer->recordCount(), 2);
        auto* grid = f->control<platform::grid::Grid>(QStringLiteral("GridSursa"));
        EXPECT_FALSE(grid->isHidden());
        // The grid shows the shared buffer itself and not a second recordset, so what is on screen
        // is what the import takes over.
        EXPECT_EQ(grid->recordset(), core::shared().Import_Buffer);
        // Rows read from text, delimited or fixed, cannot be edited in the grid; those from a
        // workbook or a database can.
        EXPECT_EQ(grid->allowUpdate(), QLatin1String(c.structure) != QLatin1String("Text") &&
                                           QLatin1String(c.structure) != QLatin1String("Fix"));
        EXPECT_TRUE(shown(f, "CmdPreluare"));
    }
    // Unloading closes the buffer.
    registry().unload(f);
    EXPECT_FALSE(core::shared().Import_Buffer);
}

TEST_F(ReadingWindow, AMissingFileAFailedReadAndAnEmptyOne) {
    auto* f = open("PRL_IN_OTHER");
    choose(f, QStringLiteral("Foaie"));
    // The path check comes before the read: one message naming the path, and no reader called.
    box(f, "Txt_Fisier")->setText(QStringLiteral("/nu/exista.xls"));
    f->CmdCiteste_Click();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | Nu exista fisierul: /nu/exista.xls")});
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    EXPECT_TRUE(calls_.isEmpty());
    dialogs().clear();

    // A good read comes first, so that the failed one has a buffer, a bound grid and a visible
    // button to take away.
    box(f, "Txt_Fisier")->setText(file_);
    f->CmdCiteste_Click();
    ASSERT_TRUE(shown(f, "CmdPreluare"));
    fail_ = true;
    f->CmdCiteste_Click();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().text, QStringLiteral("EROARE Citire date"));
    // No title was passed with this message, unlike the ones that carry "Mesaj" or "EROARE".
    EXPECT_FALSE(dialogs().records().front().givenTitle.has_value());
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    // After a failure the old rows must not stay behind, or the take-over could import data from
    // the earlier file.
    EXPECT_FALSE(core::shared().Import_Buffer);
    EXPECT_FALSE(f->control<platform::grid::Grid>(QStringLiteral("GridSursa"))->recordset());
    EXPECT_FALSE(shown(f, "CmdPreluare"));
    dialogs().clear();

    fail_ = false;
    // An empty read is not an error: no message appears and the grid is shown, but with no rows
    // the take-over button stays hidden.
    empty_ = true;
    f->CmdCiteste_Click();
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_FALSE(f->findControl(QStringLiteral("GridSursa"))->isHidden());
    EXPECT_FALSE(shown(f, "CmdPreluare"));

    // No structure chosen fails the read too.
    discardWindows();
    // The file exists, so the path check passes and the failure comes from the read step, with the
    // same message as a failing reader.
    f = open("PRL_IN_OTHER");
    box(f, "Txt_Fisier")->setText(file_);
    f->CmdCiteste_Click();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().text, QStringLiteral("EROARE Citire date"));
}

TEST_F(ReadingWindow, TakeOverOpensTheBufferedImportOfTheDestinationModallyOverThisWindow) {
    // Each destination leads to its own import window: ACHIZITIE to PurchaseImport and LIVRARE to
    // ExportImport.
    const struct {
        const char* item;
        const char* structure;
        const char* opened;
    } cases[] = {{"PRL_IN_OTHER", "Foaie", Frm_Preluare_Tampon::PurchaseImport},
                 {"PRL_OUT_OTHER", "Access", Frm_Preluare_Tampon::ExportImport}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.structure);
        discardWindows();
        auto* f = open(c.item);
        box(f, "Txt_Fisier")->setText(file_);
        choose(f, QLatin1String(c.structure));
        f->CmdCiteste_Click();
        // Stays false when the import window is missing or not modal at the time the timer fires,
        // and the expectation below then fails.
        bool seen = false;
        // Has to be queued before the click, because the click does not return while the modal
        // window is open. The timer fires in that window's event loop, looks at both windows and
        // unloads the modal one, which lets the click finish.
        QTimer::singleShot(0, [&] {
            platform::forms::Form* modal = registry().find(QLatin1String(c.opened));
            seen = modal && modal->windowModality() == Qt::ApplicationModal &&
                   registry().find(QLatin1String(Frm_Preluare_Tampon::Name)) == f;
            if (modal)
                registry().unload(modal);
        });
        f->CmdPreluare_Click();
        EXPECT_TRUE(seen);
        // The reading window and its two rows outlive the import window; closing the import does
        // not close the buffer.
        EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_Tampon::Name)), f);
        EXPECT_EQ(core::shared().Import_Buffer->recordCount(), 2);
    }
    // Another destination opens nothing.
    discardWindows();
    // With no destination filter the list also holds Altceva, which neither menu entry offers, so
    // the window is loaded directly and not through the menu.
    core::shared().Import_Model_Filter = {};
    auto* f = registry().load<Frm_Preluare_Tampon>(QLatin1String(Frm_Preluare_Tampon::Name));
    choose(f, QStringLiteral("Altceva"));
    f->CmdPreluare_Click();
    EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_Tampon::PurchaseImport)), nullptr);
    EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_Tampon::ExportImport)), nullptr);
}

} // namespace
} // namespace qo::test

namespace qo::test {
namespace {

// The program's readers: the shipped sample purchase file, read through a delimited structure with
// Romanian numbers, lands in the buffer from its normalised copy, beside which the folder's Schema.ini
// now describes that copy.
TEST_F(ImportWindows, TheSamplePurchaseFileReadsIntoTheBufferThroughItsCopy) {
    // SchemaIni_Name carries the schema lines themselves, joined by line breaks, and no section
    // name; the section is added when Schema.ini is written, as checked at the end.
    company().execute(QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, "
                                     "Tip_Fisier, Extensie_Fisier, Structura, "
                                     "Delimitator, Column_Header, Format_Nr, SchemaIni_Name) VALUES ('CSV', "
                                     "'ACHIZITIE', 'TEXT', 'csv', "
                                     "'DELIMITATA', ';', 1, 'RO', ?)"),
                      {QStringLiteral("ColNameHeader=True\r\nFormat=Delimited(;)\r\nCharacterSet=65001")});
    // Raised inside the braced list below, which C++ evaluates from left to right, so the format
    // test already sees the new number. Columns 1 to 5 become TEXT, while 6 (Cantitate) and 7
    // (Valoare_Valuta) become NUMBER.
    int column = 0;
    for (const char* destination : {"Document_Numar", "Document_Data", "Cod_Furnizor", "Cod_MA_PF",
                                    "Denumire", "Cantitate", "Valoare_Valuta"})
        company().execute(
            QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                           "Tabel_Destinatie, Dest_ColumnName, Format) VALUES ('CSV', ?, "
                           "'Intrari_Continut', ?, ?)"),
            {++column, QLatin1String(destination),
             column >= 6 ? QStringLiteral("NUMBER") : QStringLiteral("TEXT")});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Reading writes the normalised copy and Schema.ini beside the source, so the sample is first
    // copied to a temporary folder and the shared one stays as it is.
    const QString file = folder.filePath(QStringLiteral("Exemplu_Achizitie.csv"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QO_SHARE_PATH "/System/Exemple_Preluare/Exemplu_Achizitie.csv"), file));

    // Set by hand before the window is loaded, since this test does not go through the menu entry
    // that would choose the destination.
    core::shared().Import_Model_Filter =
        platform::db::SqlFilter().textEquals(QStringLiteral("Destinatia"), QStringLiteral("ACHIZITIE"));
    auto* f = registry().load<Frm_Preluare_Tampon>(QLatin1String(Frm_Preluare_Tampon::Name));
    f->control<MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))->setText(QStringLiteral("CSV"));
    f->TDBSelectieModPreluare_Validate();
    f->control<QLineEdit>(QStringLiteral("Txt_Fisier"))->setText(file);
    f->CmdCiteste_Click();
    // Any message here means the read failed, and its text is printed with the failure.
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    const auto& rows = core::shared().Import_Buffer;
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->recordCount(), 3);
    // Checked with ASSERT because the value at index 6 is read below and needs seven fields.
    ASSERT_GE(rows->fieldCount(), 7);
    EXPECT_EQ(rows->value(0).toString(), QStringLiteral("DE-2024-118"));
    // Index 6 is the seventh column, Valoare_Valuta, so this also shows that a number in the
    // Romanian format arrives with its right size.
    EXPECT_DOUBLE_EQ(rows->value(6).toDouble(), 85000);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Exemplu_Achizitie_Nou.txt"))));
    QFile ini(folder.filePath(QStringLiteral("Schema.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The section is named after the copy and not after the source file, because a text driver
    // finds its settings by the name of the file it opens.
    EXPECT_TRUE(ini.readAll().startsWith("[Exemplu_Achizitie_Nou.txt]\r\n"));
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdPreluare"))->isHidden());
}

} // namespace
} // namespace qo::test
