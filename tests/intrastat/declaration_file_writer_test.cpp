/*
 * Seeds a company database, a common database and a save folder, calls writeDeclarationFile, then
 * compares the returned outcome, the files on disk and the last recorded dialog with exact
 * expectations. The fixture's job and line helpers share one fiscal code, so the month condition
 * of a job finds the lines inserted for it. A normal success means the same bytes in the save
 * folder, the program folder and a fixed STR_1.xml, valid against the schema. A refusal means a
 * critical message that names the faulty field, with earlier copies left as they were.
 */
#include "intrastat/declaration_file_writer.h"

#include "declaration_xml_support.h"
#include "platform/core/paths.h"
#include "platform/dialogs/dialog_recorder.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

namespace qo::intrastat {
namespace {

using platform::db::Connection;
using platform::dialogs::Icon;

// One company's declaration months over the schema's view, written into a save folder of the test.
class DeclarationFileWriter : public qo::test::DbFixture {
protected:
    // The databases must exist before they are opened. InsCodeVersions is emptied so that only the
    // two rows added here can match: one closed over January to December 2015, one from January
    // 2016 with a null end, which leaves it open. The folder path ends in a slash because file
    // names are appended to it directly.
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company_ = open(QLatin1String(Company));
        common_ = open(QLatin1String(platform::db::CommonDatabase));
        common_.execute(QStringLiteral("DELETE FROM InsCodeVersions"));
        addVersions(2015, 1, 2015, 12, "15");
        addVersions(2016, 1, QVariant(), QVariant(), "16");
        saveFolder_ = programFolder() + QStringLiteral("/Declaratii/");
        QDir().mkpath(saveFolder_);
    }

    // The two bounds of the period come first, then ten codes made of a column letter and the
    // version: "15" gives C15, E15, N15 and so on. A code taken from the wrong row or column
    // therefore shows up in the file.
    void addVersions(int y, int m, const QVariant& ye, const QVariant& me, const QString& v) {
        common_.execute(
            QStringLiteral("INSERT INTO InsCodeVersions VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {y, m, ye, me, QString("C" + v), QString("E" + v), QString("N" + v), QString("M" + v),
             QString("D" + v), QString("A" + v), QString("B" + v), QString("J" + v), QString("L" + v),
             QString("U" + v)});
    }

    // A line: position, CN code, fiscal and statistical value, net, unit and quantity, partner VAT country.
    void addLine(const QString& tip, const QString& anul, const QString& luna, int pozitia, const QString& cn,
                 const QVariant& fiscal, const QVariant& stat, const QVariant& net, const QVariant& unit,
                 const QVariant& qty, const QVariant& vatTara = QStringLiteral("FR")) {
        // The countries follow from the flow: "I" goes from DE to RO, the other flow from RO to
        // FR. The fiscal code is a literal that must stay equal to the one in job(), or the month
        // would have no lines. VAT_ID is stored with a blank on each side, so the writer gets
        // untrimmed text.
        company_.execute(
            QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, "
                           "Descriere, Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, "
                           "Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, VAT_Tara, "
                           "VAT_ID) VALUES (?, 'RO12345678', ?, ?, ?, ?, 'Marfa', 'CN', ?, ?, ?, ?, "
                           "?, 1, ?, ?, '1.1', 'DAP', '3', ?, ' 12345678901 ')"),
            {tip, anul, luna, pozitia, cn, tip == "I" ? "DE" : "RO", tip == "I" ? "RO" : "FR", fiscal, stat,
             net, unit, qty, vatTara});
    }

    // Builds a job whose header is complete for a declarant without a representative. Tests then
    // change single fields, so that a refusal can be traced to that change.
    DeclarationFileJob job(const QString& tip, const QString& kind, const QString& anul,
                           const QString& luna) {
        DeclarationFileJob j;
        DeclarationHeader& h = j.header;
        h.tip = tip;
        h.kind = kind;
        h.anul = anul;
        h.luna = luna;
        h.codFiscal = QStringLiteral("RO12345678");
        h.numeCompanie = QStringLiteral("FIRMA TEST SRL");
        h.lastName = QStringLiteral("Popescu");
        h.firstName = QStringLiteral("Ion");
        h.email = QStringLiteral("ion@firma.ro");
        h.phone = QStringLiteral("0211234567");
        h.position = QStringLiteral("Director");
        h.statisticalValue = true;
        // These four conditions repeat the header's keys and must agree with it. The month is
        // passed as the same unpadded text that addLine stores, "3" and not "03".
        j.month.textEquals("TIP", tip)
            .textEquals("Cod_Fiscal", h.codFiscal)
            .textEquals("Anul", anul)
            .textEquals("Luna", luna);
        j.saveFolder = saveFolder_;
        j.company = company_;
        j.common = common_;
        return j;
    }

    // A file that is absent or cannot be opened gives empty bytes, so isEmpty() serves below as
    // the check that nothing was written.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the copy under the program folder, which does not depend on the job's save folder;
    // saveCopy reads the one the user asked for.
    QByteArray programCopy(const QString& name) const {
        return read(platform::paths::progPath(QStringLiteral("System/IntrastatSave/") + name));
    }
    QByteArray saveCopy(const QString& name) const { return read(saveFolder_ + name); }

    // Call it straight after the write: STR_1.xml has one fixed name and is replaced by the next
    // file, and only the last dialog is examined. A failed ASSERT here leaves this helper but not
    // the calling test.
    void expectWrittenAndValid(const QString& name, const char* golden = nullptr) {
        const QByteArray bytes = saveCopy(name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_EQ(programCopy(name), bytes);
        EXPECT_EQ(read(platform::paths::progPath(QStringLiteral("System/IntrastatSave/Machete/STR_1.xml"))),
                  bytes);
        EXPECT_EQ(test::declarationSchemaErrors(bytes), QString());
        if (golden) {
            // The comparison is byte for byte, so indentation and line endings count as much as
            // the values.
            EXPECT_EQ(bytes.toStdString(), test::dataFile(QString::fromLatin1(golden)).toStdString());
        }
        ASSERT_FALSE(dialogs().records().isEmpty());
        const auto& last = dialogs().records().last();
        EXPECT_EQ(last.text, QStringLiteral("A fost generat fisierul \r\n") + saveFolder_ + name);
        EXPECT_EQ(last.icon, Icon::Information);
        EXPECT_FALSE(last.givenTitle.has_value());
    }

    // The message starts with the place of the fault, "Antet" for the header or "Poz n" for a
    // line, followed by the field. Only the dialog is checked here; the written flag and the files
    // are left to the caller.
    void expectRefused(const QString& message) {
        ASSERT_FALSE(dialogs().records().isEmpty());
        const auto& last = dialogs().records().last();
        EXPECT_EQ(last.text, QStringLiteral("Fisierul XML nu a fost generat\r\n") + message);
        EXPECT_EQ(last.icon, Icon::Critical);
        EXPECT_EQ(last.title, QStringLiteral("EROARE"));
    }

    Connection company_, common_;
    QString saveFolder_;
};

TEST_F(DeclarationFileWriter, RevisedArrivalOfOctober2016MatchesItsGoldenFile) {
    // One line has a supplementary unit and quantity, the other has neither, so the golden file
    // covers both forms of an item.
    addLine("I", "2016", "10", 1, "84713000", 1500.40, 1550.5, 12.345, "p/st", 4);
    addLine("I", "2016", "10", 2, "85171300", 230, 240, 0.2, QVariant(), QVariant());
    auto j = job("I", "C-Corectie", "2016", "10");
    j.header.numeCompanie = QStringLiteral("Pod & Co's <SRL>");
    const auto outcome = writeDeclarationFile(j);
    EXPECT_TRUE(outcome.written);
    // The name is the fiscal code without RO, padded with zeros to ten digits, then AR for a
    // revised arrival, then year and month.
    EXPECT_EQ(outcome.fileName, QStringLiteral("0012345678_AR_201610.xml"));
    // Each of the characters &, ', < and > becomes a hyphen, while blanks and letters stay.
    EXPECT_EQ(outcome.cleanedCompanyName, QStringLiteral("Pod - Co-s -SRL-"));
    expectWrittenAndValid(outcome.fileName, "0012345678_AR_201610.xml");
}

TEST_F(DeclarationFileWriter, NewDispatchOfMarch2016MatchesItsGoldenFile) {
    addLine("O", "2016", "3", 1, "84713000", 1000, 1100, 5, QVariant(), QVariant());
    auto j = job("O", "N-Noua", "2016", "3");
    // With a representative the header needs a tax code, name and address of its own; the refusal
    // cases further down show what happens when a part is absent.
    j.header.representative = true;
    j.header.repCui = QStringLiteral("RO987");
    j.header.repName = QStringLiteral("Pod & Co");
    j.header.street = QStringLiteral("Lunga");
    j.header.streetNumber = QStringLiteral("7");
    j.header.postalCode = QStringLiteral("012345");
    j.header.locality = QStringLiteral("179132");
    j.header.county = QStringLiteral("B");
    j.header.fax.clear();
    const auto outcome = writeDeclarationFile(j);
    // A new declaration has no R after the flow letter, and a month of one digit is not padded:
    // March gives 20163.
    EXPECT_EQ(outcome.fileName, QStringLiteral("0012345678_D_20163.xml"));
    expectWrittenAndValid(outcome.fileName, "0012345678_D_20163.xml");
}

TEST_F(DeclarationFileWriter, ValuesAreWholeNumbersOfAtLeastOneInEveryLocale) {
    // The halves show the rounding: 2.50 gives 3 and 12.5 gives 13, where rounding to even would
    // give 2 and 12. The values 0.40 and 0.2 would round to 0 and are raised to 1.
    addLine("I", "2016", "3", 1, "84713000", 2.50, 0.40, 0.2, "p/st", 12.5);
    for (const char* locale : {"ro_RO", "C"}) {
        // Romanian writes a decimal comma and C a point, so a value that passed through locale
        // text would differ between the two rounds.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        auto j = job("I", "N-Noua", "2016", "3");
        const auto outcome = writeDeclarationFile(j);
        const QByteArray file = saveCopy(outcome.fileName);
        EXPECT_TRUE(file.contains(
            "<InvoiceValue>3</InvoiceValue>\r\n             <StatisticalValue>1</StatisticalValue>"
            "\r\n             <NetMass>1</NetMass>\r\n"))
            << locale;
        EXPECT_TRUE(file.contains("<QtyInSupplUnits>13</QtyInSupplUnits>")) << locale;
    }
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale(QStringLiteral("ro_RO")));
}

TEST_F(DeclarationFileWriter, TheVersionRowHoldingTheMonthElseTheOpenRowElseARefusal) {
    struct Case {
        QString anul, luna;
        // December 2015 is the last month of the closed row and still belongs to it. March 2016
        // falls in the open row. May 2013 lies before both rows and falls back to the open one,
        // C16.
        const char* country;
    } cases[] = {{"2015", "12", "C15"}, {"2016", "3", "C16"}, {"2013", "5", "C16"}};
    for (const auto& c : cases) {
        auto j = job("I", "C-Corectie", c.anul, c.luna);
        const auto outcome = writeDeclarationFile(j);
        const QByteArray file = saveCopy(outcome.fileName);
        EXPECT_TRUE(
            file.contains(QByteArray(QByteArray("<InsCodeVersions>\r\n         <CountryVer>") + c.country)))
            << c.anul.toStdString() << "-" << c.luna.toStdString();
        EXPECT_EQ(test::declarationSchemaErrors(file), QString());
    }
    common_.execute(QStringLiteral("DELETE FROM InsCodeVersions"));
    auto j = job("I", "C-Corectie", "2016", "4");
    EXPECT_FALSE(writeDeclarationFile(j).written);
    expectRefused(QStringLiteral("Antet : InsCodeVersions"));
    // The refusal comes before the program copy is written, so no file of that name appears there
    // either.
    EXPECT_TRUE(programCopy(QStringLiteral("0012345678_AR_20164.xml")).isEmpty());
}

TEST_F(DeclarationFileWriter, AMonthWithoutLinesIsWrittenHeaderOnly) {
    struct Case {
        const char* tip;
        const char* kind;
        // Without lines a new declaration changes its root to the Nill form, but a revised one
        // keeps its usual root. The blank after each name makes the match cover the whole element
        // name.
        const char* root;
    } cases[] = {{"I", "N-Noua", "<InsNillArrival "},
                 {"I", "C-Corectie", "<InsRevisedArrival "},
                 {"O", "N-Noua", "<InsNillDispatch "}};
    for (const auto& c : cases) {
        auto j = job(c.tip, c.kind, "2016", "5");
        const auto outcome = writeDeclarationFile(j);
        expectWrittenAndValid(outcome.fileName);
        const QByteArray file = saveCopy(outcome.fileName);
        EXPECT_TRUE(file.contains(c.root)) << c.root;
        EXPECT_FALSE(file.contains("Item")) << c.root;
    }
}

TEST_F(DeclarationFileWriter, RefusalsWriteNothingAndLeaveEarlierCopiesWhole) {
    // The fault is put in the third line, so two good lines precede it: the message must give
    // position 3, and nothing of the good lines may reach the files.
    addLine("O", "2016", "3", 1, "84713000", 10, 10, 1, QVariant(), QVariant());
    addLine("O", "2016", "3", 2, "84713000", 10, 10, 1, QVariant(), QVariant());
    addLine("O", "2016", "3", 3, "84713000", 10, 10, 1, QVariant(), QVariant());
    auto good = job("O", "N-Noua", "2016", "3");
    const QString name = writeDeclarationFile(good).fileName;
    const QByteArray before = saveCopy(name);
    ASSERT_FALSE(before.isEmpty());

    company_.execute(QStringLiteral("UPDATE INTRASTAT SET Cod_NC = '8471300' WHERE Pozitia = 3"));
    EXPECT_FALSE(writeDeclarationFile(good).written);
    expectRefused(QStringLiteral("Poz 3 : Cn8Code"));
    // The code is repaired in the same statement that blanks the country, so the country is the
    // only fault left. A single blank counts as no value.
    company_.execute(
        QStringLiteral("UPDATE INTRASTAT SET Cod_NC = '84713000', VAT_Tara = ' ' WHERE Pozitia = 3"));
    writeDeclarationFile(good);
    expectRefused(QStringLiteral("Poz 3 : PartnerCountryCode"));
    EXPECT_EQ(saveCopy(name), before);
    EXPECT_EQ(programCopy(name), before);
    company_.execute(QStringLiteral("UPDATE INTRASTAT SET VAT_Tara = 'FR' WHERE Pozitia = 3"));

    // Each case spoils one header field of an otherwise valid job: no locality for the
    // representative, a fiscal code of eleven digits, a tab inside a name, a letter in the
    // representative's tax code. The lines were repaired just above, so the header alone causes
    // the refusal.
    struct Case {
        std::function<void(DeclarationHeader&)> change;
        QString message;
    } cases[] = {
        {[](DeclarationHeader& h) {
             h.representative = true, h.repCui = "RO987", h.repName = "R", h.county = "B";
         },
         "Antet : LocalityCode"},
        {[](DeclarationHeader& h) { h.codFiscal = "12345678901"; }, "Antet : VatNr"},
        {[](DeclarationHeader& h) { h.lastName = "Pop\tescu"; }, "Antet : LastName"},
        {[](DeclarationHeader& h) {
             h.representative = true, h.repCui = "RO98X", h.locality = "1", h.county = "B";
         },
         "Antet : DTPDetails VatNr"},
    };
    for (const auto& c : cases) {
        auto j = job("O", "N-Noua", "2016", "3");
        c.change(j.header);
        EXPECT_FALSE(writeDeclarationFile(j).written);
        expectRefused(c.message);
        EXPECT_EQ(saveCopy(name), before);
    }
}

// A save folder the user set and then removed: the message also names where the file was written.
TEST_F(DeclarationFileWriter, AMissingSaveFolderKeepsOnlyTheProgramCopyAndSaysWhere) {
    addLine("I", "2016", "3", 1, "84713000", 10, 10, 1, QVariant(), QVariant());
    auto j = job("I", "N-Noua", "2016", "3");
    j.saveFolder = programFolder() + QStringLiteral("/Nu/Exista/");
    const auto outcome = writeDeclarationFile(j);
    EXPECT_TRUE(outcome.written);
    EXPECT_FALSE(programCopy(outcome.fileName).isEmpty());
    // The writer reports the absent folder and does not create it.
    EXPECT_FALSE(QDir(j.saveFolder).exists());
    const QString written = QDir::toNativeSeparators(
        platform::paths::progPath(QStringLiteral("System/IntrastatSave/") + outcome.fileName));
    // Comparing the whole list proves that this is the only message, so the usual success text is
    // not shown as well. The save folder appears as it was given, the written path with native
    // separators.
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("NU EXISTA DIRECTORUL :") + j.saveFolder +
                                             QStringLiteral("\r\nFisierul a fost scris in : ") + written});
    EXPECT_EQ(dialogs().records().last().icon, Icon::None);
}

TEST_F(DeclarationFileWriter, ACopyThatCannotBeWrittenIsNamedAndNoSuccessIsShown) {
    addLine("I", "2016", "3", 1, "84713000", 10, 10, 1, QVariant(), QVariant());
    auto j = job("I", "N-Noua", "2016", "3");
    // A folder with the file's own name makes opening it for writing fail without any change of
    // permissions.
    QDir().mkpath(saveFolder_ + QStringLiteral("0012345678_A_20163.xml")); // a folder in the file's place
    writeDeclarationFile(j);
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& shown = dialogs().records().last();
    EXPECT_EQ(shown.title, QStringLiteral("EROARE"));
    EXPECT_EQ(shown.icon, Icon::Critical);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("0012345678_A_20163.xml"))) << shown.text.toStdString();
    // The program copy is kept even though the save copy failed.
    EXPECT_FALSE(programCopy(QStringLiteral("0012345678_A_20163.xml")).isEmpty());
}

} // namespace
} // namespace qo::intrastat
