// The export invoice editor over a stored invoice and over a new one: loading, saving with its checks,
// re-keying, the view mode, footers, activation, the trigger flag and closing.
#include "export_editor_support.h"

#include "core/window_helpers.h"
#include "exports/export_header.h"
#include "platform/db/header_lines.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/grid.h"
#include "server/export_procedures.h"

#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using namespace qo;
using exports::Frm_Factura_Export;
using platform::dialogs::Answer;
using platform::forms::registry;
namespace col = exports::line_column;

namespace {

// Controls are reached by name through the editor's own accessors, so a value set here arrives by
// code and not by keystrokes. Tests that need real keys send them with QTest instead.
class ExportEditor : public test::ExportEditorTest {
protected:
    static void set(Frm_Factura_Export* editor, const char* control, const QVariant& value) {
        editor->setControlValue(QLatin1String(control), value);
    }
    static QString value(Frm_Factura_Export* editor, const char* control) {
        return editor->controlValue(QLatin1String(control)).toString();
    }
    // The flag is asked of company(), the connection on which the lines trigger falls quiet while
    // an editor is open. Another connection keeps its trigger running, so it could not answer for
    // this one.
    bool flagOn() const { return company().flag(QLatin1String(server::SuppressLineTriggerFlag)); }
};

// The argument of openEditor is the mode: 0 only views the stored invoice, 1 edits it and 2 starts
// a new one. The tests below rely on these three meanings.
TEST_F(ExportEditor, OpensTheInvoiceWithItsLinesOnFiveTabs) {
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Facturi Export"));
    auto* tabs = editor->tabStrip();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabBar()->tabText(1), QStringLiteral("Cumparator"));
    EXPECT_EQ(tabs->tabBar()->tabToolTip(3), QStringLiteral("Termen plata, TVA, Alte Sume"));
    EXPECT_EQ(value(editor, "TXT_DocumentNumar"), QStringLiteral("EXP1"));
    EXPECT_EQ(value(editor, "TXT_DocumentData"), QStringLiteral("05.02.2024"));
    auto* grid = editor->linesGrid();
    // The bound columns laid out, then the packing column of a window that edits.
    ASSERT_EQ(grid->gridColumnCount(), col::Mod_Ambalare + 1);
    // The packing column is bound to no field, so it stands after the bound columns and its cells
    // act as a button. Code that walks the columns by dataField must expect this empty name.
    EXPECT_TRUE(grid->gridColumn(col::Mod_Ambalare).dataField.isEmpty());
    EXPECT_TRUE(grid->gridColumn(col::Mod_Ambalare).button);
    EXPECT_EQ(grid->gridColumn(col::Valoare).dataField, QStringLiteral("Valoare"));
    EXPECT_EQ(grid->gridColumn(col::Unitar_Valoare_2).dataField, QStringLiteral("Unitar_Valoare_2"));
    // The document holds two recordsets: parent() is the header row and child() the invoice's
    // lines. After opening, the lines stand on their first row, which is why Pozitia reads 1
    // without any move.
    const auto& lines = editor->document()->child();
    ASSERT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(lines->value(QStringLiteral("Pozitia")).toInt(), 1);
    // isVisibleTo asks whether the control would show if the editor did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(editor->findControl(QStringLiteral("SaveModel"))->isVisibleTo(editor));
}

// The footers: the value column adds the four sums as typed (the subtracted one with its minus), a blank
// sum and a missing total count as 0; another invoice's lines never count.
TEST_F(ExportEditor, FootersAddTheHeaderSumsToTheLinesTotals) {
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    auto* grid = editor->linesGrid();
    EXPECT_EQ(grid->footerText(col::Cantitate), QStringLiteral("5"));
    EXPECT_EQ(grid->footerText(col::Net), QStringLiteral("4"));
    EXPECT_EQ(grid->footerText(col::Valoare_2), QStringLiteral("0"));
    EXPECT_EQ(grid->footerText(col::Valoare), QStringLiteral("140,5")); // 150,5 + 10 - 20
    set(editor, "TXT_Suma_2", QString());
    set(editor, "TXT_Suma_3", QStringLiteral("5"));
    // Only the value column is asked for again. The blank second sum gives 0 and the third gives
    // 5: 150,5 + 10 + 0 + 5 - 20 = 145,5.
    editor->Set_Footers({col::Valoare});
    EXPECT_EQ(grid->footerText(col::Valoare), QStringLiteral("145,5"));
    // The registry still holds the first editor, so it is emptied before another is opened in a
    // different mode.
    registry().discardAll();

    Frm_Factura_Export* added = openEditor(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->document()->child()->recordCount(), 0);
    // The total is really null here, not a stored 0, so the "0" in each footer below comes from
    // how a missing total is treated.
    EXPECT_TRUE(added->document()->parent()->value(QLatin1String(exports::Total_Valuta)).isNull());
    for (const int c : {int(col::Cantitate), int(col::Net), int(col::Valoare_2), int(col::Valoare)})
        EXPECT_EQ(added->linesGrid()->footerText(c), QStringLiteral("0")) << c;
}

// The first blank mandatory control in the window's order names the message; nothing is stored.
TEST_F(ExportEditor, MandatoryTestNamesTheFirstBlankControlAndStoresNothing) {
    // The expected label is the control's name after its first underscore, so TXT_VAT_Destinatar
    // is reported as VAT_Destinatar. Which blank is named depends on the header's control order,
    // not on the order in this table: with ModCalcul, Curs and Cumparator all blank, ModCalcul
    // comes first there.
    const struct {
        QStringList blank;
        const char* label;
    } cases[] = {
        {{"CMB_ModCalcul", "TXT_Curs", "TXT_Cumparator"}, "ModCalcul"},
        {{"TXT_Cumparator", "TXT_VAT_Destinatar"}, "Cumparator"},
        {{"TXT_VAT_Destinatar"}, "VAT_Destinatar"},
        {{"Combo_ModTransport"}, "ModTransport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case opens its own editor over the stored invoice, so the boxes blanked by one case
        // do not count in the next.
        Frm_Factura_Export* editor = openEditor(1);
        ASSERT_NE(editor, nullptr);
        set(editor, "TXT_Nume", QStringLiteral("typed"));
        for (const QString& control : c.blank)
            editor->setControlValue(control, QString());
        // Earlier messages are dropped first, so that the list compared below holds exactly what
        // this save showed.
        dialogs().clear();
        EXPECT_FALSE(editor->saveDocument());
        EXPECT_EQ(dialogs().lines(),
                  QStringList{QStringLiteral("EROARE | %1  -  Obligatoriu de completat !").arg(c.label)});
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
        // A refused save leaves the boxes as typed; the user can fill the missing one and try
        // again.
        EXPECT_EQ(value(editor, "TXT_Nume"), QStringLiteral("typed"));
        // COALESCE turns a null name into the word 'null', which tells a column never written from
        // one stored as an empty string.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Nume, 'null') FROM Factura_Export_Antet WHERE "
                                        "Document_Numar = 'EXP1'")),
                  QStringLiteral("null"));
        registry().discardAll();
    }
}

// A consignee VAT ID that reached the box by code, the box never left: two characters are refused, three
// are stored.
TEST_F(ExportEditor, ConsigneeVatOfTwoCharactersIsRefusedThreeAreStored) {
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_VAT_Destinatar", QStringLiteral("DE"));
    dialogs().clear();
    // "DE" is not blank, so the mandatory test lets it through and the length check is the one
    // that refuses. That check has to be part of the save, because no box was left on the way.
    EXPECT_FALSE(editor->saveDocument());
    ASSERT_EQ(dialogs().lines(), QStringList{QStringLiteral("Quorendo | Cod TVA destinatar incorect")});
    // This refusal carries no icon, while a blank mandatory control is reported with the critical
    // one.
    EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::None);
    // The stored ID is still the one the invoice was opened with, so the refusal came before the
    // header was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VAT_No_Destinatar FROM Factura_Export_Antet WHERE Document_Numar "
                                    "= 'EXP1'")),
              QStringLiteral("DE111"));
    set(editor, "TXT_VAT_Destinatar", QStringLiteral("DE1"));
    dialogs().clear();
    EXPECT_TRUE(editor->saveDocument());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT VAT_No_Destinatar FROM Factura_Export_Antet WHERE Document_Numar "
                                    "= 'EXP1'")),
              QStringLiteral("DE1"));
    // A successful save leaves the invoice's key in the shared filter. The box shows 05.02.2024,
    // but the condition is built with the date as 2024-02-05.
    EXPECT_EQ(core::shared().Export_Document_Filter.displayText(),
              QStringLiteral(
                  " WHERE [Document_Numar]='EXP1' AND [Document_Data]= CONVERT(DATETIME,'2024-02-05',120)"));
}

// Renumbered and re-dated: the header is stored under its new key, the invoice keeps its lines and the
// editor reads it again under that key; the filter names it for the windows that follow.
TEST_F(ExportEditor, SavingANewKeyReopensTheInvoiceWithItsLines) {
    // The new number contains an apostrophe on purpose: every condition built from the key has to
    // double it, or reading the invoice again would fail.
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_DocumentNumar", QStringLiteral("EXP'9"));
    set(editor, "TXT_DocumentData", QStringLiteral("06.02.2024"));
    ASSERT_TRUE(editor->saveDocument()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        core::shared().Export_Document_Filter.displayText(),
        QStringLiteral(
            " WHERE [Document_Numar]='EXP''9' AND [Document_Data]= CONVERT(DATETIME,'2024-02-06',120)"));
    // The lines carry the invoice number themselves, so they must follow the header to its new
    // key. Both are found under EXP'9.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut WHERE Document_Numar = "
                                    "'EXP''9'")),
              QStringLiteral("2"));
    EXPECT_EQ(editor->document()->child()->recordCount(), 2);
    // Reopening replaces the lines recordset, and the grid must be given the new one. Otherwise it
    // would go on showing rows that no longer belong to the document.
    EXPECT_EQ(editor->linesGrid()->recordset(), editor->document()->child());
    EXPECT_EQ(editor->linesGrid()->footerText(col::Cantitate), QStringLiteral("5"));
    // The controls follow the reopened header: a later change is stored under the new key.
    set(editor, "TXT_Nume", QStringLiteral("Ion"));
    ASSERT_TRUE(editor->saveDocument()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nume FROM Factura_Export_Antet WHERE Document_Numar = 'EXP''9'")),
              QStringLiteral("Ion"));
    // The count stays at the two stored headers: saving under a new key changes the row and does
    // not add a third.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")), QStringLiteral("2"));
}

// In mode 0 the invoice may be looked at but not changed, so closing has nothing to store or
// complete, even though a value was put in a box by code.
TEST_F(ExportEditor, ViewModeReadsOnlyRefusesTheSaveAndClosesWithoutCompletion) {
    Frm_Factura_Export* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Facturi Export - DOAR VIZUALIZARE"));
    // The trigger flag is raised by a window that edits; a view leaves it off.
    EXPECT_FALSE(flagOn());
    auto* number = editor->control<QLineEdit>(QStringLiteral("TXT_DocumentNumar"));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->isReadOnly());
    set(editor, "TXT_Nume", QStringLiteral("typed"));
    dialogs().clear();
    EXPECT_FALSE(editor->saveDocument());
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("MESAJ | Doar Vizualizare")});
    EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
    // The grid's layout is written at closing, even in view mode. The file is checked before and
    // after unload to tie its creation to that step.
    const QString layout =
        programFolder() + QStringLiteral("/System/Layout/Frm_Factura_Export_GridFactCon.grx");
    EXPECT_FALSE(QFile::exists(layout));
    // The window closes without asking about the name set above, and the last check shows that
    // this name never reached the table.
    EXPECT_TRUE(registry().unload(editor));
    EXPECT_TRUE(completions().isEmpty());
    EXPECT_TRUE(QFile::exists(layout));
    EXPECT_TRUE(core::shared().Export_Document_Filter.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Nume, 'null') FROM Factura_Export_Antet WHERE "
                                    "Document_Numar = 'EXP1'")),
              QStringLiteral("null"));
}

// Closing a changed invoice stores the header and has the server complete it with the mode shown, "1"
// when the mode was emptied; the trigger flag is on while the editor is open and off after.
TEST_F(ExportEditor, ClosingStoresTheHeaderAndCompletesTheInvoice) {
    // The test never calls saveDocument: storing the header and completing the invoice are both
    // the work of unload.
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(flagOn());
    set(editor, "CMB_ModCalcul", QString());
    set(editor, "TXT_Nume", QStringLiteral("Ion"));
    // The shared SQL text is filled first, so that finding it empty afterwards shows that closing
    // cleared it.
    core::shared().Register_Sql = QStringLiteral("SELECT * FROM Lista_FactEXP");
    // Closing does not stop at a blank mandatory control as saveDocument does. The calculation
    // mode is empty here, yet the window closes and no message is recorded.
    EXPECT_TRUE(registry().unload(editor));
    EXPECT_FALSE(flagOn());
    ASSERT_EQ(completions().size(), 1);
    // The parameters are positional: number, date as shown in its box, calculation mode, and then
    // two more values. The emptied mode arrives as "1", and a change of order would break the call
    // to the server.
    const QVariantList p = completions().front();
    EXPECT_EQ(p.value(0).toString(), QStringLiteral("EXP1"));
    EXPECT_EQ(p.value(1).toString(), QStringLiteral("05.02.2024"));
    EXPECT_EQ(p.value(2).toString(), QStringLiteral("1"));
    EXPECT_EQ(p.value(3).toString(), QStringLiteral("19"));
    EXPECT_EQ(p.value(4).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nume FROM Factura_Export_Antet WHERE Document_Numar = 'EXP1'")),
              QStringLiteral("Ion"));
    EXPECT_TRUE(core::shared().Register_Sql.isEmpty());
    EXPECT_TRUE(core::shared().Export_Document_Filter.isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
}

// The lines trigger is quiet on the editor's connection while the editor is open, and only there.
TEST_F(ExportEditor, OpenEditorSilencesTheLinesTriggerOnItsOwnConnectionOnly) {
    // A second connection to the same database stands for another workstation. The same kind of
    // update is run through both, so the only difference is the connection.
    platform::db::Connection other = open(QLatin1String(Company));
    // Valoare_Lei is what the trigger computes from Valoare, so reading it tells whether the
    // trigger ran for that line.
    const auto lei = [this](int position) {
        return scalar(QStringLiteral("SELECT Valoare_Lei FROM Factura_Export_Continut WHERE Document_Numar = "
                                     "'EXP1' AND Pozitia = ?"),
                      {position})
            .toDouble();
    };
    const auto setValue = [](platform::db::Connection& c, int position, int value) {
        c.execute(
            QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = ? WHERE Document_Numar = 'EXP1' "
                           "AND Pozitia = ?"),
            {value, position});
    };
    ASSERT_DOUBLE_EQ(lei(1), 500.20); // 100,5 at 4,9771
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    setValue(company(), 1, 200);
    // Valoare is now 200, but the quiet trigger leaves the old 500,20 in place. Had it run, the
    // result would be 200 x 4,9771 = 995,42.
    EXPECT_DOUBLE_EQ(lei(1), 500.20);
    setValue(other, 2, 60);
    // The other connection's trigger still works while the editor is open: 60 x 4,9771 = 298,626,
    // rounded to 298,63.
    EXPECT_DOUBLE_EQ(lei(2), 298.63);
    ASSERT_TRUE(registry().unload(editor));
    setValue(company(), 1, 300);
    // Once the editor is closed the trigger answers on its connection again: 300 x 4,9771 =
    // 1493,13.
    EXPECT_DOUBLE_EQ(lei(1), 1493.13);
    setValue(other, 2, 10);
    EXPECT_DOUBLE_EQ(lei(2), 49.77);
}

// The completion runs after the point where closing could be refused. Its failure is shown to the
// user but does not hold the window open.
TEST_F(ExportEditor, AFailingCompletionIsReportedAndTheWindowCloses) {
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    // This text makes the fixture's completion fail. It is set after the opening, so only the
    // closing meets it.
    completionFailure_ = QStringLiteral("Factura este inchisa");
    EXPECT_TRUE(registry().unload(editor));
    ASSERT_EQ(dialogs().records().size(), 1);
    // The message starts with the error number on a line of its own, and the server's text
    // follows.
    EXPECT_TRUE(dialogs().records().front().text.startsWith(QStringLiteral("Eroare : -2147217900\r\n")))
        << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs().records().front().text.contains(QStringLiteral("Factura este inchisa")));
    // The flag must go off on the failing path too, or the lines trigger would stay quiet for the
    // rest of the connection's work.
    EXPECT_FALSE(flagOn());
}

// A header the database refuses at closing: the error, then the question; No keeps the editor open with
// its values against a command closing the other windows too, Yes closes it without completing.
TEST_F(ExportEditor, AHeaderRefusedAtClosingAsksAndNoKeepsTheEditorOpen) {
    // The refusal comes from the database, so it passes the editor's own checks. PostgreSQL gets a
    // check constraint, the other database a trigger that aborts the update; both object only to
    // the name 'refuz'.
    company().execute(
        onPostgres() ? QStringLiteral("ALTER TABLE Factura_Export_Antet ADD CONSTRAINT nume_refuzat CHECK "
                                      "(Nume IS NULL OR Nume <> 'refuz')")
                     : QStringLiteral("CREATE TRIGGER nume_refuzat BEFORE UPDATE ON Factura_Export_Antet "
                                      "WHEN NEW.Nume = 'refuz' BEGIN SELECT RAISE(ABORT, 'refuzat'); END"));
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    set(editor, "TXT_Nume", QStringLiteral("refuz"));
    dialogs().clear();
    // The answer is given in advance because the question comes up inside unload, before that call
    // returns.
    dialogs().reply(Answer::No);
    EXPECT_FALSE(registry().unload(editor));
    ASSERT_EQ(dialogs().records().size(), 2) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs().records().at(0).text.startsWith(QStringLiteral("Eroare : ")));
    EXPECT_EQ(dialogs().records().at(0).title, QStringLiteral("Quorendo"));
    const auto& question = dialogs().records().at(1);
    EXPECT_EQ(question.text, QStringLiteral("Inchideti fereastra fara salvare ?"));
    EXPECT_EQ(question.icon, platform::dialogs::Icon::Question);
    EXPECT_EQ(question.buttons, platform::dialogs::Buttons::YesNo);
    // With Yes and No offered, the second button is No, so the default answer keeps the typed
    // values.
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(registry().find(QLatin1String(Frm_Factura_Export::Name)), editor);
    EXPECT_EQ(value(editor, "TXT_Nume"), QStringLiteral("refuz"));
    EXPECT_TRUE(flagOn());

    // Each closing attempt asks again and needs its own answer. A No has to stop the command that
    // closes several windows as well, which reports it by returning false.
    dialogs().reply(Answer::No);
    EXPECT_FALSE(core::Close_Forms_Except(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d")));
    EXPECT_EQ(registry().find(QLatin1String(Frm_Factura_Export::Name)), editor);
    EXPECT_TRUE(completions().isEmpty());

    dialogs().reply(Answer::Yes);
    EXPECT_TRUE(registry().unload(editor));
    // The invoice is not completed, because its header was never stored. The flag still goes off,
    // as after any other closing.
    EXPECT_TRUE(completions().isEmpty());
    EXPECT_FALSE(flagOn());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Nume, 'null') FROM Factura_Export_Antet WHERE "
                                    "Document_Numar = 'EXP1'")),
              QStringLiteral("null"));
}

// A typed value its column cannot take, and two workstations saving one header.
TEST_F(ExportEditor, SaveReportsValuesThatDoNotConvertAndConflictingChanges) {
    // Each text has a form its column cannot hold: a day that February does not have, a word where
    // a number of days belongs, and a number with two decimal commas.
    const struct {
        const char* control;
        const char* typed;
    } cases[] = {{"TXT_DVData", "31.02.2024"}, {"TXT_TermenPlataZile", "treizeci"}, {"TXT_Suma_1", "1,2,3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Frm_Factura_Export* editor = openEditor(1);
        ASSERT_NE(editor, nullptr);
        set(editor, "TXT_Nume", QStringLiteral("Ion"));
        set(editor, c.control, QLatin1String(c.typed));
        dialogs().clear();
        EXPECT_FALSE(editor->saveDocument());
        ASSERT_EQ(dialogs().records().size(), 1);
        EXPECT_TRUE(dialogs().records().front().text.startsWith(QStringLiteral("Eroare : -2147217887\r\n")))
            << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        // The box keeps the text that did not convert, so the user can correct it.
        EXPECT_EQ(value(editor, c.control), QLatin1String(c.typed));
        // The name typed beside the bad value is valid, yet it is not stored either: one failing
        // column holds back the whole header.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Nume, 'null') FROM Factura_Export_Antet WHERE "
                                        "Document_Numar = 'EXP1'")),
                  QStringLiteral("null"));
        dialogs().reply(Answer::Yes); // closing meets the same refusal
        registry().unload(editor);
    }

    // Second part: the editor reads the header first and the other connection changes it
    // afterwards, so the editor works from an older copy of the row.
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    platform::db::Connection other = open(QLatin1String(Company));
    other.execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Info_Plata = 'alt post' WHERE Document_Numar "
                       "= 'EXP1'"));
    set(editor, "TXT_Nume", QStringLiteral("Ion"));
    dialogs().clear();
    // The other workstation changed Info_Plata and this one Nume. Since the two touched different
    // columns, the save goes through.
    EXPECT_TRUE(editor->saveDocument()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    // Now the other connection changes the very column the editor is about to write. The editor
    // last knew Nume as 'Ion' and the table holds 'Ana', so the next save is a conflict.
    other.execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Nume = 'Ana' WHERE Document_Numar = 'EXP1'"));
    set(editor, "TXT_Nume", QStringLiteral("Maria"));
    EXPECT_FALSE(editor->saveDocument());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(dialogs().records().front().text.startsWith(QStringLiteral("Eroare : -2147217864\r\n")))
        << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    // Both changes of the other workstation stand: the first save did not write back the old
    // Info_Plata, and the refused one did not overwrite 'Ana'.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nume || '/' || Info_Plata FROM Factura_Export_Antet WHERE "
                                    "Document_Numar = 'EXP1'")),
              QStringLiteral("Ana/alt post"));
    EXPECT_EQ(value(editor, "TXT_Nume"), QStringLiteral("Maria"));
}

// Column 20 and the materials redistribution follow the calculation mode at each activation.
TEST_F(ExportEditor, ActivationShowsTheMaterialsColumnForTheLohnModes) {
    Frm_Factura_Export* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    auto* grid = editor->linesGrid();
    auto* button = editor->findControl(QStringLiteral("CmdRedistribuieMateriale"));
    // Modes 12 and 2 show the column, mode 1 and an empty mode hide it. Visible modes lie between
    // hidden ones, so the column has to be switched in both directions.
    for (const auto& [mode, shown] : {std::pair{"1", false}, {"12", true}, {"2", true}, {"", false}}) {
        SCOPED_TRACE(mode);
        set(editor, "CMB_ModCalcul", QLatin1String(mode));
        // Setting the mode is followed by an activation because that is where the column and the
        // button are brought in line with it.
        editor->onActivate();
        EXPECT_EQ(grid->gridColumn(col::Valoare_2).visible, shown);
        // A hidden column is also locked and a shown one can be typed in, so the two settings must
        // change together.
        EXPECT_EQ(grid->gridColumn(col::Valoare_2).locked, !shown);
        EXPECT_EQ(grid->gridColumn(col::Valoare_2).caption, QStringLiteral("Valoare Materiale Lohn"));
        EXPECT_EQ(button->isVisibleTo(editor), shown);
    }
}

// A new invoice lives only in the editor until it is saved; saved, it is read again under its key.
TEST_F(ExportEditor, ANewInvoiceIsStoredOnSaveAndCompletedOnClose) {
    // The number is handed over through shared state and has to be there before the editor opens,
    // which puts it in the number box.
    core::shared().New_Invoice_Number = QStringLiteral("EXP0042");
    Frm_Factura_Export* editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(value(editor, "TXT_DocumentNumar"), QStringLiteral("EXP0042"));
    // Opening alone adds no row; the table still has the two invoices it began with.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")), QStringLiteral("2"));
    // A new invoice opens with mandatory boxes empty, such as the buyer, so the save would be
    // refused without this step.
    fillBuyer(editor);
    ASSERT_TRUE(editor->saveDocument()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cod_Tara_Destinatar FROM Factura_Export_Antet WHERE "
                                    "Document_Numar = 'EXP0042'")),
              QStringLiteral("FR"));
    // After the save the document is read again by its key and gives exactly one header row.
    EXPECT_EQ(editor->document()->parent()->recordCount(), 1);
    EXPECT_TRUE(registry().unload(editor));
    EXPECT_EQ(completions().size(), 1);
    // Closing clears the number, so the next new invoice does not start with one already used.
    EXPECT_TRUE(core::shared().New_Invoice_Number.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")), QStringLiteral("3"));
}

// A save refused by a field error, then Esc twice in the lines grid: the new invoice is dropped and starts
// again with its number and defaults, which the boxes show and the row holds; typed again, it saves.
TEST_F(ExportEditor, EscThenEscOnANewInvoiceStartsItAgainAndItThenSaves) {
    core::shared().New_Invoice_Number = QStringLiteral("EXP0042");
    Frm_Factura_Export* editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    // "abc" stands where the later call passes 4,9771, so the value is present but cannot be
    // converted. The save therefore fails on a field and not on a blank control.
    fillBuyer(editor, "abc");
    set(editor, "TXT_ProcTVA", QStringLiteral("9"));
    dialogs().clear();
    EXPECT_FALSE(editor->saveDocument());
    EXPECT_EQ(dialogs().texts().size(), 1);

    for (int i = 0; i < 2; ++i)
        QTest::keyClick(editor->linesGrid(), Qt::Key_Escape);
    const auto& header = editor->document()->parent();
    ASSERT_FALSE(header->eof());
    // The header is again a row being added. If it were missing or already stored, the editor
    // would have nothing to save as a new invoice.
    EXPECT_EQ(header->editMode(), platform::db::EditMode::Add);
    EXPECT_EQ(value(editor, "TXT_DocumentNumar"), QStringLiteral("EXP0042"));
    // Box and row are checked separately: a default that only the box showed would be lost when
    // the row is stored.
    EXPECT_EQ(header->value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("EXP0042"));
    EXPECT_EQ(value(editor, "TXT_ProcTVA"), QStringLiteral("19"));
    EXPECT_EQ(header->value(QStringLiteral("Proc_TVA")).toInt(), 19);
    EXPECT_EQ(value(editor, "TXT_Cumparator"), QString());
    EXPECT_EQ(value(editor, "TXT_Curs"), QString());

    fillBuyer(editor, "4,9771");
    dialogs().clear();
    ASSERT_TRUE(editor->saveDocument()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    // The rate is compared as a number, so 19 and 19.00 count as the same whatever scale the
    // column returns.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Proc_TVA FROM Factura_Export_Antet WHERE Document_Numar = "
                                    "'EXP0042'"))
                  .toDouble(),
              19.0);
    EXPECT_TRUE(registry().unload(editor));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(completions().size(), 1);
}

} // namespace
