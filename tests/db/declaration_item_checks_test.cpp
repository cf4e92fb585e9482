// The forms the institute accepts in the items of a declaration file: which elements an item carries
// by flow and year, and which values each refuses.
#include "server/declaration_item_checks.h"

#include "platform/numbers/decimal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qo::server;

namespace {

// An arrival item the institute accepts, with a supplementary unit.
DeclarationItem goodItem() {
    // Every value here passes failingItemFields for an arrival of 2016, so a test that breaks one
    // field sees only that field's name come back. The partner lines are filled in too, although
    // arrivals skip them, so that the same item also passes as a dispatch.
    DeclarationItem item;
    item.cn8Code = QStringLiteral("84713000");
    item.invoiceValue = QStringLiteral("1200");
    item.statisticalValue = QStringLiteral("1250");
    item.netMass = QStringLiteral("1");
    item.natureOfTransaction = QStringLiteral("1.1");
    item.deliveryTerms = QStringLiteral("EXW");
    item.modeOfTransport = QStringLiteral("3");
    item.countryOfOrigin = QStringLiteral("CN");
    // The unit and the quantity go together: a unit that is not blank makes a quantity above zero
    // compulsory, while a blank unit leaves the quantity unread.
    item.supplUnitCode = QStringLiteral("p/st");
    item.qtyInSupplUnits = QStringLiteral("13");
    item.countryOfConsignment = QStringLiteral("DE");
    item.countryOfDestination = QStringLiteral("RO");
    item.partnerCountryCode = QStringLiteral("DE");
    item.partnerVatNr = QStringLiteral("123456789");
    return item;
}

// The flow, the year, and whether the statistical value is declared; with the last one false, an
// empty statistical value is accepted.
const DeclarationItemContext arrival2016{QStringLiteral("I"), 2016, true};

// One change to an accepted item and the exact list of element names that must come back. The
// lists are compared whole, so an extra name or a different order fails the case as well.
struct FieldCase {
    const char* what;
    std::function<void(DeclarationItem&)> change;
    QStringList failing;
};

// Each row starts from the accepted arrival and breaks it in one way; the element name returned is
// how a caller learns which value was refused.
TEST(DeclarationItemChecks, EachFormRefusedUnderItsElementName) {
    // Builds the change for a single field from a pointer to member. Both the pointer and the
    // value are captured by copy, because the function is kept in the table and runs long after
    // this call has returned. Rows that touch several fields write out their own lambda.
    const auto set = [](QString DeclarationItem::*field, const QString& value) {
        return [field, value](DeclarationItem& item) { item.*field = value; };
    };
    const QStringList none;
    // The nature of transaction is one text checked as two elements, and a bad value is reported
    // under only one of them. An empty text or "0.1" fails the A code alone. "1", "11" and "1.12"
    // begin with a good A digit and fail the B code. "3.0" passes, since a B part of 0 stands for
    // no B code.
    const std::vector<FieldCase> cases = {
        {"accepted as is", [](DeclarationItem&) {}, none},
        {"CN code of 7 digits", set(&DeclarationItem::cn8Code, QStringLiteral("8471300")), {"Cn8Code"}},
        {"CN code with a letter", set(&DeclarationItem::cn8Code, QStringLiteral("8471300A")), {"Cn8Code"}},
        {"CN code with a blank", set(&DeclarationItem::cn8Code, QStringLiteral("8471 300")), {"Cn8Code"}},
        {"CN code empty", set(&DeclarationItem::cn8Code, QString()), {"Cn8Code"}},
        {"invoice value 0", set(&DeclarationItem::invoiceValue, QStringLiteral("0")), {"InvoiceValue"}},
        {"invoice value 000", set(&DeclarationItem::invoiceValue, QStringLiteral("000")), {"InvoiceValue"}},
        {"invoice value with decimals",
         set(&DeclarationItem::invoiceValue, QStringLiteral("2.5")),
         {"InvoiceValue"}},
        {"invoice value negative",
         set(&DeclarationItem::invoiceValue, QStringLiteral("-3")),
         {"InvoiceValue"}},
        {"invoice value missing", set(&DeclarationItem::invoiceValue, QString()), {"InvoiceValue"}},
        {"statistical value 0",
         set(&DeclarationItem::statisticalValue, QStringLiteral("0")),
         {"StatisticalValue"}},
        {"net mass with a comma", set(&DeclarationItem::netMass, QStringLiteral("0,2")), {"NetMass"}},
        {"nature empty", set(&DeclarationItem::natureOfTransaction, QString()), {"NatureOfTransactionACode"}},
        {"nature starting with 0",
         set(&DeclarationItem::natureOfTransaction, QStringLiteral("0.1")),
         {"NatureOfTransactionACode"}},
        {"nature without its B part",
         set(&DeclarationItem::natureOfTransaction, QStringLiteral("1")),
         {"NatureOfTransactionBCode"}},
        {"nature B of 0: no B code", set(&DeclarationItem::natureOfTransaction, QStringLiteral("3.0")), none},
        {"nature without the point",
         set(&DeclarationItem::natureOfTransaction, QStringLiteral("11")),
         {"NatureOfTransactionBCode"}},
        {"nature too long",
         set(&DeclarationItem::natureOfTransaction, QStringLiteral("1.12")),
         {"NatureOfTransactionBCode"}},
        {"origin lower case",
         set(&DeclarationItem::countryOfOrigin, QStringLiteral("cn")),
         {"CountryOfOrigin"}},
        {"origin of three letters",
         set(&DeclarationItem::countryOfOrigin, QStringLiteral("CHN")),
         {"CountryOfOrigin"}},
        {"origin blank", set(&DeclarationItem::countryOfOrigin, QStringLiteral(" ")), {"CountryOfOrigin"}},
        {"quantity in units 0",
         set(&DeclarationItem::qtyInSupplUnits, QStringLiteral("0")),
         {"QtyInSupplUnits"}},
        {"quantity in units missing", set(&DeclarationItem::qtyInSupplUnits, QString()), {"QtyInSupplUnits"}},
        {"no unit: quantity not read",
         [](DeclarationItem& item) {
             // A unit made of a blank counts as no unit, so the quantity "0", refused beside
             // "p/st" above, goes through here.
             item.supplUnitCode = QStringLiteral(" ");
             item.qtyInSupplUnits = QStringLiteral("0");
         },
         none},
        {"consignment country empty",
         set(&DeclarationItem::countryOfConsignment, QString()),
         {"CountryOfConsignment"}},
        {"destination not read on arrivals", set(&DeclarationItem::countryOfDestination, QString()), none},
        {"partner lines not read on arrivals",
         [](DeclarationItem& item) {
             // A dispatch would have both of these refused, the missing country and the control
             // character; an arrival has no partner lines, so neither is reported.
             item.partnerCountryCode.clear();
             item.partnerVatNr = QStringLiteral("1\x01");
         },
         none},
        {"terms empty", set(&DeclarationItem::deliveryTerms, QString()), {"DeliveryTermsCode"}},
        {"mode blank", set(&DeclarationItem::modeOfTransport, QStringLiteral(" ")), {"ModeOfTransportCode"}},
        {"control character in the terms",
         set(&DeclarationItem::deliveryTerms, QStringLiteral("EX\tW")),
         {"DeliveryTermsCode"}},
        {"line break in the mode",
         set(&DeclarationItem::modeOfTransport, QStringLiteral("3\r\n")),
         {"ModeOfTransportCode"}},
        {"C1 control in the unit",
         set(&DeclarationItem::supplUnitCode, QStringLiteral("p\u0085st")),
         {"SupplUnitCode"}},
        {"non-character in the terms",
         set(&DeclarationItem::deliveryTerms, QStringLiteral("EXW\uFFFF")),
         {"DeliveryTermsCode"}},
        {"several at once, in the file's order",
         [](DeclarationItem& item) {
             // The fields are broken in the reverse of the order expected back, which shows that
             // the result follows the order of the elements in the file.
             item.countryOfConsignment = QStringLiteral("D");
             item.netMass = QStringLiteral("0");
             item.cn8Code = QStringLiteral("8471300");
         },
         {"Cn8Code", "NetMass", "CountryOfConsignment"}},
    };
    for (const FieldCase& c : cases) {
        // A fresh item for each row, so that one row's change can't leak into the next.
        DeclarationItem item = goodItem();
        c.change(item);
        EXPECT_EQ(failingItemFields(item, arrival2016), c.failing) << c.what;
    }
}

TEST(DeclarationItemChecks, StatisticalValueCheckedOnlyWhenDeclared) {
    DeclarationItem item = goodItem();
    // The same empty value is checked under both contexts, so the flag alone makes the difference
    // between a refusal and an empty list.
    item.statisticalValue.clear();
    EXPECT_EQ(failingItemFields(item, {QStringLiteral("I"), 2016, true}), QStringList{"StatisticalValue"});
    EXPECT_TRUE(failingItemFields(item, {QStringLiteral("I"), 2016, false}).isEmpty());
}

// The origin and partner lines by flow and year: a dispatch of 2014 or earlier keeps the old form, and
// only exactly "O" has partner lines.
TEST(DeclarationItemChecks, OriginAndPartnerByFlowAndYear) {
    // One item with faults for both flows at once: the names that come back for a row show which
    // lines that flow and year have checked. The destination keeps a well-formed code and so adds
    // no name to any row.
    DeclarationItem broken = goodItem();
    broken.countryOfOrigin.clear();
    broken.countryOfDestination = QStringLiteral("FR");
    broken.countryOfConsignment.clear();
    broken.partnerCountryCode = QStringLiteral(" ");
    broken.partnerVatNr = QStringLiteral("12\x0b");
    struct Case {
        const char* flow;
        int year;
        // The expected answers of writesCountryOfOrigin and writesPartnerLines, held beside the
        // failing names so that the predicates and the checks are tested against the same row.
        bool origin, partner;
        QStringList failing;
    };
    // The dispatch rows sit on either side of the change: 2014 reports nothing even with an empty
    // origin, while 2015 reports the origin and both partner lines. For arrivals the year makes no
    // difference. The lower-case "o" gets neither the partner lines nor the consignment country,
    // only the origin.
    const std::vector<Case> cases = {
        {"I", 2013, true, false, {"CountryOfOrigin", "CountryOfConsignment"}},
        {"I", 2016, true, false, {"CountryOfOrigin", "CountryOfConsignment"}},
        {"O", 2014, false, false, {}},
        {"O", 2015, true, true, {"CountryOfOrigin", "PartnerCountryCode", "PartnerVatNr"}},
        {"o", 2016, true, false, {"CountryOfOrigin"}},
    };
    for (const Case& c : cases) {
        const DeclarationItemContext context{QLatin1String(c.flow), c.year, true};
        EXPECT_EQ(writesCountryOfOrigin(context), c.origin) << c.flow << c.year;
        EXPECT_EQ(writesPartnerLines(context), c.partner) << c.flow << c.year;
        EXPECT_EQ(failingItemFields(broken, context), c.failing) << c.flow << c.year;
    }
}

TEST(DeclarationItemChecks, DispatchWithBlankPartnerCountryRefused) {
    DeclarationItem item = goodItem();
    // The item has a valid destination, and still an empty partner country is refused: the one
    // doesn't stand in for the other.
    item.countryOfDestination = QStringLiteral("DE");
    item.partnerCountryCode.clear();
    EXPECT_EQ(failingItemFields(item, {QStringLiteral("O"), 2016, true}), QStringList{"PartnerCountryCode"});
    // The country is put back before the VAT number is cleared below, so that the last list holds
    // the VAT number alone.
    item.partnerCountryCode = QStringLiteral("DE");
    EXPECT_TRUE(failingItemFields(item, {QStringLiteral("O"), 2016, true}).isEmpty());
    item.partnerVatNr.clear();
    EXPECT_EQ(failingItemFields(item, {QStringLiteral("O"), 2016, true}), QStringList{"PartnerVatNr"});
}

TEST(DeclarationItemChecks, ValueTextAsTheFileCarriesIt) {
    struct Case {
        QVariant value;
        QString text;
    };
    // An invalid variant and a typed null both give empty text; read as a number, the typed null
    // would turn into 0. Doubles and decimals lose needless zeros, 2.0 becoming "2" and 2.50
    // becoming "2.5", and 1e20 is written out in digits with no exponent. Text passes through
    // untouched, its outer blanks included.
    const std::vector<Case> cases = {
        {QVariant(), QString()},
        {QVariant(QMetaType::fromType<qlonglong>()), QString()},
        {QVariant(qlonglong(32767)), QStringLiteral("32767")},
        {QVariant(3), QStringLiteral("3")},
        {QVariant(2.0), QStringLiteral("2")},
        {QVariant(12.5), QStringLiteral("12.5")},
        {QVariant(1e20), QStringLiteral("100000000000000000000")},
        {qo::Decimal::fromString(u"2.50")->toVariant(), QStringLiteral("2.5")},
        {QVariant(QStringLiteral(" 1.1 ")), QStringLiteral(" 1.1 ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(declarationValueText(c.value), c.text) << c.value.toString().toStdString();
}

} // namespace
