/*
 * Checks the text of the Intrastat XML file piece by piece, from its name and root element to the
 * header and the item lines. The helpers supply a complete header and item, and each test changes
 * just the fields it is about. A builder takes the header, the code versions and whether items
 * will follow; items are then added one at a time and finish gives the bytes. Most checks look for
 * exact fragments with their indentation and line ends, so layout counts as well as content.
 */
#include "intrastat/declaration_file_text.h"

#include "declaration_xml_support.h"

#include <gtest/gtest.h>

namespace qo::intrastat {
namespace {

// The ten values of a version row. Tests that need the case without a row pass an empty optional
// instead.
const QStringList Versions = {"2016", "2016", "2016", "1", "2", "3", "4", "5", "6", "7"};

// The contact fields are all filled, so the default texts for empty ones do not appear unless a
// test blanks them. The representative's fields are left alone here.
DeclarationHeader header(const QString& tip, const QString& kind, const QString& anul, const QString& luna) {
    DeclarationHeader h;
    h.tip = tip;
    h.kind = kind;
    h.anul = anul;
    h.luna = luna;
    h.codFiscal = "RO12345678";
    h.numeCompanie = "FIRMA TEST SRL";
    h.lastName = "Popescu";
    h.firstName = "Ion";
    h.email = "ion@firma.ro";
    h.phone = "0211234567";
    h.fax = "0211234568";
    h.position = "Director";
    return h;
}

// Has a value for each optional line, so a line absent from the file is due to the flow, the year
// or a flag and not to an empty field.
DeclarationItem item() {
    DeclarationItem i;
    i.cn8Code = "84713000";
    i.invoiceValue = "1500";
    i.statisticalValue = "1550";
    i.netMass = "12";
    i.natureOfTransaction = "1.1";
    i.deliveryTerms = "DAP";
    i.modeOfTransport = "3";
    i.countryOfOrigin = "CN";
    i.supplUnitCode = "p/st";
    i.qtyInSupplUnits = "4";
    i.countryOfConsignment = "DE";
    i.countryOfDestination = "FR";
    i.partnerCountryCode = "FR";
    i.partnerVatNr = "12345678901";
    return i;
}

QString fileOf(const DeclarationHeader& h, const QList<DeclarationItem>& items,
               const std::optional<QStringList>& versions = Versions) {
    // Whether there are items must be known at construction, because the root element is chosen
    // from it before the first item arrives.
    DeclarationFileText text(h, versions, !items.isEmpty());
    for (const auto& i : items)
        text.addItem(i);
    return QString::fromUtf8(text.finish());
}

// The code is padded to ten characters after "RO" is removed, and blanks count: "RO 123" leaves
// four characters and gets six zeros. The month is not padded, so January 2015 ends in 20151 and
// October in 201510. A correction adds R to the flow letter.
TEST(DeclarationFileName, PadsTheCodeAndNamesFlowKindYearAndMonth) {
    struct Case {
        QString code, tip, kind, anul, luna, name;
    } cases[] = {
        {"RO123456", "I", "N-Noua", "2015", "1", "0000123456_A_20151.xml"},
        {"RO123456", "I", "N-Noua", "2015", "10", "0000123456_A_201510.xml"},
        {"RO12345678", "I", "C-Corectie", "2016", "10", "0012345678_AR_201610.xml"},
        {"RO12345678", "O", "N-Noua", "2016", "3", "0012345678_D_20163.xml"},
        {"RO12345678", "O", "C-Corectie", "2016", "3", "0012345678_DR_20163.xml"},
        {"1234567890", "O", "N-Noua", "2016", "3", "1234567890_D_20163.xml"},       // 10 characters: no zeros
        {"12RO34RO", "I", "N-Noua", "2016", "3", "0000001234_A_20163.xml"},         // every "RO" goes
        {"ro1234", "I", "N-Noua", "2016", "3", "0000ro1234_A_20163.xml"},           // lower case stays
        {"RO 123", "I", "N-Noua", "2016", "3", "000000 123_A_20163.xml"},           // no trimming
        {"RO123456789012", "I", "N-Noua", "2016", "3", "123456789012_A_20163.xml"}, // longer: as it is
    };
    for (const auto& c : cases) {
        auto h = header(c.tip, c.kind, c.anul, c.luna);
        h.codFiscal = c.code;
        EXPECT_EQ(declarationFileName(h), c.name) << c.code.toStdString();
    }
}

// Having no items changes the root of a new declaration to the Nill form, while a correction keeps
// its Revised root. The item element depends on the flow alone.
TEST(DeclarationFileName, TheRootFollowsFlowKindAndItems) {
    struct Case {
        QString tip, kind;
        bool items;
        QString root, itemElement;
    } cases[] = {
        {"I", "N-Noua", true, "InsNewArrival", "InsArrivalItem"},
        {"I", "C-Corectie", true, "InsRevisedArrival", "InsArrivalItem"},
        {"O", "N-Noua", true, "InsNewDispatch", "InsDispatchItem"},
        {"O", "C-Corectie", true, "InsRevisedDispatch", "InsDispatchItem"},
        {"I", "N-Noua", false, "InsNillArrival", "InsArrivalItem"},
        {"O", "N-Noua", false, "InsNillDispatch", "InsDispatchItem"},
        {"I", "C-Corectie", false, "InsRevisedArrival", "InsArrivalItem"},
        {"O", "C-Corectie", false, "InsRevisedDispatch", "InsDispatchItem"},
    };
    for (const auto& c : cases) {
        const auto kind = DeclarationKind::of(header(c.tip, c.kind, "2016", "3"));
        EXPECT_EQ(kind.rootElement(c.items), c.root);
        EXPECT_EQ(kind.itemElement(), c.itemElement);
    }
}

// Each character gets its own dash and the text keeps its length. Double quotes and blanks are
// left as they are.
TEST(DeclarationFileText, CompanyNameCleanUpTurnsEachOfTheEightCharactersIntoADash) {
    EXPECT_EQ(cleanCompanyName("A&B<C>D'E?F%G*H!I \"J\""), "A-B-C-D-E-F-G-H-I \"J\"");
    EXPECT_EQ(cleanCompanyName("Pod & Co"), "Pod - Co");
}

TEST(DeclarationFileText, EveryLineEndsWithCrLfAndTheFileHasNoByteOrderMark) {
    DeclarationFileText text(header("I", "N-Noua", "2016", "3"), Versions, true);
    text.addItem(item());
    const QByteArray bytes = text.finish();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</InsNewArrival>\r\n"));
    // If LF, CR and the CR LF pair all occur equally often, neither character stands alone
    // anywhere. The missing byte order mark follows from the check that the first bytes are the
    // XML declaration.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
    // The schema check returns its errors as text, so empty means that the file is valid.
    EXPECT_TRUE(test::declarationSchemaErrors(bytes).isEmpty())
        << test::declarationSchemaErrors(bytes).toStdString();
}

// Which item lines a file holds, by flow and year.
TEST(DeclarationFileText, ItemLinesFollowTheFlowAndTheYear) {
    struct Case {
        QString tip, anul;
        bool origin, consignment, destination, partner;
    } cases[] = {
        {"O", "2014", false, false, true, false}, {"O", "2015", true, false, true, true},
        {"I", "2014", true, true, false, false},  {"I", "2016", true, true, false, false},
        {"X", "2016", true, false, true, false}, // partner lines need exactly "O"
    };
    // A dispatch gains its origin and partner lines between 2014 and 2015, while an arrival has
    // origin and consignment in both years tested. Flow "X" is treated as a dispatch for origin
    // and destination but gets no partner lines.
    for (const auto& c : cases) {
        const QString file = fileOf(header(c.tip, "N-Noua", c.anul, "3"), {item()});
        // The fragments include indentation and line end, so a line with the right value in the
        // wrong place or layout counts as absent.
        const auto has = [&file](const char* line) { return file.contains(QString::fromLatin1(line)); };
        SCOPED_TRACE(QString(c.tip + " " + c.anul).toStdString());
        EXPECT_EQ(has("             <CountryOfOrigin>CN</CountryOfOrigin>\r\n"), c.origin);
        EXPECT_EQ(has("             <CountryOfConsignment>DE</CountryOfConsignment>\r\n"), c.consignment);
        EXPECT_EQ(has("             <CountryOfDestination>FR</CountryOfDestination>\r\n"), c.destination);
        // The two partner lines are searched for as one text, so they must follow each other
        // directly.
        EXPECT_EQ(has("             <PartnerCountryCode>FR</PartnerCountryCode>\r\n"
                      "             <PartnerVatNr>12345678901</PartnerVatNr>\r\n"),
                  c.partner);
    }
}

// Nature "1.1" gives A code 1 and B code 1.1, whereas "1.0" gives the A code alone. An empty
// nature still writes an empty A element. A unit of just a blank counts as no unit and leaves out
// the whole supplementary block.
TEST(DeclarationFileText, NatureUnitAndStatisticalValueLines) {
    struct Case {
        QString nature, unit;
        bool statistical;
        QStringList present, absent;
    } cases[] = {
        {"1.1",
         "p/st",
         true,
         {"<NatureOfTransactionACode>1</NatureOfTransactionACode>",
          "<NatureOfTransactionBCode>1.1</NatureOfTransactionBCode>",
          "<StatisticalValue>1550</StatisticalValue>",
          "                    <InsSupplUnitsInfo>\r\n                     "
          "<SupplUnitCode>p/st</SupplUnitCode>\r\n"
          "                     <QtyInSupplUnits>4</QtyInSupplUnits>\r\n                   "
          "</InsSupplUnitsInfo>\r\n"},
         {}},
        {"1.0",
         "",
         false,
         {"<NatureOfTransactionACode>1</NatureOfTransactionACode>"},
         {"NatureOfTransactionBCode", "StatisticalValue", "InsSupplUnitsInfo"}},
        {"",
         " ",
         true,
         {"             <NatureOfTransactionACode></NatureOfTransactionACode>\r\n"},
         {"NatureOfTransactionBCode", "InsSupplUnitsInfo"}},
    };
    for (const auto& c : cases) {
        auto h = header("I", "N-Noua", "2016", "3");
        // The item carries a statistical value in all cases, so this flag alone decides whether
        // its line is written.
        h.statisticalValue = c.statistical;
        auto i = item();
        i.natureOfTransaction = c.nature;
        i.supplUnitCode = c.unit;
        const QString file = fileOf(h, {i});
        for (const auto& p : c.present)
            EXPECT_TRUE(file.contains(p)) << p.toStdString();
        for (const auto& a : c.absent)
            EXPECT_FALSE(file.contains(a)) << a.toStdString();
    }
}

TEST(DeclarationFileText, HeaderDefaultsEscapingAndTheRepresentativeBlock) {
    auto h = header("I", "N-Noua", "2016", "3");
    // Blanked to bring out the texts that stand in for empty contact fields, such as LAST NAME and
    // TELEFON.
    h.lastName = h.firstName = h.email = h.phone = h.fax = h.position = "";
    h.numeCompanie = "A&B <x>";
    h.representative = true;
    h.repCui = "RO987";
    h.repName = "Pod & Co";
    h.street = "Str. <Lunga>";
    h.postalCode = "012345";
    h.county = "B";
    // Ampersands and less-than signs are escaped but greater-than signs are not. The period pads
    // the month to 03, unlike the file name. The creation time is compared in full, so it cannot
    // come from the clock. Empty address parts keep their elements, but the county is left out
    // although it is set, because no locality is given.
    const QString expected = "    <InsDeclarationHeader>\r\n"
                             "        <VatNr>0012345678</VatNr>\r\n"
                             "        <FirmName>A&amp;B &lt;x></FirmName>\r\n"
                             "        <RefPeriod>2016-03</RefPeriod>\r\n"
                             "        <CreateDt>2016-03-12T16:23:35.625+02:00</CreateDt>\r\n"
                             "        <ContactPerson>\r\n"
                             "        <LastName>LAST NAME</LastName>\r\n"
                             "        <FirstName>FIRST NAME</FirstName>\r\n"
                             "        <Email>EMAIL</Email>\r\n"
                             "        <Phone>TELEFON</Phone>\r\n"
                             "        <Fax>FAX</Fax>\r\n"
                             "        <Position>FUNCTIE</Position>\r\n"
                             "        </ContactPerson>\r\n"
                             "        <DTPDetails>\r\n"
                             "        <VatNr>0000000987</VatNr>\r\n"
                             "        <FirmName>Pod &amp; Co</FirmName>\r\n"
                             "        <DTPAddress>\r\n"
                             "        <Street>Str. &lt;Lunga></Street>\r\n"
                             "        <StreetNumber></StreetNumber>\r\n"
                             "        <Block></Block>\r\n"
                             "        <Stairs></Stairs>\r\n"
                             "        <Apartment></Apartment>\r\n"
                             "        <PostalCode>012345</PostalCode>\r\n"
                             "        </DTPAddress>\r\n"
                             "        </DTPDetails>\r\n"
                             "    </InsDeclarationHeader>\r\n";
    EXPECT_TRUE(fileOf(h, {item()}).contains(expected)) << fileOf(h, {item()}).toStdString();

    // Giving a locality brings in both its own line and the county's, placed before the postal
    // code.
    h.locality = "179132";
    EXPECT_TRUE(fileOf(h, {item()})
                    .contains("        <LocalityCode>179132</LocalityCode>\r\n"
                              "        <CountyCode>B</CountyCode>\r\n"
                              "        <PostalCode>012345</PostalCode>\r\n"));
    // The representative's data is still filled in here; the flag alone removes the block.
    h.representative = false;
    EXPECT_FALSE(fileOf(h, {item()}).contains("DTPDetails"));
}

// The block keeps its opening and closing tags around one blank line when there is no version row.
// With no items either, the new arrival takes the Nill root.
TEST(DeclarationFileText, AVersionBlockWithoutARowHoldsOnlyItsEmptyLine) {
    const QString file = fileOf(header("I", "N-Noua", "2016", "3"), {}, std::nullopt);
    EXPECT_TRUE(file.contains(
        "<InsNillArrival SchemaVersion=\"1.0\" xmlns=\"http://www.intrastat.ro/xml/InsSchema\">\r\n"
        "<InsCodeVersions>\r\n\r\n</InsCodeVersions>\r\n    <InsDeclarationHeader>\r\n"));
}

// 32767 is the largest signed 16-bit number, so 32768 is the first order number that would turn
// negative in such a counter. Numbering starts at 1, which is why the last of the 40000 items
// carries 40000.
TEST(DeclarationFileText, OrderNumbersGoBeyondSixteenBits) {
    DeclarationFileText text(header("I", "C-Corectie", "2016", "3"), Versions, true);
    for (int i = 0; i < 40000; ++i)
        text.addItem(item());
    const QByteArray bytes = text.finish();
    EXPECT_EQ(bytes.count("<InsArrivalItem OrderNr="), 40000);
    EXPECT_TRUE(bytes.contains("        <InsArrivalItem OrderNr=\"32768\">\r\n"));
    EXPECT_TRUE(bytes.contains("        <InsArrivalItem OrderNr=\"40000\">\r\n"));
}

} // namespace
} // namespace qo::intrastat
