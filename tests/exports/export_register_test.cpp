// The export invoice register over a company database, opened as the menu opens it: its columns, the
// search and the filter by column type, "Sortare Initiala", the re-read after the editor, and the invoice
// commands on its current row (open, close, delete, additional costs, packing list, reports).
#include "documents/frm_calculeazavaluta.h"
#include "export_editor_support.h"
#include "exports/frm_lista_fact_exp.h"
#include "login/menu_dispatch.h"
#include "platform/core/paths.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/grid/recordset_model.h"
#include "purchases/purchase_forms.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::test {
namespace {

using exports::Frm_Lista_Fact_EXP;
using platform::dialogs::Answer;
using platform::forms::registry;
using platform::forms::stubLog;

// The fixture adds a register to the invoices of ExportEditorTest, whose EXP1 and EXP2 share
// InvoiceDate. A test inserts its own headers, opens the register through the menu, and then works
// as a user would: select() moves the current row of the register's recordset, and click() or
// ask() presses a button that acts on that row or on the whole list. Headers have to be inserted
// before openFromMenu(), or be followed by a re-read, because the open list does not pick up new
// rows by itself.
class ExportRegisterTest : public ExportEditorTest {
protected:
    // The base SetUp runs first because the steps after it build on the database and the shared
    // state it prepares. The stubs stand in for windows these tests only need to see opened, so a
    // test can find them in the registry or in the log.
    void SetUp() override {
        ExportEditorTest::SetUp();
        documents::registerCostSpreadDialog();
        // The report chooser comes with the reports: a stub here, whose load the log shows.
        for (const char* name : {"Frm_Meniu_Principal", "Frm_Modele", "Frm_PackingList", "Frm_Export_Report"})
            platform::forms::registerStubForm(QLatin1String(name));
        registry().show(registry().load(QStringLiteral("Frm_Meniu_Principal")));
        // Clearing the log after the main menu is loaded leaves only what the test itself causes,
        // so a later search for a Load entry cannot match the setup.
        stubLog().clear();
    }

    // A header of its own, without lines.
    void addInvoice(const char* number, const QDate& date, const QDate& delivery, const char* terms = "DAP",
                    int closed = 0, const char* rate = "4.9771") {
        // The seven placeholders follow the column list, not the parameter list: the rate comes
        // before the terms although the function takes it last. The default rate 4.9771 differs
        // from 5 on purpose of the numeric filter test, where only the row given "5" may remain.
        company().execute(
            QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                           "Moneda, Curs_Schimb, Cond_Livrare, Inchisa) VALUES (?, ?, ?, 'EUR', ?, ?, ?)"),
            {QLatin1String(number), date, delivery, QLatin1String(rate), QLatin1String(terms), closed});
    }

    // Goes through the menu dispatcher rather than creating the form, so the menu entry is tested
    // too. The result is null when no register was opened, which is why callers assert on it
    // before using it.
    Frm_Lista_Fact_EXP* openFromMenu() {
        login::MenuDispatcher::run(QStringLiteral("FacturiExport"));
        QApplication::processEvents();
        return registry().find<Frm_Lista_Fact_EXP>(QLatin1String(Frm_Lista_Fact_EXP::Name));
    }

    // Lists the first column, the document number, in the order the register shows its rows. A
    // register without a recordset gives an empty list. The current row stays where it was, and
    // tests rely on this when they call numbers() and then current().
    static QStringList numbers(Frm_Lista_Fact_EXP* f) {
        QStringList out;
        const auto& rows = f->registerRows();
        for (qsizetype i = 0; rows && i < rows->recordCount(); ++i)
            out << rows->rowAt(i).value(0).toString();
        return out;
    }
    // Reads by field name through the form, so it gives the row the commands would act on.
    static QString current(Frm_Lista_Fact_EXP* f) {
        return f->currentValue(QStringLiteral("Document_Numar")).toString();
    }
    // The search has to reach rows above the current one as well: with EXP2 listed before EXP1, a
    // test selects EXP1 and then goes back to EXP2. A failed ASSERT_TRUE here leaves only this
    // helper, not the calling test, but the test is still marked as failed.
    static void select(Frm_Lista_Fact_EXP* f, const QString& number) {
        const auto& rows = f->registerRows();
        ASSERT_TRUE(rows->find(
            [number](const platform::db::Row& r) { return r.value(0).toString() == number; }, true));
    }
    // The same label names the current selection or, after a filter, gives the number of rows
    // left.
    static QString label2(Frm_Lista_Fact_EXP* f) {
        return f->control<QLabel>(QStringLiteral("Label2"))->text();
    }
    // Chooses the search column by its item's place, types the value and clicks the button.
    static void ask(Frm_Lista_Fact_EXP* f, int item, const QString& value, const char* button) {
        // The place is used instead of the caption because two items, 13 and 23, both read
        // "Moneda" and a look-up by text could not tell them apart.
        f->control<QComboBox>(QStringLiteral("Combo_Field"))->setCurrentIndex(item);
        f->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->setText(value);
        f->control<QPushButton>(QLatin1String(button))->click();
    }
    static void click(Frm_Lista_Fact_EXP* f, const char* button) {
        f->control<QPushButton>(QLatin1String(button))->click();
        // Lets work queued by the click finish before the test looks at windows, rows or messages.
        QApplication::processEvents();
    }
    // Closes the open editor as the user does, then comes back to the register.
    void closeEditorAndReturn(Frm_Lista_Fact_EXP* f) {
        registry().unload(QLatin1String(exports::Frm_Factura_Export::Name));
        // processEvents() does not deliver deferred deletes posted at an outer level, so they are
        // sent explicitly. Objects released with deleteLater() are then gone before the register
        // becomes active again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Called directly because the re-read after an edit hangs on activation, and a test run
        // cannot count on the window system to activate the form.
        f->onActivate();
    }
};

// The expected order shows two sort keys at work: A11 and A10 share 1 March, so the later
// delivery, 9 against 2 March, puts A11 first, while A09 of 1 January comes last, after EXP2 and
// EXP1 of February.
TEST_F(ExportRegisterTest, TheMenuOpensTheRegisterNewestFirstWithItsColumnsAndSearchItems) {
    addInvoice("A10", QDate(2024, 3, 1), QDate(2024, 3, 2));
    addInvoice("A11", QDate(2024, 3, 1), QDate(2024, 3, 9));
    addInvoice("A09", QDate(2024, 1, 1), QDate(2024, 1, 1));
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Lista FACTURILOR DE EXPORT"));
    EXPECT_EQ(numbers(f), QStringList({"A11", "A10", "EXP2", "EXP1", "A09"}));
    auto& s = core::shared();
    // The register keeps its query in the shared state while it is open; the end of the test
    // checks that unloading empties it again.
    EXPECT_EQ(s.Register_Sql, QStringLiteral("SELECT * FROM Lista_FactEXP"));
    EXPECT_EQ(s.Document_Mode, 1);

    auto* g = f->control<platform::grid::Grid>(QStringLiteral("ListaFactEXP"));
    ASSERT_EQ(g->gridColumnCount(), 24);
    EXPECT_EQ(g->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Incoterms"));
    EXPECT_EQ(g->model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("Inchisa"));
    // Every column of the view, in the view's order, is reached by its place.
    const auto& rows = f->registerRows();
    // The places 0 to 23 must match between view, grid and search box, since the columns are
    // addressed by index. A column added or moved in the view shifts them all; names are compared
    // without regard to case.
    ASSERT_EQ(rows->fieldCount(), 24);
    for (int col = 0; col < 24; ++col)
        EXPECT_EQ(g->gridColumn(col).dataField.toLower(), rows->field(col).name.toLower()) << col;
    auto* combo = f->control<QComboBox>(QStringLiteral("Combo_Field"));
    ASSERT_EQ(combo->count(), 24);
    EXPECT_EQ(combo->itemText(13), QStringLiteral("Moneda"));
    EXPECT_EQ(combo->itemText(23), QStringLiteral("Moneda"));
    // The first 22 characters are exactly "Selectia curenta : A11"; whatever the label shows after
    // the number is left unchecked.
    EXPECT_EQ(label2(f).left(22), QStringLiteral("Selectia curenta : A11"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    // Unloading is what writes the grid layout, so the file is looked for only afterwards.
    registry().unload(f);
    EXPECT_TRUE(s.Register_Sql.isEmpty());
    EXPECT_TRUE(QFile::exists(Frm_Lista_Fact_EXP::layoutFile()));
}

// The three added numbers are chosen to catch wrong matching: one has a quote, one a percent sign,
// and X112 has 12 only in its middle. Listed newest first they stand as X112, F%12, F-12'A, above
// the two base invoices.
TEST_F(ExportRegisterTest, SearchAndFilterTakeTheTypedTextLiterallyByColumnType) {
    addInvoice("F-12'A", QDate(2024, 4, 1), QDate(2024, 4, 1));
    addInvoice("F%12", QDate(2024, 4, 2), QDate(2024, 4, 2), "EXW", 0, "5");
    addInvoice("X112", QDate(2024, 4, 3), QDate(2024, 4, 3));
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    const struct {
        // Zero-based place in Combo_Field, the same as the column's place in the view.
        int item;
        const char* text;
        const char* button;
        bool keep;         // the list as the case before left it
        QStringList rows;  // the rows a filter leaves
        // An empty string marks a filter case, so the loop compares the rows; otherwise it
        // compares the current row.
        const char* found; // the row a search makes current
    } cases[] = {
        {0, "F", "CmdCautare", false, {}, "F%12"}, // begins with, in the list's order
        {0, "12", "CmdFilter", false, {"X112", "F%12", "F-12'A"}, ""},
        {0, "'", "CmdFilter", false, {"F-12'A"}, ""}, // a quote is a plain character
        {0, "%", "CmdFilter", false, {"F%12"}, ""},   // and so is "%"
        {14, "5", "CmdFilter", false, {"F%12"}, ""},  // a number compared as a number
        {14, "abc", "CmdFilter", true, {"F%12"}, ""}, // letters in a numeric column: filter unchanged
        {10, "exw", "CmdCautare", false, {}, "F%12"},
        {23, "RON", "CmdFilter", false, {"X112", "F%12", "F-12'A", "EXP2", "EXP1"}, ""}, // the second
                                                                                         // "Moneda"
        {13, "RON", "CmdFilter", false, {}, ""},                                         // the first one
    };
    // A search moves the current row and a filter narrows the list. Searching "F" passes X112 and
    // stops at F%12, the first number that begins with it, whereas filtering "12" also keeps X112
    // because a filter matches inside the text. A "%" taken as a wildcard would keep all five rows
    // instead of one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.item));
        // The initial sort also drops the filter, so each case starts from the full list. The
        // "abc" case skips it in order to show that the F%12 row left by the filter on 5 is still
        // the only one.
        if (!c.keep)
            click(f, "CmdSortDoc");
        ask(f, c.item, QLatin1String(c.text), c.button);
        if (*c.found) {
            EXPECT_EQ(current(f), QLatin1String(c.found));
        } else {
            EXPECT_EQ(numbers(f), c.rows);
            // The count must agree with the rows, down to "Inregistrari: 0" for the first "Moneda"
            // column, where no invoice has RON.
            EXPECT_EQ(label2(f), QStringLiteral("Inregistrari: ") + QString::number(c.rows.size()));
        }
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    // A date column compares days; a text that is no date leaves the filter as it was.
    click(f, "CmdSortDoc");
    // The date is typed in the short format of the current locale, so the test does not depend on
    // the machine's regional settings. Both base invoices carry this date and the three added ones
    // do not.
    ask(f, 1, QLocale().toString(InvoiceDate, QLocale::ShortFormat), "CmdFilter");
    EXPECT_EQ(numbers(f), QStringList({"EXP2", "EXP1"}));
    ask(f, 1, QStringLiteral("no date"), "CmdFilter");
    EXPECT_EQ(numbers(f), QStringList({"EXP2", "EXP1"}));
    EXPECT_EQ(label2(f), QStringLiteral("Inregistrari: 2"));
    EXPECT_TRUE(dialogs().records().isEmpty());

    // One blank is no expression.
    click(f, "CmdSortDoc");
    ask(f, 0, QStringLiteral(" "), "CmdFilter");
    EXPECT_EQ(dialogs().lines(),
              QStringList({"EROARE | Expresie de cautare  -  Obligatoriu de completat !"}));
    // All five invoices, two from the base and three added, are still listed: the refused
    // expression does not filter.
    EXPECT_EQ(numbers(f).size(), 5);
}

TEST_F(ExportRegisterTest, InitialSortAfterAFilterShowsEveryInvoiceNewestFirstAndDropsTheLayout) {
    addInvoice("B1", QDate(2024, 6, 1), QDate(2024, 6, 1));
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // The folder may not exist yet on a fresh run, and the layout could not be saved without it.
    // The file has to exist before the button is clicked, otherwise its absence at the end would
    // prove nothing.
    QDir().mkpath(QFileInfo(Frm_Lista_Fact_EXP::layoutFile()).path());
    ASSERT_TRUE(f->list()->saveLayout(Frm_Lista_Fact_EXP::layoutFile(), Frm_Lista_Fact_EXP::layoutName()));
    f->sortOnColumn(0);
    f->sortOnColumn(0);
    EXPECT_EQ(numbers(f), QStringList({"B1", "EXP1", "EXP2"})) << "a second click sorts ascending again";
    // The list is now both sorted by number and filtered, so the initial sort has two things to
    // undo: B1 alone must become all three, with EXP2 before EXP1 again.
    ask(f, 0, QStringLiteral("B"), "CmdFilter");
    ASSERT_EQ(numbers(f), QStringList({"B1"}));
    click(f, "CmdSortDoc");
    EXPECT_EQ(numbers(f), QStringList({"B1", "EXP2", "EXP1"}));
    EXPECT_FALSE(QFile::exists(Frm_Lista_Fact_EXP::layoutFile()));
    EXPECT_EQ(core::shared().Register_Order,
              QStringLiteral("DOCUMENT_DATA DESC, DATA_LIVRARII DESC, DOCUMENT_NUMAR DESC"));
}

TEST_F(ExportRegisterTest, AnEmptyCompanyRefusesModifyAndViewButStillAddsFromAModel) {
    // Lines are deleted before their headers, an order that works even when the database ties the
    // two by a foreign key.
    company().execute(QStringLiteral("DELETE FROM Factura_Export_Continut"));
    company().execute(QStringLiteral("DELETE FROM Factura_Export_Antet"));
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    for (const char* button :
         {"CmdModificare", "CmdVizualizare", "CmdPack", "CmdCalculeaza", "CmdSterge", "CmdInchide"}) {
        // Names the button in a failure message, since the same checks run for all six.
        SCOPED_TRACE(button);
        dialogs().clear();
        click(f, button);
        EXPECT_EQ(dialogs().lines(), QStringList({"MESAJ | Selectati un document"}));
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
    }
    EXPECT_EQ(registry().find(QLatin1String(exports::Frm_Factura_Export::Name)), nullptr);
    dialogs().clear();
    // Adding needs no current row. It opens the choice of models in mode 2, with a key filter
    // built from an empty number and a null date.
    click(f, "CmdAdauga");
    EXPECT_NE(registry().find(QStringLiteral("Frm_Modele")), nullptr);
    EXPECT_EQ(core::shared().Document_Mode, 2);
    EXPECT_TRUE(core::shared().Export_Document_Filter == exports::Export_Key_Filter(QString(), QDate()));
    click(f, "CmdRapoarte"); // opens the chooser anyway
    EXPECT_NE(stubLog().indexOf(QStringLiteral("Frm_Export_Report:Load")), -1);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// Returning from a change re-reads the list and finds the invoice by its key. At first the rows
// are EXP2, EXP1, C1 with EXP1 at place 1; once D9 is added they are D9, EXP2, EXP1, C1, and place
// 1 holds EXP2. Restoring by position would therefore select the wrong invoice.
TEST_F(ExportRegisterTest, BackFromModifyingTheSameInvoiceIsCurrentAfterTheReReadNotAfterViewing) {
    addInvoice("C1", QDate(2024, 1, 1), QDate(2024, 1, 1));
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    select(f, QStringLiteral("EXP1"));
    click(f, "CmdModificare");
    auto* editor = registry().find(QLatin1String(exports::Frm_Factura_Export::Name));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Modificare Factura : EXP1 / ") +
                                         QLocale().toString(InvoiceDate, QLocale::ShortFormat));
    // Meanwhile another workstation adds an invoice listed before it: its old place now holds another.
    addInvoice("D9", QDate(2025, 1, 1), QDate(2025, 1, 1));
    closeEditorAndReturn(f);
    EXPECT_EQ(numbers(f).first(), QStringLiteral("D9"));
    EXPECT_EQ(current(f), QStringLiteral("EXP1"));

    select(f, QStringLiteral("C1"));
    click(f, "CmdVizualizare");
    editor = registry().find(QLatin1String(exports::Frm_Factura_Export::Name));
    ASSERT_NE(editor, nullptr);
    // isVisibleTo() asks whether the button would show along with its window, so the answer does
    // not depend on the window being on screen.
    EXPECT_FALSE(editor->findControl(QStringLiteral("CmdUpdate"))->isVisibleTo(editor));
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Vizualizare Factura : C1 / ")));
    // D8 has the newest date and would head the list after a re-read, so its absence shows that
    // viewing leaves the rows as they were.
    addInvoice("D8", QDate(2025, 1, 2), QDate(2025, 1, 2));
    closeEditorAndReturn(f);
    EXPECT_FALSE(numbers(f).contains(QStringLiteral("D8"))) << "not re-read after a view";
    EXPECT_EQ(current(f), QStringLiteral("C1"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExportRegisterTest, AClosedInvoiceIsRefusedChangesButCanBeViewedAndReported) {
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    select(f, QStringLiteral("EXP1"));
    click(f, "CmdInchide");
    EXPECT_TRUE(dialogs().records().isEmpty()) << "asks nothing, shows nothing";
    EXPECT_FALSE(f->currentRegisterRow()->validatedOrClosed) << "the list is not re-read at once";
    // The closing went to the database while the row in memory kept its old state; only this
    // re-read brings the flag in. The current invoice has to survive it.
    f->refreshRows();
    ASSERT_EQ(current(f), QStringLiteral("EXP1"));
    EXPECT_TRUE(f->currentRegisterRow()->validatedOrClosed);
    select(f, QStringLiteral("EXP2"));
    EXPECT_FALSE(f->currentRegisterRow()->validatedOrClosed) << "only that invoice is closed";
    select(f, QStringLiteral("EXP1"));
    const QString closed = QStringLiteral("MESAJ | Acest document : EXP1 / ") +
                           QLocale().toString(InvoiceDate, QLocale::ShortFormat) +
                           QStringLiteral("\r\nEste INCHIS, nu se poate modifica");
    // Closing an invoice that is already closed is refused like the other changes. The icon is
    // Exclamation here, unlike the Critical one shown when nothing is selected.
    for (const char* button : {"CmdSterge", "CmdCalculeaza", "CmdPack", "CmdModificare", "CmdInchide"}) {
        SCOPED_TRACE(button);
        dialogs().clear();
        click(f, button);
        EXPECT_EQ(dialogs().lines(), QStringList({closed}));
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Exclamation);
    }
    // The message alone is not enough: a refused command must not have opened its window either.
    EXPECT_EQ(registry().find(QStringLiteral("Frm_PackingList")), nullptr);
    EXPECT_EQ(registry().find(QLatin1String(documents::Frm_CalculeazaValuta::Name)), nullptr);
    dialogs().clear();
    click(f, "CmdVizualizare");
    EXPECT_NE(registry().find(QLatin1String(exports::Frm_Factura_Export::Name)), nullptr);
    click(f, "CmdRapoarte");
    EXPECT_NE(stubLog().indexOf(QStringLiteral("Frm_Export_Report:Load")), -1);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

// Both refusals must leave the two invoices in place before Yes is tried on the same row, so the
// test also shows that a refused delete does not move the selection.
TEST_F(ExportRegisterTest, DeleteAsksWithNoAsDefaultAndOnlyYesDeletes) {
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    select(f, QStringLiteral("EXP2"));
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs().clear();
        // The answer is queued before the click because the question is asked and answered inside
        // it.
        dialogs().reply(answer);
        click(f, "CmdSterge");
        ASSERT_EQ(dialogs().records().size(), 1);
        const auto& question = dialogs().records().first();
        EXPECT_EQ(question.text, QStringLiteral("STERGETI ACEST DOCUMENT?\r\nEXP2 - ") +
                                     QLocale().toString(InvoiceDate, QLocale::ShortFormat));
        EXPECT_EQ(question.defaultButton, 2) << "Enter answers No";
        EXPECT_EQ(numbers(f).size(), 2);
    }
    dialogs().clear();
    dialogs().reply(Answer::Yes);
    click(f, "CmdSterge");
    EXPECT_EQ(numbers(f), QStringList({"EXP1"}));
    // The invoice's lines have to go along with its header, or they would be left without an
    // owner.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut WHERE Document_Numar = 'EXP2'")),
        QStringLiteral("0"));
}

// The warning depends on the delivery terms of the current row: EXW asks for positive amounts, DAP
// for negative ones.
TEST_F(ExportRegisterTest, CalculFobWarnsBySignOfTheTermsAndFollowsTheRegister) {
    addInvoice("E1", QDate(2024, 7, 1), QDate(2024, 7, 1), "EXW");
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    for (const auto& [number, warning] : {std::pair{"E1", "EXW\nSumele trebuie sa fie pozitive"},
                                          std::pair{"EXP1", "DAP\nSumele trebuie sa fie NEGATIVE"}}) {
        SCOPED_TRACE(number);
        select(f, QLatin1String(number));
        click(f, "CmdCalculeaza");
        auto* dialog = registry().find(QLatin1String(documents::Frm_CalculeazaValuta::Name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->control<QLabel>(QStringLiteral("Lbl_Atentionare"))->text(), QLatin1String(warning));
        EXPECT_EQ(dialog->control<QLabel>(QStringLiteral("Label2"))->text(),
                  QStringLiteral("Numar Document : ") + QLatin1String(number));
        // The dialog has a button for exports and one for imports; opened from this register it
        // must offer only the export one.
        EXPECT_TRUE(dialog->findControl(QStringLiteral("CmdCalculeazaEXP"))->isVisibleTo(dialog));
        EXPECT_FALSE(dialog->findControl(QStringLiteral("CmdCalculeazaIMP"))->isVisibleTo(dialog));
        // Closing the dialog makes the next turn open it anew for the other invoice, so its labels
        // cannot be left over from the previous one.
        registry().unload(dialog);
    }
    EXPECT_NE(registry().find(QLatin1String(Frm_Lista_Fact_EXP::Name)), nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    // The invoice closed while its dialog is open: the dialog refuses it as the register does.
    select(f, QStringLiteral("E1"));
    click(f, "CmdCalculeaza");
    auto* dialog = registry().find(QLatin1String(documents::Frm_CalculeazaValuta::Name));
    ASSERT_NE(dialog, nullptr);
    // The register stays usable while the dialog is open, and its current row is still E1, so this
    // closes the very invoice the dialog works on.
    click(f, "CmdInchide");
    f->refreshRows();
    // Amount, currency and rate are all filled in, so the refusal of the closed invoice is the one
    // message expected, not a complaint about a blank box.
    dialog->setControlValue(QStringLiteral("TxtValoareAdaugat"), QStringLiteral("10"));
    dialog->control<platform::grid::MultiColumnCombo>(QStringLiteral("TxtMonedaAdaugat"))
        ->setText(QStringLiteral("EUR"));
    dialog->setControlValue(QStringLiteral("TxtCursAdaugat"), QStringLiteral("5"));
    dialog->control<QPushButton>(QStringLiteral("CmdCalculeazaEXP"))->click();
    EXPECT_EQ(dialogs().lines(), QStringList({QStringLiteral("MESAJ | Acest document : E1 / ") +
                                              QLocale().toString(QDate(2024, 7, 1), QLocale::ShortFormat) +
                                              QStringLiteral("\r\nEste INCHIS, nu se poate modifica")}));
}

TEST_F(ExportRegisterTest, PackingListClosesTheEditorFirstAndHandsOverTheInvoice) {
    Frm_Lista_Fact_EXP* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    select(f, QStringLiteral("EXP1"));
    click(f, "CmdPack");
    auto* packing = registry().find(QStringLiteral("Frm_PackingList"));
    ASSERT_NE(packing, nullptr);
    const QString date = QLocale().toString(InvoiceDate, QLocale::ShortFormat);
    EXPECT_EQ(packing->windowTitle(), QStringLiteral("PackingList : EXP1 / ") + date);
    // The packing list gets its invoice through this shared filter, so it must name the number and
    // the date of the selected row.
    EXPECT_TRUE(core::shared().Export_Document_Filter ==
                exports::Export_Key_Filter(QStringLiteral("EXP1"), InvoiceDate));

    // An editor open on an invoice, then an empty list: the editor stores its invoice and closes, and the
    // only message is the missing selection.
    click(f, "CmdModificare");
    ASSERT_NE(registry().find(QLatin1String(exports::Frm_Factura_Export::Name)), nullptr);
    // No number matches, so the list is empty and has no current row for the command to act on.
    ask(f, 0, QStringLiteral("nothing like it"), "CmdFilter");
    dialogs().clear();
    // Counted just before the click, so that the difference of one belongs to the editor closed by
    // CmdPack and not to earlier work.
    const auto before = completions().size();
    click(f, "CmdPack");
    // The editor closes even though the command is then refused, which shows that closing comes
    // before the check for a selected row.
    EXPECT_EQ(registry().find(QLatin1String(exports::Frm_Factura_Export::Name)), nullptr);
    EXPECT_EQ(completions().size(), before + 1) << "the editor completed its invoice";
    // The packing list opened at the start of the test must be gone by now too, and the refused
    // command must not open another.
    EXPECT_EQ(registry().find(QStringLiteral("Frm_PackingList")), nullptr);
    EXPECT_EQ(dialogs().lines(), QStringList({"MESAJ | Selectati un document"}));
}

} // namespace
} // namespace qo::test
