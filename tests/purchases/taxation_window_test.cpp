// The taxation window over a real company database: a typed rate computes its line's amounts, the line is
// written when the grid leaves it or the window closes, the footers follow the totals, a validated
// document is only viewed, and the grid's data errors are explained.
#include "core/document_filters.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/numbers/decimal.h"
#include "platform/system/fakes.h"
#include "purchases/frm_intrari_taxare.h"
#include "purchases/purchase_forms.h"
#include "purchases/tax_computation.h"
#include "server/common_procedures.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using core::shared;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::Grid;
using purchases::Frm_INTRARI_Taxare;
namespace col = purchases::tax_column;

// The two dates are part of the document's key, so the header, its lines and the window's filter
// must all use the same pair.
const QDate DocDate{2024, 2, 5};
const QDate ReceptionDate{2024, 2, 7};

// One line's tax columns as the test writes them (nullptr: Null).
struct Line {
    // The defaults let a test name only the columns it is about: an untouched line has zero rates
    // and amounts with VAT at 19.
    int position;
    const char* lei;
    const char* dutyRate = "0";
    const char* duty = "0";
    const char* otherRate = "0";
    const char* others = "0";
    const char* vatRate = "19";
    const char* vat = "0";
};

// Each test stores its documents by SQL, opens the window through the form registry, drives the
// grid with real key events and then reads the table back, so what the grid shows and what is
// stored are checked separately.
class Taxation : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // The forms must be registered before openWindow can load the window by its name.
        purchases::registerPurchaseForms();
        // The session comes before the lines below, which use its common connection.
        openSession();
        auto& s = core::shared();
        s.Common_Connection->setProcedures(procedures_);
        server::registerCommonProcedures(*procedures_);
    }

    // Null keeps the Decimal type, so it is bound as an empty number. Other text must be a
    // readable decimal because the result is dereferenced unchecked.
    static QVariant dec(const char* text) {
        return text ? QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)))
                    : QVariant(QMetaType::fromType<Decimal>());
    }

    // The fixed values (R-7, Transport, 320) are the ones the header boxes are checked against.
    // Number and supplier are bound as parameters, so an apostrophe in them needs no escaping.
    static void addDocument(const QString& number, const QString& supplier = QStringLiteral("S1"),
                            int validated = 0) {
        company().execute(
            QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, "
                           "Document_Intern_Data, Cod_Furnizor, Moneda, Curs_Schimb, Val_Desc_1, Val_1, "
                           "Validat) VALUES (?, ?, 'R-7', ?, ?, 'EUR', 4.97, 'Transport', 320, ?)"),
            {number, DocDate, ReceptionDate, supplier, validated});
    }
    // The supplier must be the one given to addDocument, or the lines belong to no stored header.
    // Lines are inserted in the order listed, which need not be the order of their positions.
    static void addLines(const QString& number, const QList<Line>& lines,
                         const QString& supplier = QStringLiteral("S1")) {
        for (const Line& l : lines)
            company().execute(
                QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Cantitate, "
                               "Valoare_Lei, Proc_Taxe, Valoare_Taxe, Proc_Altele, Valoare_Altele, Proc_TVA, "
                               "Valoare_TVA) VALUES (?, ?, ?, ?, ?, 'A1', 1, ?, ?, ?, ?, ?, ?, ?)"),
                {number, DocDate, ReceptionDate, supplier, l.position, dec(l.lei), dec(l.dutyRate),
                 dec(l.duty), dec(l.otherRate), dec(l.others), dec(l.vatRate), dec(l.vat)});
    }

    // Opens the window as the register does: mode and filter, load, title, show.
    static Frm_INTRARI_Taxare* openWindow(int mode, const QString& number = QStringLiteral("F1"),
                                          const QString& supplier = QStringLiteral("S1")) {
        // The mode and the filter are set before the load because the window takes its document
        // from this shared state, not from arguments.
        auto& s = shared();
        s.Document_Mode = mode;
        s.Purchase_Document_Filter = core::purchaseDocumentFilter(number, DocDate, ReceptionDate, supplier);
        auto* f = registry().load<Frm_INTRARI_Taxare>(QLatin1String(Frm_INTRARI_Taxare::Name));
        // A load that fails gives null, which the callers assert on before they touch the grid.
        if (!f)
            return nullptr;
        // The title is set between load and show, so the view-only ending that a validated
        // document gets must be added after this point.
        f->setWindowTitle(QStringLiteral("TAXARE PENTRU : ") + number + QStringLiteral(" / 05.02.2024"));
        registry().show(f);
        // Events queued by showing the window are handled before the test reads or types anything.
        QApplication::processEvents();
        return f;
    }

    // A tax column of a stored line, as a number without trailing zeros ("Null" for Null).
    static QString stored(int position, const char* column, const QString& number = QStringLiteral("F1")) {
        // The column name is put into the SQL text because a column cannot be a bound parameter.
        // The supplier is fixed to S1, so this reads only documents added with the default
        // supplier.
        const QVariant v = company().scalar(
            QStringLiteral("SELECT %1 FROM Intrari_Continut WHERE Document_Numar = ? AND Cod_Furnizor = 'S1' "
                           "AND Document_Pozitia = ?")
                .arg(QLatin1String(column)),
            {number, position});
        return text(v);
    }
    // Cells on screen and values in the table pass through the same conversion, so 100.00 and 100
    // compare as equal. A value that is not a number is returned as its plain text.
    static QString text(const QVariant& v) {
        if (v.isNull() || !v.isValid())
            return QStringLiteral("Null");
        const auto d = Decimal::fromVariant(v);
        return d ? d->normalized().toString() : v.toString();
    }
    // The order is value in lei, duty, other taxes, VAT, and the expected lists follow it.
    static QStringList footers(Grid* g) {
        return {g->footerText(col::Valoare_Lei), g->footerText(col::Valoare_Taxe),
                g->footerText(col::Valoare_Altele), g->footerText(col::Valoare_TVA)};
    }

    // The first key goes to the grid, which opens the cell's editor; the later ones must go to
    // that editor. The target is therefore looked up again for each key.
    static QWidget* keyTarget(Grid* g) { return g->cellEditor() ? g->cellEditor() : g; }
    // Types into a cell of a row, the cell's edit left open.
    static void typeOnly(Grid* g, int row, int column, const QString& typed) {
        // A refused move ends only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(g->setCurrentCell(row, column));
        g->setFocus(Qt::OtherFocusReason);
        for (QChar c : typed)
            QTest::keyClick(keyTarget(g), c.toLatin1());
        QApplication::processEvents();
    }
    // Types into a cell of a row and ends the cell's edit with Enter.
    static void typeInto(Grid* g, int row, int column, const QString& typed) {
        typeOnly(g, row, column, typed);
        // Enter ends the edit of the cell, which is when a typed rate computes its amounts. The
        // row itself is still unwritten.
        QTest::keyClick(keyTarget(g), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Added to failed assertions, so that an unexpected message of the window appears in the test
    // output.
    QString messages() const { return dialogs().lines().join(QLatin1Char('\n')); }

private:
    // A member initializer runs before SetUp, so the registry exists when the common connection
    // receives it.
    std::shared_ptr<platform::db::ProcedureRegistry> procedures_ =
        std::make_shared<platform::db::ProcedureRegistry>();
};

TEST_F(Taxation, OpensTheDocumentOfItsKeyWithItsHeaderAndTotals) {
    // Two documents of one number: only the supplier tells them apart, an apostrophe included.
    addDocument(QStringLiteral("A'1"), QStringLiteral("L'OR"));
    addDocument(QStringLiteral("A'1"), QStringLiteral("LOR"));
    // The lines are stored with position 2 first to prove that the window sorts them by position.
    addLines(QStringLiteral("A'1"),
             {{2, "200.50", "0", "10"}, {1, "100.25", "0", "5", "0", "1.5", "19", "22"}},
             QStringLiteral("L'OR"));
    // The 999 of the other supplier would show in the first footer if the filter ignored the
    // supplier.
    addLines(QStringLiteral("A'1"), {{1, "999"}}, QStringLiteral("LOR"));
    auto* f = openWindow(1, QStringLiteral("A'1"), QStringLiteral("L'OR"));
    ASSERT_NE(f, nullptr) << messages().toStdString();
    Grid* g = f->linesGrid();
    EXPECT_EQ(g->recordsetModel()->dataRowCount(), 2);
    EXPECT_EQ(g->recordset()->rowAt(0).value(col::Document_Pozitia).toInt(), 1);
    EXPECT_EQ(g->recordset()->rowAt(1).value(col::Cod_Furnizor).toString(), QStringLiteral("L'OR"));
    // The sums are 100.25 + 200.50 = 300.75, 5 + 10 = 15, 0 + 1.5 = 1.5 and 22 + 0 = 22, shown
    // with a decimal comma and no trailing zeros.
    EXPECT_EQ(footers(g), (QStringList{QStringLiteral("300,75"), QStringLiteral("15"), QStringLiteral("1,5"),
                                       QStringLiteral("22")}));
    auto box = [f](const char* name) { return f->control<QLineEdit>(QLatin1String(name)); };
    EXPECT_EQ(box("TXT_DocumentNumar")->text(), QStringLiteral("A'1"));
    EXPECT_EQ(box("TXT_DocumentData")->text(), QStringLiteral("05.02.2024"));
    EXPECT_EQ(box("TXT_ReceptieNumar")->text(), QStringLiteral("R-7"));
    EXPECT_EQ(box("TXT_Furnizor")->text(), QStringLiteral("L'OR"));
    EXPECT_EQ(box("TXT_DescSuma_1")->text(), QStringLiteral("Transport"));
    EXPECT_EQ(box("TXT_Suma_1")->text(), QStringLiteral("320"));
    // The header is only for reading: every line edit found in the window must be disabled.
    for (QLineEdit* b : f->findChildren<QLineEdit*>())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("TAXARE PENTRU : A'1 / 05.02.2024"));
    // Existing lines can be changed, but none can be added or deleted here, even in the mode that
    // allows editing.
    EXPECT_TRUE(g->allowUpdate());
    EXPECT_FALSE(g->allowAddNew() || g->allowDelete());
    EXPECT_TRUE(dialogs().records().isEmpty()) << messages().toStdString();
}

TEST_F(Taxation, ADocumentWithoutLinesShowsZeroFooters) {
    addDocument(QStringLiteral("F1"));
    auto* f = openWindow(1);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    EXPECT_EQ(f->linesGrid()->recordsetModel()->dataRowCount(), 0);
    // A sum over no lines must read 0 in all four footers, not stay blank.
    EXPECT_EQ(footers(f->linesGrid()), QStringList(4, QStringLiteral("0")));
}

// The rates typed in the grid compute the amounts of their line, stored when the row is left.
TEST_F(Taxation, TypedRatesComputeAndStoreTheLinesAmounts) {
    addDocument(QStringLiteral("F1"));
    addLines(QStringLiteral("F1"), {{1, "2500.00"},
                                    {2, "0.45", "0", "0", "0", "0", nullptr, "3"},
                                    {3, "0.65", "0", "0", "0", "0", nullptr, "4"}});
    auto* f = openWindow(1);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    Grid* g = f->linesGrid();

    // The duty is 2500 * 4% = 100 and the VAT (2500 + 100) * 19% = 494. Both appear in the grid as
    // soon as the cell's edit ends.
    typeInto(g, 0, col::Proc_Taxe, QStringLiteral("4"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_Taxe)), QStringLiteral("100"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_TVA)), QStringLiteral("494"));
    EXPECT_TRUE(g->rowChanged());
    EXPECT_EQ(stored(1, "Valoare_Taxe"), QStringLiteral("0")); // not written while the row is current

    // Half to even; an empty VAT rate leaves the VAT as it was.
    typeInto(g, 1, col::Proc_Taxe, QStringLiteral("10"));
    // Typing in the next row leaves the one before, which writes it. The third row has no
    // successor, so the move back to row 0 writes that one.
    typeInto(g, 2, col::Proc_Taxe, QStringLiteral("10"));
    ASSERT_TRUE(g->setCurrentCell(0, col::Proc_Taxe));
    EXPECT_EQ(stored(1, "Valoare_Taxe"), QStringLiteral("100"));
    EXPECT_EQ(stored(1, "Valoare_TVA"), QStringLiteral("494"));
    EXPECT_EQ(stored(1, "Proc_Taxe"), QStringLiteral("4"));
    // 0.45 * 10% = 0.045 goes down to 0.04 and 0.65 * 10% = 0.065 goes to 0.06, both to the even
    // digit.
    EXPECT_EQ(stored(2, "Valoare_Taxe"), QStringLiteral("0.04"));
    EXPECT_EQ(stored(3, "Valoare_Taxe"), QStringLiteral("0.06"));
    EXPECT_EQ(stored(2, "Valoare_TVA"), QStringLiteral("3"));
    EXPECT_EQ(stored(3, "Valoare_TVA"), QStringLiteral("4"));
    // The footers follow the computed amounts: 2500 + 0.45 + 0.65 = 2501.1, 100 + 0.04 + 0.06 =
    // 100.1 and 494 + 3 + 4 = 501.
    EXPECT_EQ(footers(g), (QStringList{QStringLiteral("2501,1"), QStringLiteral("100,1"), QStringLiteral("0"),
                                       QStringLiteral("501")}));
    EXPECT_TRUE(dialogs().records().isEmpty()) << messages().toStdString();
}

// A duty typed by hand stands as typed; the other-taxes rate then computes the VAT over it; a changed VAT
// rate recomputes the VAT over the duty and other taxes as they stand, an emptied one keeps it.
TEST_F(Taxation, HandTypedDutyOtherTaxesAndVatRate) {
    addDocument(QStringLiteral("F1"));
    // The VAT starts at 7, a value no rate here would give, so it shows whether the typed duty
    // recomputed anything.
    addLines(QStringLiteral("F1"), {{1, "2500.00", "0", "0", "0", "0", "19", "7"}});
    auto* f = openWindow(1);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    Grid* g = f->linesGrid();

    typeInto(g, 0, col::Valoare_Taxe, QStringLiteral("120"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_TVA)), QStringLiteral("7"));
    // Other taxes are 2500 * 2% = 50, and the VAT is (2500 + 120 + 50) * 19% = 507.3. The duty
    // rate is still 0, so this also proves that the typed 120 is used and not computed again.
    typeInto(g, 0, col::Proc_Altele, QStringLiteral("2"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_Altele)), QStringLiteral("50"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_TVA)), QStringLiteral("507.3"));
    // The same base of 2670 at 9% gives 240.3.
    typeInto(g, 0, col::Proc_TVA, QStringLiteral("9"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_TVA)), QStringLiteral("240.3"));
    ASSERT_TRUE(g->setCurrentCell(0, col::Proc_TVA));
    g->setFocus(Qt::OtherFocusReason);
    // F2 opens the cell with its present text, which is then selected and deleted. Typing alone
    // would replace the text but could not leave the cell empty. The keys after F2 go to the
    // focused widget, the cell's editor.
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(text(g->cellValue(col::Proc_TVA)), QStringLiteral("Null"));
    EXPECT_EQ(text(g->cellValue(col::Valoare_TVA)), QStringLiteral("240.3"));
    // The document has a single line, so there is no other row to move to and the row is committed
    // directly.
    ASSERT_TRUE(g->commitRow());
    EXPECT_EQ(stored(1, "Valoare_Taxe"), QStringLiteral("120"));
    EXPECT_EQ(stored(1, "Valoare_Altele"), QStringLiteral("50"));
    EXPECT_EQ(stored(1, "Valoare_TVA"), QStringLiteral("240.3"));
    EXPECT_EQ(footers(g).last(), QStringLiteral("240,3"));
}

// Closing writes the line still being edited and empties the document filter.
TEST_F(Taxation, ClosingWritesTheRowInEditAndEmptiesTheFilter) {
    addDocument(QStringLiteral("F1"));
    addLines(QStringLiteral("F1"), {{1, "1000.00"}});
    auto* f = openWindow(1);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    Grid* g = f->linesGrid();
    // No Enter is sent, so the rate has computed nothing yet. Closing must first end the cell's
    // edit, then compute, then write the row.
    typeOnly(g, 0, col::Proc_Taxe, QStringLiteral("10")); // the cell is still in edit
    ASSERT_TRUE(g->isEditing());
    EXPECT_TRUE(registry().unload(f));
    // The duty is 1000 * 10% = 100 and the VAT (1000 + 100) * 19% = 209. Finding both proves the
    // computation ran during the close and not just the write of the typed rate.
    EXPECT_EQ(stored(1, "Valoare_Taxe"), QStringLiteral("100"));
    EXPECT_EQ(stored(1, "Valoare_TVA"), QStringLiteral("209"));
    EXPECT_TRUE(shared().Purchase_Document_Filter.isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty()) << messages().toStdString();
}

// Unreadable text must not be dropped or stored: the user gets one message and can correct what
// was typed, while the table keeps the old rate.
TEST_F(Taxation, LettersInARateAreExplainedAndTheCellStaysInEdit) {
    addDocument(QStringLiteral("F1"));
    addLines(QStringLiteral("F1"), {{1, "1000.00", "3"}});
    auto* f = openWindow(1);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    Grid* g = f->linesGrid();
    // The second character is the letter o, not a zero.
    typeInto(g, 0, col::Proc_Taxe, QStringLiteral("1o"));
    ASSERT_EQ(dialogs().records().size(), 1) << messages().toStdString();
    const auto& m = dialogs().records().front();
    EXPECT_EQ(m.title, QStringLiteral("EROARE"));
    EXPECT_EQ(m.icon, Icon::Critical);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Eroare nr: 6003\r\n"))) << m.text.toStdString();
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(g->editorText(), QStringLiteral("1o"));
    EXPECT_EQ(stored(1, "Proc_Taxe"), QStringLiteral("3"));
}

// A line another user changed meanwhile is refused: the message, the user's values pending, nothing
// written, and the window stays open until the line is stored or dropped.
TEST_F(Taxation, ARefusedLineStaysPendingWithTheUsersValues) {
    // The second line is there only to give the grid a row to move to, since leaving the first is
    // what triggers its write.
    addDocument(QStringLiteral("F1"));
    addLines(QStringLiteral("F1"), {{1, "1000.00"}, {2, "10"}});
    auto* f = openWindow(1);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    Grid* g = f->linesGrid();
    typeInto(g, 0, col::Proc_Taxe, QStringLiteral("10"));
    // A second connection plays the other user. Its change lands after the grid has read the line
    // and before the grid writes it.
    platform::db::Connection other = open(QLatin1String(Company));
    other.execute(QStringLiteral("UPDATE Intrari_Continut SET Proc_Taxe = 7, Valoare_Taxe = 70 "
                                 "WHERE Document_Pozitia = 1"));

    // The move itself fails, so the current row stays on the refused line with its changes
    // pending.
    EXPECT_FALSE(g->setCurrentCell(1, col::Proc_Taxe));
    ASSERT_EQ(dialogs().records().size(), 1) << messages().toStdString();
    EXPECT_EQ(dialogs().records().front().title, QStringLiteral("EROARE"));
    EXPECT_TRUE(dialogs().records().front().text.startsWith(QStringLiteral("Eroare nr: 6002\r\n")));
    EXPECT_EQ(g->currentRowNumber(), 0);
    EXPECT_TRUE(g->rowChanged());
    EXPECT_EQ(text(g->cellValue(col::Valoare_Taxe)), QStringLiteral("100"));
    // The other user's 70 stands, and the VAT is still 0 and not the computed 209: the refused row
    // is not written in part.
    EXPECT_EQ(stored(1, "Valoare_Taxe"), QStringLiteral("70"));
    EXPECT_EQ(stored(1, "Valoare_TVA"), QStringLiteral("0"));

    // Unload returns false because closing tries to write the pending row and is refused again.
    // Once the changes are discarded nothing is left to write, and the same call succeeds.
    EXPECT_FALSE(registry().unload(f));
    EXPECT_NE(registry().find(QLatin1String(Frm_INTRARI_Taxare::Name)), nullptr);
    g->discardRowChanges();
    EXPECT_TRUE(registry().unload(f));
    EXPECT_EQ(stored(1, "Valoare_Taxe"), QStringLiteral("70"));
}

// A validated document: the title says so, nothing can be typed, Excel and print still work.
TEST_F(Taxation, AValidatedDocumentIsOnlyViewed) {
    addDocument(QStringLiteral("F1"), QStringLiteral("S1"), 1);
    addLines(QStringLiteral("F1"), {{1, "1000.00", "3", "30"}});
    // Mode 0 is the viewing mode, matched here with a document stored as validated.
    auto* f = openWindow(0);
    ASSERT_NE(f, nullptr) << messages().toStdString();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("TAXARE PENTRU : F1 / 05.02.2024 - DOAR VIZUALIZARE"));
    Grid* g = f->linesGrid();
    EXPECT_FALSE(g->allowUpdate() || g->allowAddNew() || g->allowDelete());
    // The grid's own permissions are not enough: each column's cells must also be reported by the
    // model as not editable.
    for (int c = 0; c < col::Count; ++c)
        EXPECT_FALSE(g->model()->flags(g->model()->index(0, c)).testFlag(Qt::ItemIsEditable)) << c;
    // The row can still be made current, but the keys must neither open an editor nor mark the row
    // as changed.
    typeInto(g, 0, col::Proc_Taxe, QStringLiteral("5"));
    EXPECT_FALSE(g->isEditing());
    EXPECT_FALSE(g->rowChanged());
    // The lines' recordset itself is read-only too, so a write would not depend on the grid alone
    // to be stopped.
    EXPECT_FALSE(f->document()->child()->isUpdatable());
    EXPECT_EQ(text(g->cellValue(col::Proc_Taxe)), QStringLiteral("3"));

    // The dialog recorder keeps the preview and its settings, so they can be checked without a
    // printer or a visible window.
    QTest::mouseClick(f->control<QPushButton>(QStringLiteral("CmdPrint")), Qt::LeftButton);
    ASSERT_EQ(dialogs().previews().size(), 1);
    const auto& print = dialogs().previews().front().settings;
    EXPECT_EQ(print.pageHeader, QStringLiteral("TAXARE  Document: F1 din: 05.02.2024  //  S1"));
    // Only the end of the title is compared. It carries the window's title with its view-only
    // ending.
    EXPECT_TRUE(print.previewTitle.endsWith(
        QStringLiteral("  REPORT - TAXARE PENTRU : F1 / 05.02.2024 - DOAR VIZUALIZARE")));
    EXPECT_EQ(print.orientation, QPageLayout::Portrait);
    EXPECT_EQ(print.marginLeft, 400);
    EXPECT_EQ(print.marginRight, 100);

    QTest::mouseClick(f->control<QPushButton>(QStringLiteral("Cmd_Excel")), Qt::LeftButton);
    // The cast relies on the fixture having installed the recording opener, which notes the path
    // and starts no program.
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1) << messages().toStdString();
    // The exported file is real, so the test removes it.
    QFile::remove(opener.opened[0]);
    // Previews are recorded apart from messages, so this still proves that neither button reported
    // an error.
    EXPECT_TRUE(dialogs().lines().isEmpty()) << messages().toStdString();
    EXPECT_TRUE(registry().unload(f));
    EXPECT_EQ(stored(1, "Proc_Taxe"), QStringLiteral("3"));
}

TEST_F(Taxation, ADocumentThatCannotBeReadIsReportedAndNotShown) {
    // The connection is closed before the window loads, so reading the document fails inside the
    // load and openWindow returns null.
    shared().Company_Connection->close();
    EXPECT_EQ(openWindow(1), nullptr);
    ASSERT_EQ(dialogs().records().size(), 1);
    // A failed load must leave nothing behind: no window in the registry, and the filter
    // openWindow had just set is empty again, so a later window cannot pick it up.
    EXPECT_EQ(registry().find(QLatin1String(Frm_INTRARI_Taxare::Name)), nullptr);
    EXPECT_TRUE(shared().Purchase_Document_Filter.isEmpty());
}

} // namespace
} // namespace qo::test
