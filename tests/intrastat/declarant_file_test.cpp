/*
 * Checks that the declarant's details survive a trip through a text file of name=value lines, and
 * that a contact person's name splits into first and last name. The fixture puts raw bytes on disk
 * and reads them back itself, so the writer is judged by exact bytes and the reader by input the
 * writer would not produce. The remaining tests join the two, writing what was read and reading it
 * again. All of them work on one path below the fixture's program folder.
 */
#include "intrastat/declarant_file.h"

#include "platform/core/text_files.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

namespace qo::intrastat {
namespace {

class DeclarantFileTest : public test::Fixture {
protected:
    QString path() const { return programFolder() + QStringLiteral("/System/Default/Frm_INTRASTAT.txt"); }
    // QFile does not create missing folders, so the path is made first. The file is opened without
    // text mode, which keeps the line ends exactly as given. A failed assertion leaves this helper
    // but not the calling test.
    void writeBytes(const QByteArray& bytes) const {
        QDir().mkpath(programFolder() + QStringLiteral("/System/Default"));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker text tells a file that could not be opened from one that is empty.
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(DeclarantFileTest, LivesUnderTheProgramFolder) {
    EXPECT_EQ(Declarant_File_Path(), path());
}

TEST_F(DeclarantFileTest, WritesTheTwentyControlsInOrderWithBreaksAsBarsThatStayBarsWhenRead) {
    // Given out of order, in another letter case, with a line break, one control missing and one that
    // is not remembered.
    const DeclarantValues given{{"txt_strada_dec", "Str. Lunga\r\nnr. 5"},
                                {"TDBCombo2", "Turda"},
                                {"Check_Dec_Tert", "1"},
                                {"Combo_Tip", "C-Corectie"},
                                {"TXT_Nume_Dec", "Dec\nSRL"}};
    ASSERT_TRUE(Write_Declarant_File(path(), given));
    // Controls without a value still get a line, names take the writer's own letter case, and
    // Combo_Tip is dropped. A CR LF pair gives one bar, not two.
    EXPECT_EQ(bytes(), QByteArray("TDBCombo2=Turda\r\nTDBCombo1=\r\nTXT_Oras_Dec=\r\nTXT_Judet_Dec=\r\n"
                                  "TXT_Sect_Dec=\r\nTXT_CodPostal_Dec=\r\nTXT_Ap_Dec=\r\nTXT_Sc_Dec=\r\n"
                                  "TXT_BL_Dec=\r\nTXT_Nr_Dec=\r\nTXT_Strada_Dec=Str. Lunga|nr. 5\r\n"
                                  "TXT_Nume_Dec=Dec|SRL\r\nTXT_CUI_Dec=\r\nCheck_Dec_Tert=1\r\nTXT_Email=\r\n"
                                  "TXT_Fax=\r\nTXT_Tel=\r\nTXT_Nume_Prenume=\r\nTXT_Nume_Pers=\r\n"
                                  "TXT_PozitieCompanie=\r\n"));
    const DeclarantValues read = Read_Declarant_File(path());
    ASSERT_EQ(read.size(), 20);
    // Index 10 is the eleventh line of the fixed order.
    EXPECT_EQ(read[10], (QPair<QString, QString>{"TXT_Strada_Dec", "Str. Lunga|nr. 5"}));
}

TEST_F(DeclarantFileTest, ReadingPassesOverWhatIsNoRememberedControlAndDecodesWindows1250) {
    writeBytes("TXT_CUI_Dec=RO99\n"
               "a line without equals\n"
               "=value without a name\n"
               "Combo_Tip=C-Corectie\n"
               "TXT_CodFiscal=RO000\n"
               "txt_nume_dec=\xAA"
               "tef=an\r\n"
               "TXT_Sect_Dec=\n");
    // Values are cut at the first equals sign, so "tef=an" keeps its own. The lone byte AA is not
    // valid UTF-8 and is read as Ş. An empty value is still returned.
    EXPECT_EQ(Read_Declarant_File(path()), (DeclarantValues{{"TXT_CUI_Dec", "RO99"},
                                                            {"TXT_Nume_Dec", QString::fromUtf8("Ştef=an")},
                                                            {"TXT_Sect_Dec", ""}}));
}

// Saved by another program: CR line ends, one line in Windows-1250 among UTF-8 ones. Each line keeps its
// own value and encoding, and the rewrite reads back the same values.
TEST_F(DeclarantFileTest, CrLineEndsAndOneCodePageLineAmongUtf8) {
    // C8 98 is the UTF-8 form of Ș with a comma, while BA alone is ş with a cedilla in
    // Windows-1250, so the two lines need different decoding.
    writeBytes("TXT_Nume_Dec=\xC8\x98tefan SRL\rTXT_Oras_Dec=Bra\xBAov\rTXT_CUI_Dec=RO99\r");
    const DeclarantValues read = Read_Declarant_File(path());
    const DeclarantValues expected{{"TXT_Nume_Dec", QString::fromUtf8("Ștefan SRL")},
                                   {"TXT_Oras_Dec", QString::fromUtf8("Braşov")},
                                   {"TXT_CUI_Dec", "RO99"}};
    EXPECT_EQ(read, expected);
    ASSERT_TRUE(Write_Declarant_File(path(), read));
    DeclarantValues again = Read_Declarant_File(path());
    // The rewrite added the seventeen other controls with empty values; they go before comparing.
    // The town now comes before the name because the writer uses its own order.
    again.removeIf([](const QPair<QString, QString>& v) { return v.second.isEmpty(); });
    EXPECT_EQ(again, (DeclarantValues{expected[1], expected[0], expected[2]}));
}

TEST_F(DeclarantFileTest, AMissingFileGivesNothingAndAFileThatCannotBeWrittenIsReported) {
    // A missing file gives an empty list, not twenty empty controls.
    EXPECT_TRUE(Read_Declarant_File(path()).isEmpty());
    // The folder that should hold the file is a file itself.
    QFile blocker(programFolder() + QStringLiteral("/System"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Write_Declarant_File(path(), {{"TXT_CUI_Dec", "RO99"}}));
}

// The part after the first blank is trimmed: "Ana  Pop " gives "Ana" and "Pop". A leading blank
// leaves the first name empty, and a name without a blank counts wholly as the last name.
TEST(DeclarantContactPerson, SplitsAtTheFirstBlank) {
    const struct {
        const char* person;
        const char* first;
        const char* last;
    } cases[] = {
        {"Ana Maria Pop", "Ana", "Maria Pop"},
        {"Ana  Pop ", "Ana", "Pop"},
        {"Pop", "", "Pop"},
        {" Pop", "", "Pop"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto [first, last] = Split_Contact_Person(QLatin1String(c.person));
        EXPECT_EQ(first, QLatin1String(c.first)) << c.person;
        EXPECT_EQ(last, QLatin1String(c.last)) << c.person;
    }
}

} // namespace
} // namespace qo::intrastat
