// The purchase document editor over a stored document and over a new one: saving, re-keying, the view
// mode's refusals, footers, printing, activation and closing.
#include "editor_support.h"

#include "platform/db/header_lines.h"
#include "platform/db/procedures.h"
#include "platform/grid/grid.h"
#include "platform/system/fakes.h"
#include "platform/system/program_locale.h"
#include "platform/xlsx_support.h"
#include "purchases/lines_grid_format.h"
#include "purchases/purchase_document.h"
#include "support/scoped_locale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace qo;
using platform::dialogs::Answer;
using platform::forms::registry;
using purchases::Frm_INTRARI;
namespace col = purchases::line_column;

namespace {

// Tests work on the editor by control name and check three places: the boxes, the row behind them
// and the database read with SQL. openEditor takes the mode: 0 views the stored document, 1 edits
// it, 2 starts a new one. The stored document is F1 of 05.02.2024 from supplier S1, with two
// lines, and it is the single header at the start, so a header count of 1 means that nothing was
// added.
class PurchaseEditor : public test::EditorTest {
protected:
    static void set(Frm_INTRARI* editor, const char* control, const QString& value) {
        editor->setControlValue(QLatin1String(control), value);
    }
    // Types a whole header of document "F2" from supplier S1 dated `date`; the controls in `blank` stay
    // empty.
    static void fillHeader(Frm_INTRARI* editor, const char* date, const QStringList& blank = {}) {
        // A control listed in blank is set to an empty text, not skipped, so a value it already
        // held is cleared as well.
        for (const auto& [control, text] : {std::pair{"TXT_DocumentNumar", "F2"},
                                            {"TXT_DocumentData", date},
                                            {"TXT_ReceptieData", "02.03.2024"},
                                            {"Combo_TipDocument", "FACT"},
                                            {"Combo_TipOperatiune", "UE"},
                                            {"Combo_TipTranzactie", "1.1"},
                                            {"Combo_Moneda", "EUR"},
                                            {"Combo_Furnizor", "S1"},
                                            {"Combo_CondLivrare", "DAP"},
                                            {"Combo_ModTransport", "3"},
                                            {"Combo_TaraFurnizor", "DE"},
                                            {"Combo_TaraExp", "DE"}})
            set(editor, control, blank.contains(QLatin1String(control)) ? QString() : QLatin1String(text));
    }
    static QString value(Frm_INTRARI* editor, const char* control) {
        return editor->controlValue(QLatin1String(control)).toString();
    }
};

// The first blank control in the mandatory order names the message; nothing is stored.
TEST_F(PurchaseEditor, MandatoryTestNamesTheFirstBlankControlAndStoresNothing) {
    // The first two cases leave two controls blank to pin the order of the test: Moneda is named
    // before Furnizor, and ReceptieData before DocumentNumar. The label is the control name
    // without its prefix.
    const struct {
        QStringList blank;
        const char* label;
    } cases[] = {
        {{"Combo_Furnizor", "Combo_Moneda"}, "Moneda"},
        {{"TXT_DocumentNumar", "TXT_ReceptieData"}, "ReceptieData"},
        {{"Combo_TaraExp"}, "TaraExp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Frm_INTRARI* editor = openEditor(2);
        ASSERT_NE(editor, nullptr);
        fillHeader(editor, "01.03.2024", c.blank);
        dialogs().clear();
        EXPECT_FALSE(editor->saveDocument());
        EXPECT_EQ(dialogs().lines(),
                  QStringList{QStringLiteral("EROARE | %1  -  Obligatoriu de completat !").arg(c.label)});
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), QStringLiteral("1"));
        // The refused editor still holds typed values, so it is discarded here and the next case
        // opens a new one.
        registry().discardAll();
    }
}

// A workstation whose locale names none (LANG=C) works with the Romanian conventions; under any locale a
// new document typed with dotted dates is stored, shows its dates and closes without a word.
TEST_F(PurchaseEditor, DottedDatesAreStoredUnderAnUnsetLocaleAndUnderAnother) {
    // The environment locale goes through programLocale first. The C locale then shows the date in
    // the dotted form, while en_US keeps its own short form.
    const struct {
        QLocale environment;
        const char* documentShown;
    } cases[] = {
        {QLocale::c(), "15.02.2024"},
        {QLocale(QStringLiteral("en_US")), "2/15/2024"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.name().toStdString());
        const QLocale program = platform::system::programLocale(c.environment);
        // The default locale and the two separators of the system fake must agree, and they are
        // set before the editor opens, so that it works with one set of conventions from the
        // start.
        test::ScopedDefaultLocale locale(program);
        system().decimal = program.decimalPoint();
        system().dateSep = platform::system::dateSeparatorOf(program.dateFormat(QLocale::ShortFormat));
        // Both rounds store into the same database, so the documents are numbered D1 and D2 to
        // keep their keys apart.
        const QString key = QStringLiteral("D%1").arg(++number);
        Frm_INTRARI* editor = openEditor(2);
        ASSERT_NE(editor, nullptr);
        // The dates are typed with dots in both rounds, even under en_US. "5.3.2024" has no
        // leading zeros and must be read day first, which gives 2024-03-05.
        for (const auto& [control, text] : {std::pair{"TXT_DocumentNumar", key},
                                            {"TXT_DocumentData", QStringLiteral("15.02.2024")},
                                            {"TXT_ReceptieData", QStringLiteral("16.02.2024")},
                                            {"TXT_DVData", QStringLiteral("5.3.2024")},
                                            {"Combo_TipDocument", QStringLiteral("FACT")},
                                            {"Combo_TipOperatiune", QStringLiteral("UE")},
                                            {"Combo_TipTranzactie", QStringLiteral("1.1")},
                                            {"Combo_Moneda", QStringLiteral("EUR")},
                                            {"Combo_Furnizor", QStringLiteral("S1")},
                                            {"Combo_CondLivrare", QStringLiteral("DAP")},
                                            {"Combo_ModTransport", QStringLiteral("3")},
                                            {"Combo_TaraFurnizor", QStringLiteral("DE")},
                                            {"Combo_TaraExp", QStringLiteral("DE")}})
            set(editor, control, text);
        dialogs().clear();
        EXPECT_TRUE(editor->saveDocument()) << dialogs().lines().join(u'\n').toStdString();
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Document_Data FROM Intrari_Antet WHERE Document_Numar = ?"), {key}),
            QStringLiteral("2024-02-15"));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Document_Intern_Data FROM Intrari_Antet WHERE Document_Numar = ?"),
                   {key}),
            QStringLiteral("2024-02-16"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT DV_Data FROM Intrari_Antet WHERE Document_Numar = ?"), {key}),
                  QStringLiteral("2024-03-05"));
        // After the save the box shows the date in the form of the locale: 15.02.2024 typed under
        // en_US turns into 2/15/2024.
        EXPECT_EQ(value(editor, "TXT_DocumentData"), QLatin1String(c.documentShown));
        // Closing right after a successful save must find nothing left to store, or a message
        // would appear here.
        registry().unload(editor);
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
        registry().discardAll();
    }
}

TEST_F(PurchaseEditor, ViewModeRefusesSaveRefreshAndRedistributionWithOneMessage) {
    Frm_INTRARI* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(),
              QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE - DOAR VIZUALIZARE"));
    set(editor, "TXT_Transportator", QStringLiteral("typed"));
    dialogs().clear();
    // Of the three refused actions only the save returns a result; the other two can be judged by
    // their message alone, hence the count of three equal lines below.
    EXPECT_FALSE(editor->saveDocument());
    editor->rekeyDocument();
    editor->redistributeNet();
    EXPECT_EQ(dialogs().lines(), QStringList(3, QStringLiteral("MESAJ | Doar Vizualizare")));
    // The refusal has to come before the dialog is loaded: once open, it would hold the test in
    // its modal loop.
    EXPECT_EQ(registry().find(QStringLiteral("Frm_Redistribuire")), nullptr);
    // Closing a viewed document stores nothing and asks the server for nothing.
    platform::db::ProcedureSpy spy(platform::db::ProcedureRegistry::program());
    registry().unload(editor);
    EXPECT_TRUE(spy.calls().isEmpty());
    // COALESCE turns a database null into the word 'null', so the check tells an untouched field
    // from an empty text and from the "typed" put in the box.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Transportator, 'null') FROM Intrari_Antet")),
              QStringLiteral("null"));
}

TEST_F(PurchaseEditor, ValueFooterAddsTheSuppliersSumsAndKeepsItsTextForOneThatIsNoNumber) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    auto* grid = editor->linesGrid();
    // With no sums typed the footer is the plain total of the two stored lines, the base for the
    // figures below.
    EXPECT_EQ(grid->footerText(col::Valoare_Valuta), QStringLiteral("120"));
    EXPECT_EQ(grid->footerText(col::Cantitate), QStringLiteral("4"));
    EXPECT_EQ(grid->footerText(col::Net), QStringLiteral("6"));
    EXPECT_EQ(grid->footerText(col::Valoare_TVA), QStringLiteral("0"));
    set(editor, "TXT_Suma_1", QStringLiteral("3"));
    set(editor, "TXT_Suma_2", QString());
    set(editor, "TXT_Suma_3", QStringLiteral("7"));
    // Only the value column is named, so only its footer is asked for: 120 + 3 + 7 = 130, with the
    // blank second sum counting as nothing.
    editor->Set_Footers({col::Valoare_Valuta});
    EXPECT_EQ(grid->footerText(col::Valoare_Valuta), QStringLiteral("130"));
    set(editor, "TXT_Suma_2", QStringLiteral("x"));
    // Called without a list, the method goes over the other footers too. The "x" makes the value
    // footer uncomputable, so it keeps 130 and does not fall back to 120, and the quantity footer
    // is still right.
    editor->Set_Footers();
    EXPECT_EQ(grid->footerText(col::Valoare_Valuta), QStringLiteral("130"));
    EXPECT_EQ(grid->footerText(col::Cantitate), QStringLiteral("4"));
}

TEST_F(PurchaseEditor, PrintOfABlankNewDocumentHasPlaceholdersInItsHeader) {
    Frm_INTRARI* editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    editor->printLines();
    ASSERT_EQ(dialogs().previews().size(), 1);
    const auto& settings = dialogs().previews().front().settings;
    // "xxx" takes the place of the missing number and "XXX" that of the missing date; nothing
    // follows the double slash.
    EXPECT_EQ(settings.pageHeader, QStringLiteral("Document: xxx din: XXX  //  "));
    EXPECT_TRUE(
        settings.previewTitle.endsWith(QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE")))
        << settings.previewTitle.toStdString();
}

// Renumbered and re-keyed: the header is stored under its new key, its lines follow it, and the
// document is read again under the key the boxes show.
TEST_F(PurchaseEditor, RefreshReKeysTheDocumentAndItsLinesFollow) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_DocumentNumar", QStringLiteral("F1-A"));
    dialogs().clear();
    // The answer is queued before the call because the question is asked inside it.
    dialogs().reply(Answer::Yes);
    editor->rekeyDocument();
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("MESAJ | Doar daca ati modificat: Numar, Data, Cod "
                                         "furnizor\r\nContinuati ?")});
    const auto& filter = core::shared().Purchase_Document_Filter;
    // The display text shows the values written into the condition, with the dates in
    // year-month-day form, whereas the statement itself carries them as the four bound parameters
    // counted below.
    EXPECT_EQ(filter.displayText(),
              QStringLiteral(
                  " WHERE [Document_Numar]='F1-A' AND [Document_Data]= CONVERT(DATETIME,'2024-02-05',120) "
                  "AND [Document_Intern_Data]= CONVERT(DATETIME,'2024-02-07',120) AND "
                  "[Cod_Furnizor]='S1'"));
    EXPECT_EQ(filter.params().size(), 4);
    ASSERT_NE(editor->document(), nullptr);
    // The lines come from the document as read again, so finding two of them under F1-A shows that
    // the new key reached both tables.
    const auto& lines = editor->document()->child();
    ASSERT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(lines->rowAt(0).value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("F1-A"));
    EXPECT_EQ(editor->linesGrid()->footerText(col::Valoare_Valuta), QStringLiteral("120"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = 'F1-A'")),
              QStringLiteral("2"));

    // Answered No: nothing is read again, the header is still saved.
    set(editor, "TXT_Transportator", QStringLiteral("Trans"));
    dialogs().reply(Answer::No);
    editor->rekeyDocument();
    // The filter is compared with the one left by the first answer. Declining skips the reading,
    // not the save, which the carrier read from the database confirms.
    EXPECT_EQ(core::shared().Purchase_Document_Filter, filter);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Transportator FROM Intrari_Antet")), QStringLiteral("Trans"));
}

// What the store refuses is reported with its number and the typed values stay.
TEST_F(PurchaseEditor, SaveReportsValuesThatDoNotConvertAndChangesMadeMeanwhile) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_DVData", QStringLiteral("32.13.2024"));
    dialogs().clear();
    EXPECT_FALSE(editor->saveDocument());
    // No calendar has a day 32 or a month 13, so the text cannot be converted. One message is
    // expected, and the bad text stays in its box to be corrected.
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().front().startsWith(QStringLiteral("Eroare : -2147217887\r\n")))
        << dialogs().texts().front().toStdString();
    // A refusal by the store is shown without an icon, unlike the mandatory test, whose message
    // has the critical one.
    EXPECT_EQ(dialogs().records().front().icon, platform::dialogs::Icon::None);
    EXPECT_EQ(value(editor, "TXT_DVData"), QStringLiteral("32.13.2024"));

    set(editor, "TXT_DVData", QString());
    set(editor, "TXT_Transportator", QStringLiteral("Aici"));
    // A second connection changes the row after the editor has read it. The bad date was cleared
    // just before, so the changed row is the one reason left for the save to fail, and it has a
    // number of its own.
    platform::db::Connection other = open(QLatin1String(Company));
    other.execute(QStringLiteral("UPDATE Intrari_Antet SET Transportator = 'Altundeva'"));
    dialogs().clear();
    EXPECT_FALSE(editor->saveDocument());
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().front().startsWith(QStringLiteral("Eroare : -2147217864\r\n")))
        << dialogs().texts().front().toStdString();
    // The user's text wins over the other connection's value in the box, so nothing typed is lost
    // when the save fails.
    EXPECT_EQ(value(editor, "TXT_Transportator"), QStringLiteral("Aici"));
}

TEST_F(PurchaseEditor, ActivationHidesTheIntrastatColumnsOfADomesticOperation) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    auto* grid = editor->linesGrid();
    // "RO" and "ROM" count as domestic and "ro-x" does not, so the test goes by the leading
    // capitals and not by the whole code. The order also makes one editor hide the columns, show
    // them again and hide them once more.
    const struct {
        const char* kind;
        bool domestic;
    } cases[] = {{"RO", true}, {"ro-x", false}, {"UE", false}, {"ROM", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        set(editor, "Combo_TipOperatiune", QLatin1String(c.kind));
        dialogs().clear();
        editor->onActivate();
        EXPECT_EQ(editor->domesticOperation(), c.domestic);
        // The loop relies on these column numbers being consecutive, so a column added between the
        // two ends joins the group. Hidden goes together with locked, so the visible and locked
        // states are opposite.
        for (int column = col::Tara_Origine; column <= col::Cantitate_Supl; ++column) {
            EXPECT_EQ(grid->gridColumn(column).visible, !c.domestic) << column;
            EXPECT_EQ(grid->gridColumn(column).locked, c.domestic) << column;
        }
        // These two columns stay hidden for both kinds of operation, so showing the group again
        // must not bring them back.
        for (int column : {int(col::Net_Unitar), int(col::PretUnitar_Valuta)})
            EXPECT_FALSE(grid->gridColumn(column).visible) << column;
        // The reminder about VAT belongs to domestic operations; for the others activation has to
        // be silent.
        EXPECT_EQ(dialogs().texts(),
                  c.domestic ? QStringList{QStringLiteral("Verificati daca exista TVA facturat de furnizor")}
                             : QStringList());
    }
}

// The net-mass dialog opens modal over the editor with its purchase button; the document is read again
// after it closes.
TEST_F(PurchaseEditor, RedistributionDialogOpensWithThePurchaseButtonAndTheNetFooterFollows) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    // Both flags start at the opposite of what is expected, so the test fails if the timer never
    // reaches the dialog.
    bool inShown = false;
    bool outShown = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = registry().find(QStringLiteral("Frm_Redistribuire"));
        ASSERT_NE(dialog, nullptr);
        inShown = dialog->findControl(QStringLiteral("CMD_Redistribuie_IN"))->isVisible();
        outShown = dialog->findControl(QStringLiteral("CMD_Redistribuie_OUT"))->isVisible();
        // The update stands in for a redistribution made while the dialog is open. With 5 on both
        // lines the footer must go from 6 to 10, which it can do only if the editor reads the
        // lines again afterwards.
        company().execute(QStringLiteral("UPDATE Intrari_Continut SET Net = 5"));
        registry().unload(dialog);
    });
    // This call returns once the timer has unloaded the dialog, so the flags are filled by the
    // time they are checked.
    editor->redistributeNet();
    EXPECT_TRUE(inShown);
    EXPECT_FALSE(outShown);
    EXPECT_EQ(editor->linesGrid()->footerText(col::Net), QStringLiteral("10"));
    EXPECT_EQ(editor->linesGrid()->recordset()->recordCount(), 2);
}

// A line still being typed when the document is read again after the net-mass dialog, or when the window
// closes, is stored as when the user leaves it, or its refusal is told; it is never dropped without a word.
TEST_F(PurchaseEditor, RedistributionAndClosingStoreTheLineBeingTypedOrTellWhyNot) {
    // Reads the first line from the database and not from the grid, so that a typed quantity and a
    // stored one can be told apart.
    const auto quantity = [&] {
        return scalar(QStringLiteral("SELECT Cantitate FROM Intrari_Continut WHERE Document_Pozitia = 1"))
            .toDouble();
    };
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    auto* grid = editor->linesGrid();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Cantitate));
    // Zero is a quantity the line rules refuse. Setting the cell leaves the row pending, and the
    // attempt to store it comes with the next action.
    ASSERT_TRUE(grid->setCellValue(col::Cantitate, 0));
    dialogs().clear();
    QTimer::singleShot(0, [] {
        if (auto* dialog = registry().find(QStringLiteral("Frm_Redistribuire")))
            registry().unload(dialog);
    });
    editor->redistributeNet();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Cantitatea trebuie sa fie diferita de zero ")});
    // The refused row survives the dialog with its zero still in the cell, so the user can correct
    // it, while the database keeps the old 2.
    EXPECT_TRUE(grid->recordset()->rowHasPendingChanges());
    EXPECT_EQ(grid->cellValue(col::Cantitate).toInt(), 0);
    EXPECT_EQ(quantity(), 2.0);

    dialogs().clear();
    // The line is still pending, so closing tries to store it once more and the same refusal is
    // told a second time.
    registry().unload(editor);
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Cantitatea trebuie sa fie diferita de zero ")});
    EXPECT_EQ(quantity(), 2.0);

    editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->linesGrid()->setCurrentCell(0, col::Cantitate));
    // Five is acceptable, so the same path now ends with the line stored at closing and no
    // message.
    ASSERT_TRUE(editor->linesGrid()->setCellValue(col::Cantitate, 5));
    dialogs().clear();
    registry().unload(editor);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(quantity(), 5.0);
}

TEST_F(PurchaseEditor, ClosingAModifiedDocumentStoresItAndHasTheServerCompleteIt) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    set(editor, "Check_TVA_Furnizor", QStringLiteral("1"));
    // The spy starts after the edit, so what it records belongs to the closing.
    platform::db::ProcedureSpy spy(platform::db::ProcedureRegistry::program());
    registry().unload(editor);
    const auto calls = spy.callsOf(QStringLiteral("Intrari_Calcul_Valori"));
    ASSERT_EQ(calls.size(), 1);
    // Without the skipped first input, the call gets the four key texts in dotted form and a final
    // 1.
    EXPECT_EQ(calls.front().inputs.mid(1),
              (QVariantList{QStringLiteral("F1"), QStringLiteral("05.02.2024"), QStringLiteral("07.02.2024"),
                            QStringLiteral("S1"), 1}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Factura_TVA FROM Intrari_Antet")), QStringLiteral("true"));
    // The spy passes the call on, so the line's value in lei is there to read after the closing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Valoare_Lei FROM Intrari_Continut WHERE Document_Pozitia = 1"))
                  .toDouble(),
              348.26);
    // Closing also clears the shared filter, so the key of this document does not linger, and
    // writes the layout file that the next opening reads.
    EXPECT_TRUE(core::shared().Purchase_Document_Filter.isEmpty());
    EXPECT_TRUE(QFile::exists(purchases::Lines_Layout_File()));
}

TEST_F(PurchaseEditor, ClosingAnAddDropsAnUntouchedHeaderAndReportsOneTheDatabaseRefuses) {
    platform::db::ProcedureSpy spy(platform::db::ProcedureRegistry::program());
    Frm_INTRARI* editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    dialogs().clear();
    // The new row already holds opening values such as a Proc_TVA of 19, but these do not count as
    // typed, so the header is dropped in silence.
    registry().unload(editor);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), QStringLiteral("1"));

    // Touched but without its key: the database refuses it, the user reads why, the server is not asked.
    editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_Transportator", QStringLiteral("Trans"));
    dialogs().clear();
    registry().unload(editor);
    // One typed field is enough to make closing try to store the header. With the key missing that
    // fails, and the procedure is not called for a document that does not exist.
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().front().startsWith(QStringLiteral("Eroare : ")));
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), QStringLiteral("1"));
}

// A save refused by a field error, then Esc twice in the lines grid: the new document is dropped and
// starts again at the values an add opens with, which the boxes show and the row holds; typed again, it
// saves. Typed but never stored, it is not dropped without a word at close.
TEST_F(PurchaseEditor, EscThenEscOnANewHeaderStartsItAgainAndItThenSaves) {
    {
        // The remembered values must be on disk before the editor opens. The enclosing block ends
        // first, and the QFile destructor flushes and closes the file there.
        const QString path = purchases::Remembered_Values_File();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("TXT_Observatii=din fisier\r\n");
    }
    // The keys go to the lines grid, although it is the new header that they drop.
    const auto escapeTwice = [](Frm_INTRARI* editor) {
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(editor->linesGrid(), Qt::Key_Escape);
    };
    Frm_INTRARI* editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    // The impossible date makes the save fail. The 9 and "scris" typed next differ from the
    // opening values 19 and "din fisier", so a reset that missed them would show.
    fillHeader(editor, "32.13.2024");
    set(editor, "TXT_ProcTVA", QStringLiteral("9"));
    set(editor, "TXT_Observatii", QStringLiteral("scris"));
    dialogs().clear();
    EXPECT_FALSE(editor->saveDocument());
    EXPECT_EQ(dialogs().texts().size(), 1);

    escapeTwice(editor);
    const auto& header = editor->document()->parent();
    // The dropped header must leave a fresh row in add mode and not an empty recordset, or the
    // boxes would have nothing to write to.
    ASSERT_FALSE(header->eof());
    EXPECT_EQ(header->editMode(), platform::db::EditMode::Add);
    EXPECT_EQ(value(editor, "TXT_DocumentNumar"), QString());
    EXPECT_EQ(value(editor, "TXT_ProcTVA"), QStringLiteral("19"));
    // The box and the row are checked in pairs from here on: a default that is merely displayed
    // would be missing from the stored document.
    EXPECT_EQ(header->value(QStringLiteral("Proc_TVA")).toInt(), 19);
    EXPECT_EQ(value(editor, "Check_Proprietate"), QStringLiteral("1"));
    EXPECT_EQ(header->value(QStringLiteral("Proprietate")).toInt(), 1);
    EXPECT_EQ(value(editor, "TXT_Observatii"), QStringLiteral("din fisier"));
    EXPECT_EQ(header->value(QStringLiteral("Observatii")).toString(), QStringLiteral("din fisier"));

    // Proprietate is not among the controls filled here, so the true read back after the save
    // comes from the restored opening value.
    fillHeader(editor, "01.03.2024");
    dialogs().clear();
    ASSERT_TRUE(editor->saveDocument()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Proprietate FROM Intrari_Antet WHERE Document_Numar = 'F2'")),
              QStringLiteral("true"));
    registry().unload(editor);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    // Dropped by Esc, then only a carrier typed: closing tells why it could not be stored.
    editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_DocumentData", QStringLiteral("32.13.2024"));
    // The bad date disappears with the dropped header, so what closing has to store is a new row
    // with a carrier and no key.
    escapeTwice(editor);
    set(editor, "TXT_Transportator", QStringLiteral("Trans"));
    dialogs().clear();
    registry().unload(editor);
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().front().startsWith(QStringLiteral("Eroare : ")));
}

// The lines grid keeps the layout it had when the editor closed; a layout file that cannot be read
// leaves the designed one. Tab order: the header to its first check box, the lines, the buttons, the rest.
TEST_F(PurchaseEditor, LinesLayoutComesBackAtTheNextOpeningAndTabOrderFollowsTheDesign) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    QStringList order;
    for (QWidget* w : editor->declaredControls())
        order << w->objectName();
    // The slice covers positions 28 to 37 of 39, where the header gives way to the grid, the
    // buttons and the remaining check boxes. A control added earlier in the order shifts it.
    EXPECT_EQ(order.mid(28, 10),
              (QStringList{"TXT_Observatii", "Check_Proprietate", "GridContinut", "CmdUpdate", "Cmd_Excel",
                           "CmdPrint", "CmdRefresh", "Cmd_Redistribuie_Net", "Check_OpTriunghiulara",
                           "Check_TVA_Furnizor"}));
    EXPECT_EQ(order.value(0), QStringLiteral("TXT_DocumentNumar"));
    EXPECT_EQ(order.size(), 39);

    // The designed width is 2500, so the 4000 seen at the next opening can come only from the
    // saved layout.
    editor->linesGrid()->changeColumn(col::Denumire, [](auto& c) { c.widthTwips = 4000; });
    registry().unload(editor);
    editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->linesGrid()->gridColumn(col::Denumire).widthTwips, 4000);
    // The editor has to be gone before the file is damaged, because a later close would write a
    // good layout over it.
    registry().discardAll();

    QFile file(purchases::Lines_Layout_File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not a layout");
    file.close();
    editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    // The designed width is back, and not the 4000 saved before: an unreadable file counts as no
    // layout, and the editor still opens.
    EXPECT_EQ(editor->linesGrid()->gridColumn(col::Denumire).widthTwips, 2500);
    EXPECT_EQ(editor->linesGrid()->gridColumn(col::Net).caption, QStringLiteral("Net [Kg]"));
}

// The workbook holds every line column under its field name, the hidden ones included, in line order.
TEST_F(PurchaseEditor, ExcelTakesAllTwentyLineColumnsWhateverTheGridShows) {
    Frm_INTRARI* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    // A domestic operation hides the columns from Tara_Origine on, which makes the K1 check below
    // prove that hidden columns are exported.
    editor->setControlValue(QStringLiteral("Combo_TipOperatiune"), QStringLiteral("RO"));
    editor->onActivate();
    editor->exportLines();
    // The cast is not checked at run time, so the fixture must have installed the recording
    // opener. It notes the path of the workbook, which lets the test find the file.
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1) << dialogs().lines().join(u'\n').toStdString();
    // The sheet is read into memory first, so the file can be removed before the checks, and a
    // failing check leaves nothing behind.
    const auto cells = test::readSheet(opener.opened.front());
    QFile::remove(opener.opened.front());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("Document_Numar"));
    EXPECT_EQ(cells.value(QStringLiteral("K1")).text, QStringLiteral("Tara_Origine"));
    EXPECT_EQ(cells.value(QStringLiteral("T1")).text, QStringLiteral("Proc_TVA"));
    // Columns A to T make twenty, so a U1 would be one too many. In the same way rows 2 and 3 hold
    // the two lines, and an A4 would be a third.
    EXPECT_FALSE(cells.contains(QStringLiteral("U1")));
    EXPECT_EQ(cells.value(QStringLiteral("E2")).text, QStringLiteral("1"));
    EXPECT_EQ(cells.value(QStringLiteral("J3")).text, QStringLiteral("50"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
}

} // namespace
