// The header values an added document leaves for the next one: read when the editor opens for an add,
// written when it closes after one.
#include "editor_support.h"

#include "purchases/purchase_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace qo;
using platform::forms::registry;
using purchases::Frm_INTRARI;

namespace {

// The helpers reach the file directly, at the path the purchases code itself reports, so a test
// sets the exact bytes the editor reads and inspects the exact bytes it leaves behind.
class RememberedHeader : public test::EditorTest {
protected:
    // The folder is made first because QFile does not create missing folders. Opening for writing
    // only truncates, so nothing of an earlier test's file remains, and the QFile destructor
    // closes the file before the editor opens. A failed assertion leaves only this helper, not the
    // test that called it.
    static void writeFile(const QByteArray& bytes) {
        const QString path = purchases::Remembered_Values_File();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that is missing or cannot be opened reads as empty bytes.
    static QByteArray readFile() {
        QFile file(purchases::Remembered_Values_File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString value(Frm_INTRARI* editor, const char* control) {
        return editor->controlValue(QLatin1String(control)).toString();
    }
};

TEST_F(RememberedHeader, AnAddStartsFromTheFileWithItsOwnRateSumsAndVat) {
    const struct {
        const char* name;
        bool withFile;
    } cases[] = {{"with file", true}, {"without file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines cover the reading rules: a control name in another case (combo_moneda), a
        // value that itself holds "=", a name that matches no checked control, "|" standing for a
        // line break, and a line without "=".
        if (c.withFile)
            writeFile(
                "TXT_ProcTVA=9\r\nTXT_Suma_3=12\r\nTXT_Curs=5,1\r\ncombo_moneda=USD\r\n"
                "TXT_CondLivrareLoc=Poarta=2\r\nTXT_Nimic=x\r\nTXT_Observatii=unu|doi\r\nfara egal\r\n");
        else
            QFile::remove(purchases::Remembered_Values_File());
        Frm_INTRARI* editor = openEditor(2);
        ASSERT_NE(editor, nullptr);
        // The file offers 9, 12 and 5,1 for these, yet both cases expect the same 19, 0 and empty
        // rate.
        EXPECT_EQ(value(editor, "TXT_ProcTVA"), QStringLiteral("19"));
        EXPECT_EQ(value(editor, "TXT_Suma_3"), QStringLiteral("0"));
        EXPECT_EQ(value(editor, "TXT_Suma_1"), QStringLiteral("0"));
        EXPECT_EQ(value(editor, "TXT_DescSuma_2"), QString());
        EXPECT_EQ(value(editor, "TXT_Curs"), QString());
        EXPECT_EQ(value(editor, "Combo_Moneda"), c.withFile ? QStringLiteral("USD") : QString());
        EXPECT_EQ(value(editor, "TXT_CondLivrareLoc"), c.withFile ? QStringLiteral("Poarta=2") : QString());
        EXPECT_EQ(value(editor, "TXT_Observatii"), c.withFile ? QStringLiteral("unu\r\ndoi") : QString());
        EXPECT_EQ(value(editor, "Check_Proprietate"), QStringLiteral("1"));
        EXPECT_EQ(value(editor, "Check_OpTriunghiulara"), QStringLiteral("0"));
        EXPECT_EQ(value(editor, "Check_TVA_Furnizor"), QStringLiteral("0"));
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
        // The editor is dropped here so that the second case opens one of its own.
        registry().discardAll();
    }
}

TEST_F(RememberedHeader, ClosingAnAddWritesTheHeaderAndClosingAModifyLeavesTheFile) {
    QDir().mkpath(QFileInfo(purchases::Remembered_Values_File()).path());
    Frm_INTRARI* editor = openEditor(2);
    ASSERT_NE(editor, nullptr);
    for (const auto& [control, text] : {std::pair{"TXT_DocumentNumar", "F2"},
                                        {"TXT_DocumentData", "01.03.2024"},
                                        {"TXT_ReceptieData", "02.03.2024"},
                                        {"Combo_Furnizor", "S1"},
                                        {"Combo_Moneda", "EUR"},
                                        {"TXT_Curs", "4,97"},
                                        {"TXT_Observatii", "unu\r\ndoi"}})
        editor->setControlValue(QLatin1String(control), QLatin1String(text));
    // Unloading runs the closing path, which also stores the document: the count below finds F2.
    registry().unload(editor);
    const QByteArray written = readFile();
    EXPECT_TRUE(written.contains("Combo_Furnizor=S1\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("TXT_Curs=4,97\r\n"));
    EXPECT_TRUE(written.contains("TXT_Observatii=unu|doi\r\n"));
    EXPECT_TRUE(written.contains("TXT_ProcTVA=19\r\n"));
    // The number, the reception date and the check boxes belong to one document, so they must not
    // reach the next.
    EXPECT_FALSE(written.contains("TXT_DocumentNumar"));
    EXPECT_FALSE(written.contains("TXT_ReceptieData"));
    EXPECT_FALSE(written.contains("Check_"));
    EXPECT_TRUE(written.startsWith("Combo_TipDocument=")) << written.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet WHERE Document_Numar = 'F2'")),
              QStringLiteral("1"));

    // Mode 1 opens for a modify. The changed carrier must not appear, so the file is compared byte
    // for byte.
    editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    editor->setControlValue(QStringLiteral("TXT_Transportator"), QStringLiteral("Altul"));
    registry().unload(editor);
    EXPECT_EQ(readFile(), written);
}

} // namespace
