// Invoice models: the names they are saved under, the file the editor writes when "Salveaza modelul
// facturii" is ticked (on "Retine Modificari" and on closing), and what a name no file can take does.
#include "export_editor_support.h"

#include "exports/invoice_models.h"
#include "platform/core/text_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSet>

using namespace qo;
using exports::Frm_Factura_Export;
using platform::forms::registry;

namespace {

// The 55 controls a model keeps: every text box, check box and look-up combo of the editor but the
// model box itself, and the Excel button.
const QStringList ModelLines{"CMB_ModCalcul",
                             "TXT_InfoComanda",
                             "TXT_Curs",
                             "TXT_Data_Livrarii",
                             "CHK_Incasare",
                             "TXT_DocumentNumar",
                             "TXT_DocumentData",
                             "CMB_Moneda",
                             "TXT_DVNumar",
                             "TXT_DVData",
                             "TXT_Functie",
                             "TXT_Nume",
                             "Combo_TipTranzactie",
                             "Combo_TipOperatiune",
                             "TXT_TextStandard",
                             "TXT_AlteComentarii",
                             "Cmd_Excel",
                             "TXT_Suma_4",
                             "Scutit_TVA_4",
                             "Scutit_TVA_3",
                             "Scutit_TVA_2",
                             "Scutit_TVA_1",
                             "Check_OpTriunghiulara",
                             "TXT_ProcTVA",
                             "TXT_Scutit_TVA_Explicatie",
                             "Scutit_TVA",
                             "TXT_TermenPlataZile",
                             "TXT_InfoPlata",
                             "TXT_DescSuma_1",
                             "TXT_Suma_1",
                             "TXT_DescSuma_2",
                             "TXT_Suma_2",
                             "TXT_DescSuma_3",
                             "TXT_Suma_3",
                             "TXT_DescSuma_4",
                             "Combo_OP_Conta",
                             "TXT_Cumparator",
                             "TXT_VAT_Cumparator",
                             "TXT_Destinatar",
                             "TXT_VAT_Destinatar",
                             "TXT_Vanzator",
                             "TXT_CF",
                             "CMB_CodDestinatar",
                             "CMB_CodCumparator",
                             "Combo_TaraCumparator",
                             "Combo_TaraDestinatar",
                             "TXT_Delegat",
                             "TXT_Buletin",
                             "TXT_CondLivrareLoc",
                             "TXT_DocTransport",
                             "TXT_AutoNr",
                             "TXT_InfoTransport",
                             "TXT_InfoAmbalare",
                             "CMB_CondLivrare",
                             "Combo_ModTransport"};

// The save path and the closing path are both compared with this one text, so a test fails if
// either of them starts asking something else.
const QString Prompt = QStringLiteral("Introduceti numele sub care se va salva");

// Follows an answer through two steps: Model_Name_From_Answer replaces some characters with
// underscores, then Is_Creatable_Model_Name decides whether the result can be a file name. The
// first table holds answers that end as usable names, the second those that stay unusable even
// after the replacement.
TEST(InvoiceModelNames, AnswersBecomeNamesAndNamesNoFileCanTakeAreRefused) {
    // "Client A.B!" becomes "Client A_B_": the dot and the exclamation mark are replaced while the
    // space and the letter case stay. An empty answer gets the fixed name, and ".." turns into
    // "__", so it cannot point to the parent folder. Blanks at either end are not trimmed.
    const struct {
        const char* answer;
        const char* name;
    } names[] = {
        {"", "_UltimaFactura"},
        {"Client A.B!", "Client A_B_"},
        {"Export*Germania", "Export_Germania"},
        {"x@y%z&w", "x_y_z_w"},
        {"..", "__"},
        {" Mic si MARE ", " Mic si MARE "},
    };
    for (const auto& n : names) {
        EXPECT_EQ(exports::Model_Name_From_Answer(QString::fromUtf8(n.answer)), QString::fromUtf8(n.name));
        // Asks about the expected name, not the computed one, so this check keeps its meaning even
        // when the expectation above it fails.
        EXPECT_TRUE(exports::Is_Creatable_Model_Name(QString::fromUtf8(n.name))) << n.name;
    }
    // These go through the naming first as well. The replacement leaves the slash, the colon or
    // the control character in place, which is why a second check has to refuse the name.
    for (const char* refused : {"a/b", "a\\b", "a:b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb", "a\x7f"})
        EXPECT_FALSE(
            exports::Is_Creatable_Model_Name(exports::Model_Name_From_Answer(QLatin1String(refused))))
            << refused;
}

class InvoiceModelSave : public test::ExportEditorTest {
protected:
    // Opens the editor in the given mode and ticks the box that makes saving or closing write a
    // model. Mode 0 views, mode 1 works on a stored invoice, mode 2 adds a new one.
    Frm_Factura_Export* editorSavingModels(int mode) {
        Frm_Factura_Export* editor = openEditor(mode);
        // A failed opening is handed back as null, so the caller's ASSERT_NE reports it instead of
        // the test crashing here.
        if (editor)
            editor->control<QCheckBox>(QStringLiteral("SaveModel"))->setChecked(true);
        return editor;
    }
    static QString folder() { return exports::Invoice_Models_Folder(); }
    // Hidden files are listed too, so a leftover that a plain listing would skip still breaks the
    // comparisons. The names come without their folder but with the extension.
    static QStringList files() { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    // Takes the file name with its extension, unlike the model names that List_Invoice_Models
    // returns.
    static QStringList lines(const QString& file) {
        return platform::textfiles::readLines(folder() + QLatin1Char('/') + file);
    }
};

// Both ways of giving no name lead to the same file, so the second save replaces the first model
// instead of adding another. The content is then checked twice, as parsed lines and as raw bytes.
TEST_F(InvoiceModelSave, EmptyNameTwiceKeepsOneLastInvoiceModelOfFiftyFiveLines) {
    Frm_Factura_Export* editor = editorSavingModels(1);
    ASSERT_NE(editor, nullptr);
    // A value of three lines, because the file keeps one control per line and has to store the
    // breaks in some other form.
    editor->setControlValue(QStringLiteral("TXT_Cumparator"), QStringLiteral("Client\r\nStrada 1\r\nBerlin"));
    // The replies are queued before the saves and used in order: the empty answer serves the first
    // save, the cancel the second.
    dialogs().replyInput(QString()).replyInput(std::nullopt); // typed nothing, then cancelled
    ASSERT_TRUE(editor->saveDocument());
    ASSERT_TRUE(editor->saveDocument());
    EXPECT_EQ(files(), QStringList{"_UltimaFactura.txt"});
    EXPECT_EQ(exports::List_Invoice_Models(), QStringList{"_UltimaFactura"});
    // Two records for two saves also shows that neither save raised a message besides its
    // question.
    const auto& asked = dialogs().records();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, Prompt);
    EXPECT_EQ(asked[0].title, QStringLiteral("Nume salvare / stocare"));
    EXPECT_TRUE(asked[0].defaultValue.isEmpty());

    const QStringList written = lines(QStringLiteral("_UltimaFactura.txt"));
    QStringList names;
    // Only the part before the first equals sign is taken, so "TXT_DocumentNumar=EXP1" gives
    // "TXT_DocumentNumar" and an equals sign inside a value does no harm.
    for (const QString& line : written)
        names << line.section(QLatin1Char('='), 0, 0);
    // Compared as sets, so the order of the lines in the file is left open here.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>(ModelLines.begin(), ModelLines.end()));
    // A set hides duplicates. Together with the 55 distinct names above, 55 lines mean that each
    // control is written exactly once.
    EXPECT_EQ(written.size(), 55);
    EXPECT_TRUE(written.contains(QStringLiteral("Cmd_Excel=0")));
    EXPECT_TRUE(written.contains(QStringLiteral("TXT_Cumparator=Client|Strada 1|Berlin")));
    EXPECT_TRUE(written.contains(QStringLiteral("TXT_DocumentNumar=EXP1")));
    EXPECT_TRUE(written.contains(QStringLiteral("Scutit_TVA=1")));
    // Read as bytes and without text mode, since readLines gives the lines without showing how
    // they end.
    QFile raw(folder() + QStringLiteral("/_UltimaFactura.txt"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The buyer's two line breaks must not be among these: written as they are, they would bring
    // the count to 57.
    EXPECT_EQ(bytes.count("\r\n"), 55) << "every line ends with CR LF";
    // The button's line closes the file, although the list above has it in the middle, and the
    // last line carries its line end too.
    EXPECT_TRUE(bytes.endsWith("Cmd_Excel=0\r\n"));
}

// The model is written first, also when the save then refuses (view mode, a blank mandatory field).
TEST_F(InvoiceModelSave, ModelIsWrittenBeforeTheSaveRefuses) {
    // The box can be ticked in view mode as well, and the save asks for the name before it looks
    // at the mode.
    Frm_Factura_Export* viewer = editorSavingModels(0);
    ASSERT_NE(viewer, nullptr);
    dialogs().replyInput(QStringLiteral("Export*Germania"));
    EXPECT_FALSE(viewer->saveDocument());
    // The name was asked too, yet lines() holds just the message; the question itself is found in
    // records().
    EXPECT_EQ(dialogs().lines(), QStringList{"MESAJ | Doar Vizualizare"});
    EXPECT_EQ(files(), QStringList{"Export_Germania.txt"});
    registry().discardAll();

    Frm_Factura_Export* editor = editorSavingModels(1);
    ASSERT_NE(editor, nullptr);
    // Emptying the buyer makes the save fail on a mandatory field, the second kind of refusal.
    editor->setControlValue(QStringLiteral("TXT_Cumparator"), QString());
    // Cleared so that the texts below belong to the second save alone.
    dialogs().clear();
    dialogs().replyInput(QStringLiteral("Client A.B!"));
    EXPECT_FALSE(editor->saveDocument());
    EXPECT_EQ(dialogs().texts(), QStringList{"Cumparator  -  Obligatoriu de completat !"});
    // Neither refusal took its model back. "Client A_B_" comes first in the list although it was
    // written last.
    EXPECT_EQ(exports::List_Invoice_Models(), (QStringList{"Client A_B_", "Export_Germania"}));
}

// "a/b" would reach another folder: the save reports it and stops, nothing is written anywhere and an
// earlier model stays whole. At closing the same name passes silently and the invoice is still stored.
TEST_F(InvoiceModelSave, NameNoFileCanTakeFailsTheSaveAndPassesSilentlyAtClosing) {
    // The earlier model is put in place before any editor has saved one, so the folder is made
    // here.
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Named "a" on purpose: a save that cut "a/b" at the slash would overwrite this very file.
    const QString earlier = folder() + QStringLiteral("/a.txt");
    platform::textfiles::writeLines(earlier, {QStringLiteral("TXT_Nume=kept")});
    Frm_Factura_Export* editor = editorSavingModels(1);
    ASSERT_NE(editor, nullptr);
    // A change that tells the two paths apart: the failed save must leave it out of the database,
    // the closing must store it.
    editor->setControlValue(QStringLiteral("TXT_Nume"), QStringLiteral("typed"));
    dialogs().replyInput(QStringLiteral("a/b"));
    EXPECT_FALSE(editor->saveDocument());
    EXPECT_EQ(dialogs().texts(), QStringList{"Eroare : 75\r\nPath/File access error"});
    // COALESCE turns a stored NULL into the text 'null', which can be compared like any other
    // answer. The typed name has not arrived, so the save stopped before storing the header.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Nume, 'null') FROM Factura_Export_Antet WHERE "
                                    "Document_Numar = 'EXP1'")),
              QStringLiteral("null"));
    // AllEntries covers folders too, so a folder "a" made on the way to "a/b" would show up here.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"a.txt"});
    EXPECT_EQ(platform::textfiles::readLines(earlier), QStringList{"TXT_Nume=kept"});

    dialogs().clear();
    // A different refused character, the colon, takes the closing path.
    dialogs().replyInput(QStringLiteral("x:y"));
    // A successful unload means the unusable name does not keep the window open.
    ASSERT_TRUE(registry().unload(editor));
    ASSERT_EQ(dialogs().records().size(), 1) << "the name is asked, its failure not reported";
    EXPECT_EQ(dialogs().records()[0].text, Prompt);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nume FROM Factura_Export_Antet WHERE Document_Numar = 'EXP1'")),
              QStringLiteral("typed"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"a.txt"});
}

// Closing an added invoice with the box ticked writes the model; a viewed one asks nothing.
TEST_F(InvoiceModelSave, ClosingAfterAnAddWritesTheModelAndAViewerAsksNothing) {
    // Set before the editor opens, because mode 2 takes its invoice number from the shared state.
    core::shared().New_Invoice_Number = QStringLiteral("EX0042");
    Frm_Factura_Export* added = editorSavingModels(2);
    ASSERT_NE(added, nullptr);
    dialogs().replyInput(QStringLiteral("Nou"));
    // saveDocument is not called here, so the closing alone has to write the model read below.
    ASSERT_TRUE(registry().unload(added));
    EXPECT_TRUE(lines(QStringLiteral("Nou.txt")).contains(QStringLiteral("TXT_DocumentNumar=EX0042")));

    Frm_Factura_Export* viewer = editorSavingModels(0);
    ASSERT_NE(viewer, nullptr);
    // Cleared after the opening, so a record found below could come only from the closing. In view
    // mode saveDocument does ask for the name; closing does not.
    dialogs().clear();
    ASSERT_TRUE(registry().unload(viewer));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// A model saved from one invoice fills the next: the buyer block comes back with its line breaks, the
// number is the new invoice's own.
TEST_F(InvoiceModelSave, SavedModelFillsTheNextNewInvoice) {
    Frm_Factura_Export* editor = editorSavingModels(1);
    ASSERT_NE(editor, nullptr);
    editor->setControlValue(QStringLiteral("TXT_Cumparator"), QStringLiteral("Client\r\nStrada 1\r\nBerlin"));
    dialogs().replyInput(QStringLiteral("Client Berlin"));
    ASSERT_TRUE(editor->saveDocument());
    registry().discardAll();

    auto& s = core::shared();
    s.New_Invoice_Number = QStringLiteral("EX0100");
    // The model is chosen by its name without ".txt", and before the editor is opened, since the
    // filling happens during the opening.
    s.Invoice_Model_Name = QStringLiteral("Client Berlin");
    Frm_Factura_Export* added = openEditor(2);
    ASSERT_NE(added, nullptr);
    // The file holds "Client|Strada 1|Berlin"; loading has to turn each bar back into CR LF.
    EXPECT_EQ(added->controlValue(QStringLiteral("TXT_Cumparator")).toString(),
              QStringLiteral("Client\r\nStrada 1\r\nBerlin"));
    // The model has a TXT_DocumentNumar line of its own with the old number, so the new number
    // must win over it.
    EXPECT_EQ(added->controlValue(QStringLiteral("TXT_DocumentNumar")).toString(), QStringLiteral("EX0100"));
    // The test does not type this field, so it shows that values the first invoice already had
    // travel with the model as well.
    EXPECT_EQ(added->controlValue(QStringLiteral("TXT_VAT_Destinatar")).toString(), QStringLiteral("DE111"));
}

} // namespace
