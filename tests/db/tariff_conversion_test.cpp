// The shipped customs tariff: the converter over small files, and the common database its scripts build
// from the statistics institute's file of 2024.
#include "support/db_fixture.h"

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "server/tools/tariff_conversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::server::tariff;

namespace {

// QO_SOURCE_DIR is joined to the path at compile time, so the test reads the file from the source
// tree and needs that tree at run time.
const QString CnSource = QStringLiteral(QO_SOURCE_DIR "/src/server/tools/data/CN_2024.xml.gz");
// The number of the first tariff script. The committed names carry it, so it must change together
// with them: numbering from 19 gives 0019 first.
constexpr int FirstScript = 19;

QByteArray nomenclature(const QString& items) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                           "<InsNomenclature xmlns=\"http://www.intrastat.ro/xml/NomenclaturesSchema\">"
                           "<Id>CN</Id><Version>2024</Version>") +
            items + QStringLiteral("</InsNomenclature>"))
        .toUtf8();
}

// An empty unit or parent leaves its element out altogether instead of writing an empty one. Text
// goes in unescaped, which lets a test pass an entity reference such as "&nedefinit;" as a name.
QString item(const QString& code, const QString& name, const QString& parent, const QString& unit = {},
             int level = 1) {
    return QStringLiteral("<Item><Code>%1</Code><NameEn>x</NameEn><NameRo>%2</NameRo><Level>%3</Level>")
               .arg(code, name)
               .arg(level) +
           (unit.isEmpty() ? QString() : QStringLiteral("<RefCode>%1</RefCode>").arg(unit)) +
           (parent.isEmpty() ? QString() : QStringLiteral("<parentCode>%1</parentCode>").arg(parent)) +
           QStringLiteral("</Item>");
}

// A small tree with the file's habits: grouping texts between levels, parents named at other depths,
// a code whose subheading is missing and one whose subheading and heading are both missing.
const QString SmallTree =
    item("I", "SECTIUNEA I - ANIMALE VII", "") + item("II", "SECTIUNEA II - PLANTE", "") +
    item("01", "CAPITOLUL\u00a01 - ANIMALE VII", "I", {}, 2) +
    item("07", "CAPITOLUL 7 - LEGUME", "II", {}, 2) + item("0101", "Cai, magari", "01", {}, 4) +
    item("@1", "Cai", "0101", {}, 5) + item("01012100", "Reproducatori de rasa pura ", "@1", "p/st", 6) +
    item("010129", "Altele", "@1", {}, 6) + item("01012910", "Destinati sacrificarii", "010129", "p/st", 7) +
    item("01012990", "Altele, d'alte", "010129", {}, 7) + item("07011000", "Cartofi de samanta", "07", {}, 4);

struct Row {
    const char* code;
    const char* description;
    const char* parent;
};

// Compares order as well as content. The size check returns from this helper on a mismatch, so the
// loop never indexes past the shorter list; the calling test goes on with its next check.
void expectRows(const QList<TariffRow>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), qsizetype(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].code);
        EXPECT_EQ(got[qsizetype(i)].code, QString::fromUtf8(want[i].code));
        EXPECT_EQ(got[qsizetype(i)].description, QString::fromUtf8(want[i].description));
        EXPECT_EQ(got[qsizetype(i)].parent, QString::fromUtf8(want[i].parent));
    }
}

// Returns the text of the parser's error, or an empty string when the items were accepted. Looking
// for a message in an empty string fails, so input accepted by mistake is caught too.
QString refusal(const QString& items) {
    try {
        parseTariff(nomenclature(items));
    } catch (const Error& e) {
        return e.description();
    }
    return {};
}

// Follows one small tree through both stages, first parseTariff and its levels, then tariffScripts
// and the SQL text made from them.
TEST(TariffConversion, ParentsComeFromCodePrefixesAndMissingOnesAreAdded) {
    const Tariff t = parseTariff(nomenclature(SmallTree));
    EXPECT_EQ(t.year, 2024);
    expectRows(t.sections, {{"I", "SECTIUNEA I - ANIMALE VII", ""}, {"II", "SECTIUNEA II - PLANTE", ""}});
    // A chapter keeps the section the file gives; a no-break space is a plain one.
    expectRows(t.chapters, {{"01", "CAPITOLUL 1 - ANIMALE VII", "I"}, {"07", "CAPITOLUL 7 - LEGUME", "II"}});
    // 0701 is missing: made from its only subheading, itself made from its only code.
    expectRows(t.headings, {{"0101", "Cai, magari", "01"}, {"0701", "Cartofi de samanta", "07"}});
    // The file has no 010121, so it is made from 01012100 and takes its description, without the
    // trailing space. 070110 comes from 07011000 in the same way, while 010129 is the file's own.
    expectRows(t.subheadings, {{"010121", "Reproducatori de rasa pura", "0101"},
                               {"010129", "Altele", "0101"},
                               {"070110", "Cartofi de samanta", "0701"}});
    // The parent is the first six digits of the code, whatever the file names: 01012100 is filed
    // under "@1" but belongs to 010121, and 07011000 is filed under chapter 07 but belongs to
    // 070110.
    expectRows(t.codes, {{"01012100", "Reproducatori de rasa pura", "010121"},
                         {"01012910", "Destinati sacrificarii", "010129"},
                         {"01012990", "Altele, d'alte", "010129"},
                         {"07011000", "Cartofi de samanta", "070110"}});
    EXPECT_EQ(t.codes[0].unit, QStringLiteral("p/st"));
    EXPECT_TRUE(t.codes[2].unit.isEmpty());
    // The two added subheadings are 010121 and 070110; the one added heading is 0701.
    EXPECT_EQ(t.addedSubheadings, 2);
    EXPECT_EQ(t.addedHeadings, 1);
    // Two codes use "p/st", yet the list holds it once.
    EXPECT_EQ(t.units, QStringList{QStringLiteral("p/st")});

    // The grouping text "@1" is no row anywhere; the code rows carry the year's values.
    const QList<ScriptFile> scripts = tariffScripts(t, 7, QStringLiteral("mic.xml"));
    QStringList names;
    QByteArray all;
    for (const ScriptFile& s : scripts) {
        names.append(s.name);
        all += s.text;
    }
    // Numbers run on from the 7 passed in, padded to four digits, with units first and then each
    // level after its parents. The last name also carries chapters 01 and 07, the two in this
    // tree.
    EXPECT_EQ(names, (QStringList{"0007_tarif_2024_um.sql", "0008_tarif_2024_hs_1.sql",
                                  "0009_tarif_2024_hs_2.sql", "0010_tarif_2024_hs_4.sql",
                                  "0011_tarif_2024_hs_6.sql", "0012_tarif_2024_hs_8_01_07.sql"}));
    EXPECT_FALSE(all.contains("@1"));
    // The quotes are part of the search: without them the heading "Cai, magari", which does belong
    // in the scripts, would match.
    EXPECT_FALSE(all.contains("'Cai'"));
    // The apostrophe in "d'alte" is doubled for SQL, the twelve-digit code is the eight digits
    // followed by "0000", and the code has no unit, so NULL is written instead of an empty string.
    EXPECT_TRUE(all.contains("('01012990', '010129900000', 'Altele, d''alte', NULL, 2024, NULL, '010129')"));
}

TEST(TariffConversion, FilesThatDoNotFitTheTreeAreRefused) {
    // A valid section and chapter to build on, so that the item added in a case is what gets
    // refused.
    const QString sectionAndChapter = item("I", "S", "") + item("01", "C", "I");
    struct Case {
        QString items;
        const char* says;
    };
    // Each case breaks one rule and names part of the message it must cause. For 02011000 the
    // missing levels are made from its digits up to heading 0201, where chapter 02 is absent and
    // cannot be made. The long name has 1001 characters, one over the limit.
    const Case cases[] = {
        {sectionAndChapter + item("01A1", "x", "01"), "'01A1': not a tariff code"},
        {sectionAndChapter + item("0101", "x", "01") + item("0101", "y", "01"), "'0101' appears twice"},
        {item("01", "C", "IX"), "the section 'IX'"},
        {sectionAndChapter + item("02011000", "x", "02"), "Heading '0201' has no chapter"},
        {sectionAndChapter + item("0101", "x", "01", "p/st"), "not declarable"},
        {sectionAndChapter + item("0101", QString(1001, QLatin1Char('a')), "01"), "longer than 1000"},
        {sectionAndChapter + QStringLiteral("<Item><Code>0101</Code>"), "not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_TRUE(refusal(c.items).contains(QLatin1String(c.says))) << refusal(c.items).toStdString();
    }
    const QByteArray otherList = nomenclature({}).replace("<Id>CN</Id>", "<Id>Country</Id>");
    EXPECT_THROW(parseTariff(otherList), Error);

    // Files that would write empty or nameless levels, or lose the parser's own words.
    auto refusalOf = [](const QByteArray& bytes) {
        // Takes the whole document as bytes, unlike refusal, because the cases below alter the
        // wrapper or hold bytes that a QString could not carry unchanged.
        try {
            parseTariff(bytes);
        } catch (const Error& e) {
            return e.description();
        }
        return QString();
    };
    EXPECT_TRUE(refusal({}).contains(QLatin1String("no tariff codes"))) << refusal({}).toStdString();
    // A section and a chapter alone are well-formed but hold no eight-digit code, so they are
    // refused like an empty list.
    EXPECT_TRUE(refusal(sectionAndChapter).contains(QLatin1String("no tariff codes")));
    const QByteArray undefinedEntity =
        nomenclature(sectionAndChapter + item("0101", "&nedefinit;", "01") + item("01011000", "x", "0101"))
            .replace("<InsNomenclature ", "<!DOCTYPE InsNomenclature SYSTEM \"ins.dtd\">\n<InsNomenclature ");
    const QString entity = refusalOf(undefinedEntity);
    EXPECT_TRUE(entity.contains(QLatin1String("nedefinit")) && entity.contains(QLatin1String("line 3")))
        << entity.toStdString();
    // Neither value is valid UTF-8: 0xC8 opens a two-byte sequence but "N" cannot continue it, and
    // 0xFF occurs nowhere in UTF-8. One stands inside the list's Id, the other in an extra element
    // after a good Id.
    for (const QByteArray& at : {QByteArray("<Id>C\xC8N</Id>"), QByteArray("<Id>CN</Id><X>\xFF</X>")}) {
        QByteArray notUtf8 = nomenclature(sectionAndChapter + item("01011000", "x", "01"));
        notUtf8.replace("<Id>CN</Id>", at);
        const QString said = refusalOf(notUtf8);
        EXPECT_TRUE(said.contains(QLatin1String("line 2")) && said.contains(QLatin1String("encoded")))
            << said.toStdString();
    }

    // A unit nobody described stops the scripts rather than shipping a unit without words.
    const Tariff t = parseTariff(nomenclature(sectionAndChapter + item("01011000", "x", "01", "Kg Zz")));
    EXPECT_THROW(tariffScripts(t, 1, QStringLiteral("x.xml")), Error);
}

// A second run over the repository's copy of the file writes the committed scripts byte for byte.
TEST(TariffConversion, TheCommittedScriptsAreWhatTheConverterWrites) {
    const Tariff t = parseTariff(readSource(CnSource));
    const QList<ScriptFile> scripts = tariffScripts(t, FirstScript, QStringLiteral("CN_2024.xml.gz"));
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // The scripts are written out and read back, so the comparison covers writeScripts as well as
    // the generated text.
    writeScripts(scripts, out.path());

    // The committed scripts are read from the resources built into the program. Sorting by name
    // gives the order of generation, because the numbers are padded with zeros.
    const QStringList committed =
        QDir(QStringLiteral(":/schema/common"))
            .entryList({QStringLiteral("*_tarif_2024_*.sql")}, QDir::Files, QDir::Name);
    QStringList written;
    for (const ScriptFile& s : scripts) {
        written.append(s.name);
        QFile mine(out.filePath(s.name)), shipped(QStringLiteral(":/schema/common/") + s.name);
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly))
            << s.name.toStdString();
        // EXPECT_TRUE on the comparison keeps a mismatch from printing both scripts in full; the
        // file name is enough to find it.
        EXPECT_TRUE(mine.readAll() == shipped.readAll()) << s.name.toStdString();
    }
    // The loop only visits generated names, so this is what catches a committed script that the
    // converter no longer writes.
    EXPECT_EQ(written, committed);
    // Both totals belong to this source file and must be taken again when another year's file
    // replaces it.
    EXPECT_EQ(t.addedSubheadings, 3792);
    EXPECT_EQ(t.addedHeadings, 271);
}

// An empty fixture: it takes the database helpers from DbFixture and gives the test below its own
// suite name.
class ShippedTariff : public qo::test::DbFixture {};

TEST_F(ShippedTariff, EveryLevelHasItsParentAndEveryUnitStandsInTheList) {
    createDatabases();
    platform::db::Connection c = open(QLatin1String(platform::db::CommonDatabase));
    struct Case {
        const char* sql;
        int expected;
    };
    // The NOT IN rows count orphans, so 0 means that every parent named exists. A NULL parent
    // would slip through NOT IN, which is why the HS_8 row tests for it separately. The three unit
    // rows belong together: 27 units listed, 27 distinct ones used and none used outside the list,
    // so no listed unit is idle either.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM HS_1", 21},
        {"SELECT COUNT(*) FROM HS_2 WHERE HS1_COD NOT IN (SELECT HS1_COD FROM HS_1)", 0},
        {"SELECT COUNT(*) FROM HS_4 WHERE HS2_COD NOT IN (SELECT HS2_COD FROM HS_2)", 0},
        {"SELECT COUNT(*) FROM HS_6 WHERE HS4_COD NOT IN (SELECT HS4_COD FROM HS_4)", 0},
        {"SELECT COUNT(*) FROM HS_8 WHERE HS6_COD IS NULL OR HS6_COD NOT IN (SELECT HS6_COD FROM HS_6)", 0},
        {"SELECT COUNT(*) FROM HS_8 WHERE AN_START = 2024 AND AN_END IS NULL AND HS12_COD = HS8_COD || "
         "'0000'",
         9769},
        {"SELECT COUNT(*) FROM HS8", 9769},
        {"SELECT COUNT(*) FROM UM", 27},
        {"SELECT COUNT(*) FROM HS_8 WHERE UM_SUPL IS NOT NULL AND UM_SUPL NOT IN (SELECT UM_COD FROM UM)", 0},
        {"SELECT COUNT(DISTINCT UM_SUPL) FROM HS_8", 27},
        {"SELECT COUNT(*) FROM HS_Note_2", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(c.scalar(QLatin1String(k.sql)).toInt(), k.expected);
    }
    // Follows one known code through HS8 to its unit, since the counts above would not notice
    // units attached to the wrong codes.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT UM_SUPL FROM HS8 WHERE HS8_COD = ?"), {QStringLiteral("84713000")})
            .toString(),
        QStringLiteral("p/st"));
    // The description is not in the codes' own rows: it comes from the UM list, looked up by the
    // unit's exact spelling, with its point and space.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT UM_DESC FROM UM WHERE UM_COD = '1.000 kwh'")).toString(),
              QStringLiteral("Mie de kilowati-ora"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT HS2_DESC FROM HS_2 WHERE HS2_COD = '97'")).toString(),
              QStringLiteral("CAPITOLUL 97 - OBIECTE DE ARTA, OBIECTE DE COLECTIE SI ANTICHITATl"));
}

} // namespace
