// The purchase register over a company database, opened as the menu opens it: its columns and split,
// the heading sort, the search and the filter by column type, the remembered layout and "Sortare
// Initiala", the re-read on activation, and what it leaves behind when it closes.
#include "core/shared_state.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/column_width.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/numbers/decimal.h"
#include "platform/system/fakes.h"
#include "platform/ui/twips.h"
#include "purchases/frm_lista_intrari.h"
#include "purchases/purchase_forms.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::test {
namespace {

using platform::forms::registry;
using platform::grid::Grid;
using purchases::Frm_Lista_Intrari;

// Fixture for the register's tests. A test writes its header rows first and opens the register
// afterwards, because the list is read as the window opens; rows changed later show only after a
// re-read. The window is then driven through its named controls and grid events, and judged by its
// rows, its caption label, the shared state and the recorded dialogs.
class PurchaseRegister : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        purchases::registerPurchaseForms();
        openSession();
        // Two suppliers, so that the name column can tell documents apart. The doubled apostrophe
        // is SQL quoting: the stored name is Zeta O'Neil, which the "o'n" filter case relies on.
        company().execute(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES "
                                         "('S1', 'Abel Trading'), ('S2', 'Zeta O''Neil')"));
    }
    // An export leaves a real file on disk, so the files handed to the opener are removed here.
    // This comes before the base teardown, while the opener that lists them is still reachable
    // through the services.
    void TearDown() override {
        for (const QString& f : opener().opened)
            QFile::remove(f);
        SessionFixture::TearDown();
    }

    static platform::system::RecordingOpener& opener() {
        // The cast is unchecked: it holds only while the installed opener really is a
        // RecordingOpener.
        return static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    }

    // One header row, filled by position in braces, so the order of the members is part of how the
    // tests are written. The number and the two dates have no useful default and must be given;
    // the rest may be left out from the right.
    struct Document {
        const char* number;
        QDate date;
        QDate reception;
        const char* supplier = "S1";
        const char* transport = "";
        // Kept as text so that it becomes an exact decimal: 4.975 has no exact binary form, and
        // the filter on "Curs" compares for equality.
        const char* rate = "4.95";
        int validated = 0;
        const char* terms = "CIF";
    };
    // Inserts the header alone, without lines, with EUR as the currency. The parsed rate is
    // dereferenced without a check, so it must be a valid number written with a decimal point,
    // unlike the comma typed in the search box.
    void add(const Document& d) {
        company().execute(
            QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                           "Cod_Furnizor, Doc_Transport, Moneda, Curs_Schimb, Validat, Incoterms_COD) "
                           "VALUES (?, ?, ?, ?, ?, 'EUR', ?, ?, ?)"),
            {QString::fromLatin1(d.number), d.date, d.reception, QString::fromLatin1(d.supplier),
             QString::fromLatin1(d.transport),
             QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(d.rate))), d.validated,
             QString::fromLatin1(d.terms)});
    }
    // Three documents by transport document, the newest reception first: "cmr 200", "CMR 100", "AWB 7100".
    void addTransportDocuments() {
        // The values are chosen to separate the rows. "CMR" begins two transport documents in
        // different letter case, while "100" is contained in "CMR 100" and "AWB 7100" but not in
        // "cmr 200". Only T2 is validated, has terms FOB and belongs to S2.
        add({"T3", QDate(2024, 3, 1), QDate(2024, 3, 4), "S1", "cmr 200", "4.97"});
        add({"T2", QDate(2024, 2, 1), QDate(2024, 2, 3), "S2", "CMR 100", "4.975", 1, "FOB"});
        add({"T1", QDate(2024, 1, 10), QDate(2024, 1, 12), "S1", "AWB 7100", "4.9"});
    }

    // Loaded and shown as the menu does it (the show activates the window).
    Frm_Lista_Intrari* openRegister() {
        auto* form = registry().load<Frm_Lista_Intrari>(QLatin1String(Frm_Lista_Intrari::Name));
        // Nothing is shown when the load fails; the null pointer goes back to the test, which
        // stops on its own ASSERT_NE.
        if (form)
            registry().show(form);
        // Handles the events the show has queued, so that the first activation is over before a
        // test changes rows or moves the current one.
        QApplication::processEvents();
        return form;
    }
    void close(Frm_Lista_Intrari* form) {
        registry().unload(form);
        // Objects given to deleteLater normally wait for the event loop. Sending those events here
        // finishes the closing before the test goes on, so the form pointer must not be used after
        // this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static Grid* list(Frm_Lista_Intrari* f) { return f->control<Grid>(QStringLiteral("ListaIntrari")); }
    static QString label2(Frm_Lista_Intrari* f) {
        return f->control<QLabel>(QStringLiteral("Label2"))->text();
    }
    static QString currentNumber(Frm_Lista_Intrari* f) {
        return f->currentValue(QStringLiteral("Document_Numar")).toString();
    }
    // The document numbers in list order, taken from column 0 by row index. Without a recordset,
    // as after a failed query, the loop condition fails at once and the result is an empty list.
    static QStringList numbers(Frm_Lista_Intrari* f) {
        QStringList out;
        const auto& rows = f->registerRows();
        for (qsizetype i = 0; rows && i < rows->recordCount(); ++i)
            out << rows->rowAt(i).value(0).toString();
        return out;
    }
    // Chooses a search column by its caption and types the value, then clicks the button.
    static void ask(Frm_Lista_Intrari* f, const QString& column, const QString& value, const char* button) {
        auto* combo = f->control<QComboBox>(QStringLiteral("Combo_Field"));
        // An unknown caption makes findText return -1, and setting index -1 clears the choice.
        // Passing an empty caption is therefore how a test asks with no column chosen.
        combo->setCurrentIndex(combo->findText(column));
        f->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->setText(value);
        f->control<QPushButton>(QLatin1String(button))->click();
    }
};

// With no documents the register still has a recordset, one of zero rows. That differs from the
// null recordset left by a query that fails.
TEST_F(PurchaseRegister, EmptyCompanyShowsTheDesignedListWithoutAnyMessage) {
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(),
              QStringLiteral("Lista Intrari Materii Prime / Materiale / Produse Finite / Diverse marfuri"));
    Grid* g = list(f);
    // The positions matter to the other tests: heading 3 is "Receptie Data" and column 5 is
    // "Furnizor". "Moneda" stands twice, at 9 and at 18.
    const QStringList captions = {"Doc Numar",    "Doc Data",     "Receptie Numar", "Receptie Data",
                                  "Cod Furnizor", "Furnizor",     "Doc Transport",  "Tara Exp",
                                  "Incoterms",    "Moneda",       "Curs",           "Tip Op",
                                  "Tranzactie",   "Proprietate",  "Validat",        "Valoare Valuta",
                                  "Valoare LEI",  "Valoare Stat", "Moneda"};
    QStringList shown;
    for (int col = 0; col < g->gridColumnCount(); ++col)
        shown << g->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(shown, captions);
    ASSERT_NE(g->recordset(), nullptr);
    EXPECT_EQ(g->recordset()->recordCount(), 0);

    auto* combo = f->control<QComboBox>(QStringLiteral("Combo_Field"));
    // The choice ends at index 16, the same place "Valoare LEI" has in the grid. "Valoare Stat"
    // and the second "Moneda" are left out, so looking up "Moneda" by caption meets a single
    // entry.
    ASSERT_EQ(combo->count(), 17);
    EXPECT_EQ(combo->itemText(16), QStringLiteral("Valoare LEI"));
    EXPECT_EQ(combo->currentIndex(), -1) << "no search column chosen";

    // The document number and date stay in a pane of their own; the main part hides them.
    EXPECT_EQ(g->split(), 2);
    // The split is a number of columns: with 2, columns 0 and 1 show in the pane and column 2 is
    // the first one hidden there.
    ASSERT_NE(g->frozenPane(), nullptr);
    EXPECT_FALSE(g->frozenPane()->isColumnHidden(0));
    EXPECT_FALSE(g->frozenPane()->isColumnHidden(1));
    EXPECT_TRUE(g->frozenPane()->isColumnHidden(2));

    // Search and filter find nothing and say nothing more than the count.
    ask(f, QStringLiteral("Furnizor"), QStringLiteral("AB"), "CmdCautare");
    ask(f, QStringLiteral("Furnizor"), QStringLiteral("AB"), "CmdFilter");
    EXPECT_EQ(label2(f), QStringLiteral("Inregistrari: 0"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    // Mode 1 lets a later activation re-read the list; under mode 0 the register would keep its
    // old rows.
    EXPECT_EQ(core::shared().Document_Mode, 1);
}

TEST_F(PurchaseRegister, TransportDocumentsFilteredThenSearchedByText) {
    addTransportDocuments();
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(numbers(f), (QStringList{"T3", "T2", "T1"})) << "newest reception first";
    // The first row is current as soon as the list opens. The label gives the document date,
    // 01.03.2024, and not the reception date three days later.
    EXPECT_EQ(label2(f), QStringLiteral("Selectia curenta : T3 - 01.03.2024"));

    // Unfiltered, "CMR" lands on the first row that begins with it, whatever its letter case.
    ask(f, QStringLiteral("Doc Transport"), QStringLiteral("CMR"), "CmdCautare");
    // T3 holds "cmr 200", so a search that minded letter case would have gone on to T2.
    EXPECT_EQ(currentNumber(f), QStringLiteral("T3"));

    // The filter looks anywhere in the text: "100" keeps "CMR 100" and "AWB 7100". A comparison
    // from the beginning would keep neither.
    ask(f, QStringLiteral("Doc Transport"), QStringLiteral("100"), "CmdFilter");
    // After a filter the label changes from the current selection to the number of rows left.
    EXPECT_EQ(label2(f), QStringLiteral("Inregistrari: 2"));
    EXPECT_EQ(numbers(f), (QStringList{"T2", "T1"}));
    EXPECT_EQ(list(f)->model()->rowCount(), 2);

    // A search looks only among the rows the filter left.
    ask(f, QStringLiteral("Doc Transport"), QStringLiteral("CMR"), "CmdCautare");
    // In the full list "CMR" would meet T3 first, but the filter has removed it, so the hit is T2,
    // now grid row 0.
    EXPECT_EQ(currentNumber(f), QStringLiteral("T2"));
    EXPECT_EQ(label2(f), QStringLiteral("Selectia curenta : T2 - 01.02.2024"));
    EXPECT_EQ(list(f)->currentRowNumber(), 0);

    // A search that finds nothing leaves the current row.
    f->registerRows()->moveLast();
    ask(f, QStringLiteral("Doc Transport"), QStringLiteral("XYZ"), "CmdCautare");
    // T1 was made current beforehand, so staying in place can be told from falling back to T2, the
    // first row.
    EXPECT_EQ(currentNumber(f), QStringLiteral("T1"));
    EXPECT_EQ(list(f)->currentRowNumber(), 1);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

// Numbers, flags and dates compare equal to the typed value; text begins with it (search) or contains
// it (filter), ignoring case, an apostrophe being a plain character.
TEST_F(PurchaseRegister, FilterComparesByTheColumnsType) {
    addTransportDocuments();
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    // What is typed follows the local habits: a comma for decimals and day.month.year for dates.
    // The kept numbers are listed in the register's default order.
    struct Case {
        const char* column;
        const char* typed;
        QStringList kept;
    };
    // "4,97" must keep T3 alone: T2's 4.975 begins with the same digits but is not equal. For
    // text, "o'n" is found inside Zeta O'Neil and "fo" inside FOB, both regardless of case.
    const QList<Case> cases = {
        {"Curs", "4,97", {"T3"}},
        {"Curs", "4,975", {"T2"}},
        {"Validat", "1", {"T2"}},
        {"Validat", "0", {"T3", "T1"}},
        {"Receptie Data", "03.02.2024", {"T2"}},
        {"Furnizor", "o'n", {"T2"}},
        {"Furnizor", "TRAD", {"T3", "T1"}},
        {"Incoterms", "fo", {"T2"}},
    };
    // The cases run on one open window, which also shows that a new filter replaces the one
    // before: after "4,97" has left only T3, "4,975" still finds T2.
    for (const Case& c : cases) {
        ask(f, QLatin1String(c.column), QLatin1String(c.typed), "CmdFilter");
        EXPECT_EQ(numbers(f), c.kept) << c.column << " " << c.typed;
        EXPECT_EQ(label2(f), QStringLiteral("Inregistrari: ") + QString::number(c.kept.size())) << c.column;
    }
    // A value that cannot be a number leaves the filter as it was.
    ask(f, QStringLiteral("Curs"), QStringLiteral("abc"), "CmdFilter");
    // T2 is what the last case, "fo" on "Incoterms", left behind. Changing the end of the case
    // list changes this expectation too.
    EXPECT_EQ(numbers(f), (QStringList{"T2"}));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PurchaseRegister, MissingColumnOrValueIsAskedForAndNothingMoves) {
    addTransportDocuments();
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    f->registerRows()->moveLast();
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
    };
    // A lone blank counts as a missing value, just like an empty box. When the column is missing,
    // that is the only message, even though a value was typed.
    const QList<Case> cases = {
        {"", "CMR", "EROARE | Coloana de cautare  -  Obligatoriu de completat !"},
        {"Doc Transport", "", "EROARE | Expresie de cautare  -  Obligatoriu de completat !"},
        {"Doc Transport", " ", "EROARE | Expresie de cautare  -  Obligatoriu de completat !"},
    };
    for (const Case& c : cases)
        for (const char* button : {"CmdCautare", "CmdFilter"}) {
            // The recorder keeps adding lines, so it is emptied before each click to compare the
            // message of that click alone.
            dialogs().clear();
            ask(f, QLatin1String(c.column), QLatin1String(c.typed), button);
            EXPECT_EQ(dialogs().lines(), QStringList{QLatin1String(c.message)}) << button << " " << c.column;
            // Three rows left mean no filter was applied, and T1, made current before the loop,
            // shows that no search moved the row.
            EXPECT_EQ(numbers(f).size(), 3);
            EXPECT_EQ(currentNumber(f), QStringLiteral("T1"));
        }
}

TEST_F(PurchaseRegister, HeadingSortThenInitialSortBringsBackTheDefaultOrderAndForgetsTheLayout) {
    addTransportDocuments();
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    Grid* g = list(f);
    // Twice on "Receptie Data": ascending both times.
    for (int click = 0; click < 2; ++click) {
        // The event is raised directly, without a mouse click. Ascending by reception gives 12
        // January, 3 February, 4 March, that is T1, T2, T3, the reverse of the opening order.
        g->events().headClick(3);
        EXPECT_EQ(numbers(f), (QStringList{"T1", "T2", "T3"})) << click;
    }
    ask(f, QStringLiteral("Moneda"), QStringLiteral("EUR"), "CmdFilter");
    // The width is set in whole pixels, converted from 3000 twips for this grid, as a user
    // dragging the heading would do it.
    g->horizontalHeader()->resizeSection(5, platform::grid::columnPixels(*g, 3000));
    close(f);
    ASSERT_TRUE(QFile::exists(Frm_Lista_Intrari::layoutFile()));

    // The width changed before closing comes back; the order and the filter do not.
    f = openRegister();
    ASSERT_NE(f, nullptr);
    g = list(f);
    // Going through whole pixels rounds the width, hence the tolerance of 15 twips, one pixel at
    // 96 pixels per inch (1440 / 96).
    EXPECT_NEAR(g->gridColumn(5).widthTwips, 3000, 15);
    EXPECT_EQ(g->split(), 2);
    // The list was sorted T1, T2, T3 when it closed, so the opening order here shows that the sort
    // was not carried over.
    EXPECT_EQ(numbers(f), (QStringList{"T3", "T2", "T1"}));

    // Sorts and filters again so that the button has both to undo, along with the remembered
    // width.
    g->events().headClick(3);
    ask(f, QStringLiteral("Doc Transport"), QStringLiteral("100"), "CmdFilter");
    f->control<QPushButton>(QStringLiteral("CmdSortDoc"))->click();
    // The button removes the saved layout as well as resetting the open window; a file left behind
    // would bring the 3000 twips back at the next opening.
    EXPECT_FALSE(QFile::exists(Frm_Lista_Intrari::layoutFile()));
    EXPECT_EQ(numbers(f), (QStringList{"T3", "T2", "T1"}));
    EXPECT_EQ(g->gridColumn(5).widthTwips, 2000);
    EXPECT_EQ(g->split(), 2);
    auto* combo = f->control<QComboBox>(QStringLiteral("Combo_Field"));
    // The column choice still has 17 entries, so the reset has not added the captions a second
    // time.
    EXPECT_EQ(combo->count(), 17);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PurchaseRegister, ActivationRereadsKeepingThePlaceUnlessTheLastEditorOnlyViewed) {
    addTransportDocuments();
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    // This position counts from 1, so 2 is T2, while the grid's current row number counts from 0
    // and gives 1 for the same row.
    f->registerRows()->setAbsolutePosition(2);
    // Both updates go straight to the table, behind the recordset already read. The first also
    // makes T3 validated, which the row read at the end of the test relies on.
    company().execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 1 WHERE Document_Numar = 'T3'"));
    company().execute(QStringLiteral("UPDATE Intrari_Antet SET Doc_Transport = 'CMR 101' "
                                     "WHERE Document_Numar = 'T2'"));

    // The user goes to another window and comes back.
    platform::forms::registerStubForm(QStringLiteral("Frm_INTRARI"));
    auto* editor = registry().load(QStringLiteral("Frm_INTRARI"));
    registry().show(editor);
    // Mode 0 stands for an editor that only viewed: nothing can have changed, so coming back skips
    // the re-read and the old "CMR 100" is still shown.
    core::shared().Document_Mode = 0;
    registry().activate(f);
    EXPECT_EQ(f->currentValue(QStringLiteral("Doc_Transport")).toString(), QStringLiteral("CMR 100"));

    // The editor takes the activation again, so that returning to the register is a fresh change
    // of window.
    registry().activate(editor);
    core::shared().Document_Mode = 1;
    registry().activate(f);
    EXPECT_EQ(currentNumber(f), QStringLiteral("T2"));
    EXPECT_EQ(f->currentValue(QStringLiteral("Doc_Transport")).toString(), QStringLiteral("CMR 101"));
    EXPECT_EQ(list(f)->currentRowNumber(), 1);

    // The last row deleted meanwhile: the list stays on the row now last.
    f->registerRows()->moveLast();
    // The deleted row is the current one, third of three. After the re-read that place no longer
    // exists, and the register settles on the second row, T2.
    company().execute(QStringLiteral("DELETE FROM Intrari_Antet WHERE Document_Numar = 'T1'"));
    f->Refresh_Register();
    EXPECT_EQ(currentNumber(f), QStringLiteral("T2"));

    // What the cost dialog reads of the current row.
    f->registerRows()->moveFirst();
    const auto row = f->currentRegisterRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_TRUE(f->isPurchaseRegister());
    // The key holds number, document date, reception date and supplier, in that order; whoever
    // reads it goes by position.
    EXPECT_EQ(row->key, (QVariantList{QStringLiteral("T3"), QDate(2024, 3, 1), QDate(2024, 3, 4),
                                      QStringLiteral("S1")}));
    // T3 was added unvalidated; the flag is true because of the update above, so the row comes
    // from the re-read data.
    EXPECT_TRUE(row->validatedOrClosed);
    EXPECT_EQ(row->deliveryTerms, QStringLiteral("CIF"));
}

TEST_F(PurchaseRegister, ExportKeepsTheRowAndClosingClearsTheRegisterVariables) {
    addTransportDocuments();
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    f->registerRows()->setAbsolutePosition(2);
    f->control<QPushButton>(QStringLiteral("CmdListaExcel"))->click();
    // Exactly one file is handed over to be opened; TearDown deletes it from disk.
    EXPECT_EQ(opener().opened.size(), 1);
    EXPECT_EQ(currentNumber(f), QStringLiteral("T2"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    auto& s = core::shared();
    EXPECT_FALSE(s.Register_Sql.isEmpty());
    // The two filters are filled by hand, because checking that closing empties them means
    // something only if they held a condition before.
    s.Purchase_Document_Filter.textEquals(QStringLiteral("Document_Numar"), QStringLiteral("T2"));
    s.Period_Filter.yearEquals(QStringLiteral("Document_Intern_Data"), 2024);
    close(f);
    EXPECT_TRUE(s.Register_Sql.isEmpty());
    EXPECT_TRUE(s.Register_Order.isEmpty());
    EXPECT_TRUE(s.Period_Filter.isEmpty());
    EXPECT_TRUE(s.Purchase_Document_Filter.isEmpty());
}

// A query that cannot run (here a period filter on a column the view lacks) leaves an empty list with
// its columns, and no message; the period filter is added with its values bound.
TEST_F(PurchaseRegister, PeriodFilterNarrowsTheRowsAndAFailingQueryLeavesAnEmptyList) {
    addTransportDocuments();
    auto& s = core::shared();
    // Set before opening, as the register takes the period filter into the query it runs then. Of
    // the receptions in March, February and January, month 2 keeps only T2.
    s.Period_Filter.monthEquals(QStringLiteral("Document_Intern_Data"), 2);
    Frm_Lista_Intrari* f = openRegister();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(numbers(f), (QStringList{"T2"}));
    close(f);

    // Closing has emptied the period filter, so this condition stands alone and the failure can
    // only come from the unknown column.
    s.Period_Filter.textEquals(QStringLiteral("Nu_Exista"), QStringLiteral("x"));
    f = openRegister();
    ASSERT_NE(f, nullptr);
    // A failed query leaves no recordset at all, while the grid keeps its 19 designed columns over
    // zero rows.
    EXPECT_EQ(f->registerRows(), nullptr);
    EXPECT_EQ(list(f)->gridColumnCount(), 19);
    EXPECT_EQ(list(f)->model()->rowCount(), 0);
    // With no recordset, the search and the refresh must simply return; the current row is then
    // reported as absent instead of being read.
    ask(f, QStringLiteral("Doc Transport"), QStringLiteral("CMR"), "CmdCautare");
    f->Refresh_Register();
    EXPECT_FALSE(f->currentRegisterRow().has_value());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace qo::test
