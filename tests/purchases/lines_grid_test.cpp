// The purchase lines grid over a document's lines: typing arithmetic, storing and deleting lines, the
// view-only mode, and the article, origin and customs-code look-ups with their pick list.
#include "core/shared_state.h"
#include "platform/db/header_lines.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/status_label.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "purchases/lines_grid.h"
#include "purchases/lines_grid_format.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace qo::test {
namespace {

namespace col = purchases::line_column;
namespace dialogs = platform::dialogs;
using platform::db::HeaderLines;
using platform::grid::Grid;

// Positions 0 to 3 are the document's key and 16 and 17 the unit net mass and unit price, the six
// columns the formatter hides. The text stops before its condition because KeyCondition is
// appended to it.
const QString LineColumns = QStringLiteral(
    "SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, "
    "Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, Cod_Vamal, HS_UM_Supl, UM_Supl, "
    "Cantitate_Supl, Net_Unitar, PretUnitar_Valuta, Valoare_TVA, Proc_TVA FROM Intrari_Continut");
// The placeholders take documentKey in its own order: number, document date, reception date,
// supplier. The same text closes both the header's and the lines' select, so the two read the same
// document.
const QString KeyCondition = QStringLiteral(
    " WHERE Document_Numar = ? AND Document_Data = ? AND Document_Intern_Data = ? AND Cod_Furnizor = ?");

// The editor window as the lines grid sees it.
class FakeLinesEditor : public purchases::LinesContext {
public:
    QString receptionDate = QStringLiteral("05.03.2024");
    // Differs on purpose from the 9 % of the stored line: a VAT of 0.9 on a value of 10 shows that
    // the line's own percent was used, 1.9 would show the document's.
    QString vatPercent = QStringLiteral("19");
    bool supplierVat = true;
    // The origin a line gets when neither the user nor its article gives one; the tests expect FR
    // in those cells.
    QString dispatch = QStringLiteral("FR");
    bool domestic = false;
    int mode = 1;
    // Counts the calls of storeHeader(), which writes nothing here and reports success, so a test
    // can tell that the grid asked for the header to be stored.
    int stores = 0;
    // Counts the calls of afterLinesChange(). It must grow by one for a stored or deleted line and
    // stay as it is when the line is refused or the deletion declined.
    int footers = 0;
    // Set by openLines() to the parent recordset of the open document, so the grid and the test
    // look at the same header record.
    std::shared_ptr<platform::db::Recordset> header;
    platform::forms::StatusLabel label;

    // The history is needed because one typed article can write several messages in turn, and the
    // label's text holds just the last of them.
    FakeLinesEditor() { label.setKeepHistory(true); }
    QString receptionDateText() const override { return receptionDate; }
    QString vatPercentText() const override { return vatPercent; }
    bool supplierVatChecked() const override { return supplierVat; }
    QString dispatchCountry() const override { return dispatch; }
    bool domesticOperation() const override { return domestic; }
    int documentMode() const override { return mode; }
    bool storeHeader() override {
        ++stores;
        return true;
    }
    void afterLinesChange() override { ++footers; }
    // The interface hands out a writable label from a const method, hence the cast; the label
    // itself is not a const object.
    QLabel* messageLabel() const override { return const_cast<platform::forms::StatusLabel*>(&label); }
    std::shared_ptr<platform::db::Recordset> mainRecordset() const override { return header; }
    platform::forms::Form* ownerForm() const override { return nullptr; }
};

// Puts one document with one line into the company database and leaves it unopened. Tests may
// still change the rows or the fake editor, then call openLines(), which builds the recordsets,
// the grid and its behaviour in the mode asked for.
class LinesGridTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        reference::registerReferenceForms();
        openSession();
        auto& s = core::shared();
        auto& company = *s.Company_Connection;
        company.execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                       "Document_Intern_Data, Cod_Furnizor) VALUES (?, ?, ?, ?)"),
                        documentKey);
        // One line: unit price 1.25, unit net mass 0.4, VAT 9 %.
        company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                       "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, "
                                       "Denumire, UM, Cantitate, Valoare_Valuta, Net, Net_Unitar, "
                                       "PretUnitar_Valuta, Proc_TVA, Valoare_TVA, HS_UM_Supl) "
                                       "VALUES (?, ?, ?, ?, 1, 'A1', 'Surub', 'BUC', 4, 5, 1.6, 0.4, 1.25, "
                                       "9, 0.45, 0)"),
                        documentKey);
        // B7 carries every value the article look-up copies. N1 has just a name and a customs
        // code, so its line shows the fallbacks: unit BUC, unit mass and price 0, origin FR.
        company.execute(QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, "
                                       "Greutate_Neta, Pret_Unitar, Tara_Origine) "
                                       "VALUES ('B7', 'Router IP', 'KG', '85176200', 0.5, 12, 'IT'), "
                                       "('N1', 'Fara date', NULL, '85176200', NULL, NULL, NULL)"));
        // The tariff of 2023 beside the shipped one of 2024: one code it alone knows.
        s.Common_Connection->execute(QStringLiteral(
            "INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START, AN_END, HS6_COD) VALUES "
            "('85176200', '851762000000', 'Aparate 2023', 'p/st', 2023, 2023, '851762'), "
            "('99887766', '998877660000', 'Cod doar in 2023', NULL, 2023, 2023, '998877')"));
    }
    // Goes from user to used: lines works on the grid that host owns, and the grid shows the child
    // recordset of document. All three must be gone before the base fixture takes the session
    // down.
    void TearDown() override {
        lines.reset();
        host.reset();
        document.reset();
        SessionFixture::TearDown();
    }

    // The document's lines in a shown grid with the lines' behaviour attached.
    void openLines(int mode = 1) {
        editor.mode = mode;
        // The first four name pairs tie the lines to their header by the whole key. The other four
        // pair a total of the header with the line column behind it, such as Total_Valuta with
        // Valoare_Valuta; the deletion test reads that total back from the parent.
        document = HeaderLines::open(
            *core::shared().Company_Connection,
            {QStringLiteral("SELECT * FROM Intrari_Antet") + KeyCondition, documentKey},
            {LineColumns + KeyCondition, documentKey, QStringLiteral("Document_Pozitia")},
            {{QStringLiteral("Document_Numar"), QStringLiteral("Document_Numar")},
             {QStringLiteral("Document_Data"), QStringLiteral("Document_Data")},
             {QStringLiteral("Document_Intern_Data"), QStringLiteral("Document_Intern_Data")},
             {QStringLiteral("Cod_Furnizor"), QStringLiteral("Cod_Furnizor")}},
            {{QStringLiteral("Total_Valuta"), QStringLiteral("Valoare_Valuta")},
             {QStringLiteral("Total_Cantitate"), QStringLiteral("Cantitate")},
             {QStringLiteral("Total_Net"), QStringLiteral("Net")},
             {QStringLiteral("Total_TVA"), QStringLiteral("Valoare_TVA")}},
            mode == 0);
        editor.header = document->parent();
        host = std::make_unique<QWidget>();
        new QVBoxLayout(host.get());
        // Owned by host, its Qt parent, so the raw pointer is good until host is reset and must
        // not be deleted here.
        grid = new Grid(host.get());
        grid->setObjectName(QStringLiteral("GridContinut"));
        host->layout()->addWidget(grid);
        host->resize(1200, 400);
        grid->setRecordset(document->child());
        purchases::Format_Lines_Grid(*grid, mode);
        lines = std::make_unique<purchases::LinesGrid>(*grid, editor);
        host->show();
        // Focus and key handling depend on a shown, active window; the events are processed here
        // so that the first key of a test finds it ready.
        host->activateWindow();
        QApplication::processEvents();
    }

    // While a cell is being edited the keys belong to its editor widget, otherwise to the grid.
    // The answer can change after a single key, so it must be asked for again each time and not
    // kept.
    QWidget* keyTarget() const {
        return grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid);
    }
    void key(Qt::Key k) {
        QTest::keyClick(keyTarget(), k);
        QApplication::processEvents();
    }
    // Types text into a cell of a row (the new-row line is row recordCount()) and leaves the cell.
    void typeCell(int row, int c, const QString& text) {
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // with its own checks.
        ASSERT_TRUE(grid->setCurrentCell(row, c));
        // The first character goes to the grid and opens the cell's editor; the following ones go
        // to that editor.
        for (QChar ch : text)
            QTest::keyClick(keyTarget(), ch.toLatin1());
        // Return stores the cell but not the row. The line's changes stay pending until
        // commitRow() stores them or discardRowChanges() drops them.
        key(Qt::Key_Return);
    }
    int newRowLine() const { return int(document->child()->recordCount()); }
    double number(int c) const {
        const auto d = Decimal::fromVariant(grid->cellValue(c));
        // A cell without a number gives a value no test expects, so a blank cell cannot pass for
        // 0.
        return d ? d->toDouble() : -12345;
    }
    QString text(int c) const {
        const QVariant v = grid->cellValue(c);
        // Keeps a null cell apart from one holding an empty text, which toString() alone would
        // make look the same.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    const QVariantList documentKey{QStringLiteral("A-1"), QDate(2024, 3, 1), QDate(2024, 3, 5),
                                   QStringLiteral("LOR")};
    // Members are destroyed in reverse order of declaration, so the editor outlives lines, which
    // was built on it, even where TearDown has not cleared them.
    FakeLinesEditor editor;
    std::unique_ptr<HeaderLines> document;
    std::unique_ptr<QWidget> host;
    Grid* grid = nullptr;
    std::unique_ptr<purchases::LinesGrid> lines;
};

TEST_F(LinesGridTest, TypedQuantityValueAndPercentComputeTheLine) {
    openLines();
    // The stored unit values drive the line: 8 x 1.25 gives the value 10, 8 x 0.4 the net mass
    // 3.2, and 9 % of 10 the VAT 0.9.
    typeCell(0, col::Cantitate, QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(number(col::Valoare_Valuta), 10);
    EXPECT_NEAR(number(col::Net), 3.2, 1e-9);
    EXPECT_NEAR(number(col::Valoare_TVA), 0.9, 1e-9);

    // The value alone changes the VAT; storing the line gives it the unit price of the new value.
    typeCell(0, col::Valoare_Valuta, QStringLiteral("12"));
    // 9 % of 12 is 1.08. The unit price is still 1.25 at this point, because it is worked out
    // again when the row is stored, not when the value is typed.
    EXPECT_NEAR(number(col::Valoare_TVA), 1.08, 1e-9);
    EXPECT_DOUBLE_EQ(number(col::PretUnitar_Valuta), 1.25);
    ASSERT_TRUE(grid->commitRow());
    // Storing divides by the quantity: 12 / 8 gives 1.5 for the price and 3.2 / 8 leaves the unit
    // mass at 0.4.
    EXPECT_DOUBLE_EQ(number(col::PretUnitar_Valuta), 1.5);
    EXPECT_DOUBLE_EQ(number(col::Net_Unitar), 0.4);
    EXPECT_EQ(editor.footers, 1);

    // Without the supplier's VAT a new quantity leaves the VAT value as it was.
    editor.supplierVat = false;
    typeCell(0, col::Cantitate, QStringLiteral("2"));
    // 2 x 1.5 shows that the new unit price is the one in use; the VAT would be 0.27 had it been
    // computed again.
    EXPECT_DOUBLE_EQ(number(col::Valoare_Valuta), 3);
    EXPECT_NEAR(number(col::Valoare_TVA), 1.08, 1e-9);

    // A percent of 0 takes the document's percent.
    editor.supplierVat = true;
    editor.vatPercent = QStringLiteral("19");
    typeCell(0, col::Proc_TVA, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(number(col::Proc_TVA), 19);
    // 19 % of the value 3. The percent typed as 0 was replaced before the VAT was computed, or the
    // VAT would be 0.
    EXPECT_NEAR(number(col::Valoare_TVA), 0.57, 1e-9);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(LinesGridTest, ABlankPercentStaysBlankAndComputesNoVat) {
    // Has to run before openLines(), which reads the lines. A null percent differs from a typed 0:
    // it is not replaced by the document's 19, and so no VAT is written either.
    core::shared().Company_Connection->execute(
        QStringLiteral("UPDATE Intrari_Continut SET Proc_TVA = NULL, Valoare_TVA = NULL"));
    openLines();
    typeCell(0, col::Cantitate, QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(number(col::Valoare_Valuta), 10);
    EXPECT_EQ(text(col::Proc_TVA), QStringLiteral("<null>"));
    EXPECT_EQ(text(col::Valoare_TVA), QStringLiteral("<null>"));
}

// A line is stored only with its mandatory cells and a quantity other than 0; blanks are completed.
TEST_F(LinesGridTest, StoringANewLineChecksAndCompletesIt) {
    struct Case {
        const char* blankColumn; // "" = none
        const char* quantity;
        const char* message; // "" = stored
        bool critical;
    };
    const Case cases[] = {
        {"UM", "2", "EROARE | UM  -  Obligatoriu de completat !", true},
        {"Denumire", "2", "EROARE | Denumire  -  Obligatoriu de completat !", true},
        {"", "0", "Quorendo | Cantitatea trebuie sa fie diferita de zero ", false},
        {"", "2", "", false},
    };
    openLines();
    // The cases share one grid, so each refused line has to be dropped before the next case starts
    // a new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs().clear();
        const int row = newRowLine();
        ASSERT_TRUE(grid->setCurrentCell(row, col::Document_Pozitia));
        const QList<QPair<int, QVariant>> cells = {{col::Document_Pozitia, 2},
                                                   {col::Cod_MA_PF, QStringLiteral("X9")},
                                                   {col::Denumire, QStringLiteral("Piulita")},
                                                   {col::UM, QStringLiteral("BUC")},
                                                   {col::Cantitate, QString::fromLatin1(c.quantity)},
                                                   {col::Valoare_Valuta, 7}};
        for (const auto& [column, value] : cells)
            if (grid->gridColumn(column).dataField != QLatin1String(c.blankColumn)) {
                ASSERT_TRUE(grid->setCellValue(column, value));
            }
        const int footers = editor.footers;
        const bool stored = grid->commitRow();
        // A case without a message is the one expected to be stored.
        EXPECT_EQ(stored, *c.message == 0);
        if (stored) {
            EXPECT_TRUE(dialogs().records().isEmpty());
            EXPECT_EQ(editor.footers, footers + 1);
            // The cells left out are completed on storing: the origin from the dispatch country
            // and the net mass with 0. The unit values follow from the quantity 2: 7 / 2 = 3.5 and
            // 0 / 2 = 0.
            EXPECT_EQ(text(col::Tara_Origine), QStringLiteral("FR"));
            EXPECT_DOUBLE_EQ(number(col::Net), 0);
            EXPECT_DOUBLE_EQ(number(col::PretUnitar_Valuta), 3.5);
            EXPECT_DOUBLE_EQ(number(col::Net_Unitar), 0);
            EXPECT_EQ(grid->cellValue(col::HS_UM_Supl).toInt(), 0);
            EXPECT_EQ(document->child()->recordCount(), 2);
            continue;
        }
        ASSERT_EQ(dialogs().records().size(), 1);
        EXPECT_EQ(dialogs().records()[0].line(), QString::fromUtf8(c.message));
        // A missing mandatory cell is an error with a title of its own; a zero quantity is a plain
        // notice without icon or given title.
        EXPECT_EQ(dialogs().records()[0].icon, c.critical ? dialogs::Icon::Critical : dialogs::Icon::None);
        EXPECT_EQ(dialogs().records()[0].givenTitle.has_value(), c.critical);
        // A refused line is still being added, so the user can correct it and store it again
        // without retyping the rest.
        EXPECT_EQ(document->child()->editMode(), platform::db::EditMode::Add);
        EXPECT_EQ(editor.footers, footers);
        grid->discardRowChanges();
    }
}

TEST_F(LinesGridTest, DeletingALineAsksFirstAndTheFootersFollow) {
    openLines();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Denumire));
    // The answer must be waiting before the call, because the question is asked while
    // deleteCurrentRow() runs.
    dialogs().reply(dialogs::Answer::No);
    EXPECT_FALSE(grid->deleteCurrentRow());
    EXPECT_EQ(document->child()->recordCount(), 1);
    EXPECT_EQ(editor.footers, 0);
    dialogs().reply(dialogs::Answer::Yes);
    EXPECT_TRUE(grid->deleteCurrentRow());
    EXPECT_EQ(document->child()->recordCount(), 0);
    EXPECT_EQ(editor.footers, 1);
    // With no line left the total is null, not 0; code that reads the header's totals has to allow
    // for that.
    EXPECT_TRUE(document->parent()->value(QStringLiteral("Total_Valuta")).isNull());
    ASSERT_EQ(dialogs().records().size(), 2);
    for (const auto& r : dialogs().records()) {
        EXPECT_EQ(r.line(), QStringLiteral("Quorendo | Stergeti inregistrarea ?"));
        EXPECT_EQ(r.icon, dialogs::Icon::Question);
        EXPECT_EQ(r.buttons, dialogs::Buttons::YesNoCancel);
    }
}

TEST_F(LinesGridTest, ViewModeTakesNoTypingInsertOrDelete) {
    openLines(0);
    ASSERT_TRUE(grid->setCurrentCell(0, col::Cantitate));
    // Sent straight to the grid: a key that started an edit would leave a cell editor behind, and
    // the next check looks for one.
    QTest::keyClick(grid, Qt::Key_5);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    key(Qt::Key_Delete);
    EXPECT_EQ(document->child()->recordCount(), 1);
    EXPECT_TRUE(grid->cellButtonRect(grid->currentIndex()).isEmpty());
    // The quantity has no button in any mode, so the check above could not show the effect of view
    // mode alone; the article column does have one when the document can be edited.
    ASSERT_TRUE(grid->setCurrentCell(0, col::Cod_MA_PF));
    EXPECT_TRUE(grid->cellButtonRect(grid->currentIndex()).isEmpty());
    EXPECT_EQ(grid->model()->rowCount(), 1); // no new-row line
    EXPECT_DOUBLE_EQ(number(col::Cantitate), 4);
    // The Delete key must not even ask its question in this mode.
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(LinesGridTest, TheGridStatusLineEscAndDataErrors) {
    openLines();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Denumire));
    // The status line is made of the column's caption and the cell's value.
    EXPECT_EQ(editor.label.text(), QStringLiteral("Denumire : Surub"));

    // Letters in a number cell: the program's own message; the cell stays in edit.
    typeCell(0, col::Cantitate, QStringLiteral("abc"));
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_NE(grid->cellEditor(), nullptr);

    // Esc undoes the cell; a second Esc drops the row's changes and the header's pending edit.
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    ASSERT_TRUE(grid->setCellValue(col::Denumire, QStringLiteral("Alta")));
    document->parent()->setValue(QStringLiteral("Observatii"), QStringLiteral("nota"));
    // No cell is in edit now, so this Esc is the one that acts on the row, and it must reach the
    // header's record as well as the line's.
    key(Qt::Key_Escape);
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Surub"));
    EXPECT_EQ(document->parent()->editMode(), platform::db::EditMode::None);
}

// "12.5" in a quantity or value cell under the Romanian conventions is refused with the grid's error,
// never stored as 125; "1.234,5" is 1234.5.
TEST_F(LinesGridTest, AnAmbiguousAmountIsRefused) {
    openLines();
    for (const int c : {int(col::Cantitate), int(col::Valoare_Valuta)}) {
        SCOPED_TRACE(c);
        const double before = number(c);
        typeCell(0, c, QStringLiteral("12.5"));
        ASSERT_EQ(dialogs().records().size(), 1);
        EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
        EXPECT_NE(grid->cellEditor(), nullptr);
        // Closes the editor that the refused text keeps open, so that the next column can become
        // the current cell.
        key(Qt::Key_Escape);
        EXPECT_DOUBLE_EQ(number(c), before);
        // The next column again expects exactly one message.
        dialogs().clear();
    }
    typeCell(0, col::Valoare_Valuta, QStringLiteral("1.234,5"));
    EXPECT_DOUBLE_EQ(number(col::Valoare_Valuta), 1234.5);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// The status line repeats the current cell; once a value is typed into it, it shows the value stored,
// and a look-up's result written while a code is stored stays.
TEST_F(LinesGridTest, TheStatusLineShowsTheValueBeingStored) {
    openLines();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Valoare_Valuta));
    EXPECT_EQ(editor.label.text(), QStringLiteral("Valoare Valuta : 5"));
    typeCell(0, col::Valoare_Valuta, QStringLiteral("6000"));
    EXPECT_EQ(editor.label.text(), QStringLiteral("Valoare Valuta : 6000"));
    // The quantity also recomputes the line's value, yet the status line must name the cell that
    // was typed into, not one changed as a result.
    typeCell(0, col::Cantitate, QStringLiteral("8"));
    EXPECT_EQ(editor.label.text(), QStringLiteral("Cantitate : 8"));
    typeCell(0, col::Tara_Origine, QStringLiteral("de"));
    EXPECT_EQ(editor.label.text(), QStringLiteral("VALOARE GASITA: DE : Germania"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(LinesGridTest, EnteringTheGridOfANewDocumentStoresItsHeaderFirst) {
    // A new document has no lines yet; the fixture's line is removed before the recordsets are
    // opened.
    core::shared().Company_Connection->execute(QStringLiteral("DELETE FROM Intrari_Continut"));
    openLines(2);
    // Lives on the stack although host is its parent: it is destroyed at the end of the test body,
    // before TearDown deletes host, and so is not deleted twice.
    QWidget other(host.get());
    other.setFocusPolicy(Qt::StrongFocus);
    host->layout()->addWidget(&other);
    // The focus has to be elsewhere first, since a widget that already has it gets no focus-in
    // event and the grid would not notice being entered.
    other.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    grid->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(editor.stores, 1);
    EXPECT_EQ(lines->Reception_Year(), 2024);
    // Without a code the query is narrowed by the reception year alone; the year comes from
    // 05.03.2024.
    const auto q = lines->customsCodeQuery(std::nullopt);
    EXPECT_EQ(q.params, QVariantList{2024});
}

TEST_F(LinesGridTest, ATypedArticleFillsItsLineAndBringsItsCustomsCode) {
    struct Case {
        const char* article;
        QStringList cells; // name, unit, origin, unit net, unit price, customs code, UM Supl, Cantitate Supl
        const char* message;
    };
    // The 2023 row for 85176200 has the unit p/st. The empty supplementary cells therefore show
    // that the reception year 2024 chose the tariff row. The second code is typed in lower case
    // and must end up as N1.
    const Case cases[] = {
        {"B7",
         {"Router IP", "KG", "IT", "0.5", "12", "85176200", "<null>", "<null>"},
         "VALOARE GASITA: B7 : Router IP"},
        {"n1",
         {"Fara date", "BUC", "FR", "0", "0", "85176200", "<null>", "<null>"},
         "VALOARE GASITA: N1 : Fara date"},
    };
    openLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.article);
        editor.label.clearHistory();
        typeCell(newRowLine(), col::Cod_MA_PF, QString::fromLatin1(c.article));
        QStringList cells;
        for (int column : {int(col::Denumire), int(col::UM), int(col::Tara_Origine)})
            cells << text(column);
        for (int column : {int(col::Net_Unitar), int(col::PretUnitar_Valuta)})
            cells << QString::number(number(column));
        for (int column : {int(col::Cod_Vamal), int(col::UM_Supl), int(col::Cantitate_Supl)})
            cells << text(column);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(text(col::Cod_MA_PF), QString::fromLatin1(c.article).toUpper());
        EXPECT_EQ(grid->cellValue(col::HS_UM_Supl).toInt(), 0);
        // The history is searched, not the current text, because the look-up of the article's
        // customs code comes after the article's and can write its own message.
        EXPECT_TRUE(editor.label.history().contains(QString::fromLatin1(c.message)))
            << editor.label.history().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
        // Drops the pending line so that the next article starts on an untouched one.
        grid->discardRowChanges();
    }
}

// The article's cell button offers the nomenclature on the cell's code: taking that same code, or typing
// it again, fills only the line's empty cells; a different code typed replaces all seven.
TEST_F(LinesGridTest, TheArticleButtonKeepsTheUsersValuesATypedCodeReplacesThem) {
    openLines();
    typeCell(newRowLine(), col::Cod_MA_PF, QStringLiteral("B7"));
    // The line is not stored yet, so its row is kept here for the later typing to return to the
    // same line.
    const int row = grid->currentRowNumber();
    ASSERT_TRUE(grid->setCellValue(col::Denumire, QStringLiteral("Propriu")));
    ASSERT_TRUE(grid->setCellValue(col::UM, QString()));
    QString offeredAt;
    // ButtonClick() returns once the pick list is closed, so whatever works the list must be
    // queued beforehand; it runs in the list's own event loop.
    QTimer::singleShot(0, [&] {
        auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
            QLatin1String(reference::Frm_CautareTabele::Name));
        ASSERT_NE(list, nullptr);
        // Read before a row is chosen: the list must open standing on the code already in the
        // cell, so that Return takes that same code.
        offeredAt = list->listRecordset()->value(0).toString();
        QTest::keyClick(list->control<Grid>(QStringLiteral("GridCautare")), Qt::Key_Return);
    });
    lines->ButtonClick(col::Cod_MA_PF);
    EXPECT_EQ(offeredAt, QStringLiteral("B7"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Propriu"));
    EXPECT_EQ(text(col::UM), QStringLiteral("KG"));
    // One message from typing the code and one from choosing it in the list: the choice goes
    // through the look-up too.
    EXPECT_EQ(editor.label.history().filter(QStringLiteral("VALOARE GASITA: B7 : Router IP")).size(), 2);
    // The same code typed again fills the empty cells only, as the button's choice does.
    ASSERT_TRUE(grid->setCellValue(col::UM, QString()));
    typeCell(row, col::Cod_MA_PF, QStringLiteral("B7"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Propriu"));
    EXPECT_EQ(text(col::UM), QStringLiteral("KG"));
    // A different code replaces even filled cells, and with the fallbacks where the article has no
    // value: KG becomes BUC and IT becomes FR.
    typeCell(row, col::Cod_MA_PF, QStringLiteral("N1"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Fara date"));
    EXPECT_EQ(text(col::UM), QStringLiteral("BUC"));
    EXPECT_EQ(text(col::Tara_Origine), QStringLiteral("FR"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// A domestic operation still looks its articles up, but never a country or a customs code.
TEST_F(LinesGridTest, ADomesticOperationLooksUpArticlesOnly) {
    editor.domestic = true;
    openLines();
    typeCell(newRowLine(), col::Cod_MA_PF, QStringLiteral("B7"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Router IP"));
    // The article still brings its customs code, but that code must not be looked up, so no
    // message may mention it.
    EXPECT_EQ(editor.label.history().filter(QStringLiteral("85176200")), QStringList());
    // With a look-up, neither ZZ nor a code known just to the 2023 tariff would pass without a
    // message; here both are kept as typed.
    typeCell(grid->currentRowNumber(), col::Tara_Origine, QStringLiteral("ZZ"));
    typeCell(grid->currentRowNumber(), col::Cod_Vamal, QStringLiteral("99887766"));
    EXPECT_EQ(text(col::Tara_Origine), QStringLiteral("ZZ"));
    EXPECT_EQ(text(col::Cod_Vamal), QStringLiteral("99887766"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(LinesGridTest, ATypedOriginTakesTheCountrysCode) {
    openLines();
    typeCell(0, col::Tara_Origine, QStringLiteral("de"));
    // The cell takes the code as the country table spells it, not as it was typed.
    EXPECT_EQ(text(col::Tara_Origine), QStringLiteral("DE"));
    EXPECT_EQ(editor.label.text(), QStringLiteral("VALOARE GASITA: DE : Germania"));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// A code the reception year's tariff does not hold: the message, then the year's pick list, whose choice
// the cell takes with its supplementary unit and quantity.
TEST_F(LinesGridTest, ACodeOutsideTheReceptionYearOpensThatYearsPickList) {
    openLines();
    QStringList offered;
    // Queued before the typing because the Return that stores the cell also opens the list and
    // waits for it.
    QTimer::singleShot(0, [&] {
        auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
            QLatin1String(reference::Frm_CautareTabele::Name));
        ASSERT_NE(list, nullptr);
        auto* listGrid = list->control<Grid>(QStringLiteral("GridCautare"));
        const auto& rows = list->listRecordset();
        int chosen = -1;
        for (qsizetype i = 0; i < rows->recordCount(); ++i) {
            const QString code = rows->rowAt(i).value(0).toString();
            // Watches for two codes: 84071000 belongs to 2024 and must be offered, while 99887766
            // is valid in 2023 alone and must be missing from the list.
            if (code == QLatin1String("99887766") || code == QLatin1String("84071000"))
                offered << code;
            if (code == QLatin1String("84071000"))
                chosen = int(i);
        }
        ASSERT_TRUE(listGrid->setCurrentCell(chosen, 0));
        QTest::keyClick(listGrid, Qt::Key_Return);
    });
    typeCell(0, col::Cod_Vamal, QStringLiteral("99887766"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("84071000")});
    ASSERT_GE(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("Mesaj | NU GASESC : 99887766"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    // The chosen code is accepted without a second message.
    EXPECT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(text(col::Cod_Vamal), QStringLiteral("84071000"));
    EXPECT_EQ(grid->cellValue(col::HS_UM_Supl).toInt(), 1);
    EXPECT_EQ(text(col::UM_Supl), QStringLiteral("p/st"));
    // The supplementary quantity is taken from the line's quantity of 4, as the chosen code asks
    // for a supplementary unit.
    EXPECT_DOUBLE_EQ(number(col::Cantitate_Supl), 4);
    EXPECT_TRUE(editor.label.text().startsWith(QStringLiteral("VALOARE GASITA: 84071000 : ")));
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reference::Frm_CautareTabele::Name)), nullptr);
}

TEST_F(LinesGridTest, ALookUpThatCannotRunIsReportedAndTheTypedTextStays) {
    openLines();
    // Dropped after opening, so that the grid is set up normally and the failure comes from the
    // look-up itself.
    core::shared().Common_Connection.reset();
    typeCell(0, col::Tara_Origine, QStringLiteral("ZZ"));
    ASSERT_FALSE(dialogs().texts().isEmpty());
    for (const QString& t : dialogs().texts())
        EXPECT_TRUE(t.startsWith(QStringLiteral("Eroare : "))) << t.toStdString();
    // A failed look-up must not cost the user the text: the cell keeps it and the status line
    // reports it as not found.
    EXPECT_EQ(text(col::Tara_Origine), QStringLiteral("ZZ"));
    EXPECT_EQ(editor.label.text(), QStringLiteral("VALOARE NEGASITA : ZZ"));
}

} // namespace
} // namespace qo::test
