/*
 * Decides which elements a declaration item carries and whether their texts have an acceptable
 * form. Values are first turned into file text by declarationValueText, and failingItemFields then
 * judges those texts, not the original numbers. The flow and year tests choose the elements, the
 * small form tests judge each one, and the failing names are collected rather than stopping at the
 * first.
 */
#include "server/declaration_item_checks.h"

#include "platform/core/values.h"
#include "platform/numbers/decimal.h"

namespace qo::server {

namespace {

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts. A
// lowest of '1' serves codes that may not start with 0.
bool isDigit(QChar c, char lowest = '0') {
    return c >= QLatin1Char(lowest) && c <= QLatin1Char('9');
}

bool isCn8Code(const QString& text) {
    if (text.size() != 8)
        return false;
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// Digits only, at least one of them not 0.
bool isWholeOfAtLeastOne(const QString& text) {
    // Works on the characters, so a long number cannot overflow: "007" passes, while "000", "-3"
    // and "12.5" fail.
    if (text.isEmpty())
        return false;
    bool nonZero = false;
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

// A code the file cannot leave empty.
bool isGiven(const QString& text) {
    return !text.trimmed().isEmpty();
}

bool isCountryCode(const QString& text) {
    return text.size() == 2 && text[0] >= QLatin1Char('A') && text[0] <= QLatin1Char('Z') &&
           text[1] >= QLatin1Char('A') && text[1] <= QLatin1Char('Z');
}

// Looks at the first character alone; the rest is left to isNatureAB, so that the A and B codes
// can be reported separately.
bool isNatureA(const QString& text) {
    return !text.isEmpty() && isDigit(text[0], '1');
}

// "A.B"; a B of 0 is the list's form of a nature without a second digit, whose file item has no B code.
bool isNatureAB(const QString& text) {
    return text.size() == 3 && isDigit(text[0], '1') && text[1] == QLatin1Char('.') && isDigit(text[2]);
}

} // namespace

QString declarationValueText(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return {};
    const int id = value.metaType().id();
    if (platform::values::isIntegerMetaType(id))
        return value.toString();
    // Normalizing drops trailing zeros, so a decimal 12.00 becomes "12" and passes as a whole
    // number, while 12.50 becomes "12.5" and does not. A number that Decimal cannot take falls
    // through to its plain text.
    if (platform::values::isNumber(value)) {
        if (const auto number = Decimal::fromVariant(value))
            return number->normalized().toString();
    }
    return value.toString();
}

bool hasDeclarationControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return true;
    }
    return false;
}

// Two blanks are not blank here: the item then counts as having a supplementary unit and needs a
// quantity.
bool isDeclarationBlank(const QString& text) {
    return text.isEmpty() || text == QLatin1String(" ");
}

// The match is exact, so "i" or an empty flow is treated as a dispatch.
bool isArrivalFlow(const QString& flow) {
    return flow == QLatin1String("I");
}

bool writesCountryOfOrigin(const DeclarationItemContext& context) {
    return isArrivalFlow(context.flow) || context.year > 2014;
}

// A flow that is neither "I" nor "O" therefore gets a country of destination and, from 2015, an
// origin, but no partner lines.
bool writesPartnerLines(const DeclarationItemContext& context) {
    return context.flow == QLatin1String("O") && context.year > 2014;
}

QStringList failingItemFields(const DeclarationItem& item, const DeclarationItemContext& context) {
    QStringList failing;
    // A control character fails a field even when its form is right, and a field failing both ways
    // is still named once.
    const auto check = [&](const char* name, const QString& text, bool formOk) {
        if (!formOk || hasDeclarationControlCharacter(text))
            failing << QLatin1String(name);
    };
    const bool arrival = isArrivalFlow(context.flow);
    check("Cn8Code", item.cn8Code, isCn8Code(item.cn8Code));
    check("InvoiceValue", item.invoiceValue, isWholeOfAtLeastOne(item.invoiceValue));
    if (context.statisticalValue)
        check("StatisticalValue", item.statisticalValue, isWholeOfAtLeastOne(item.statisticalValue));
    check("NetMass", item.netMass, isWholeOfAtLeastOne(item.netMass));
    const bool natureA = isNatureA(item.natureOfTransaction);
    check("NatureOfTransactionACode", item.natureOfTransaction, natureA);
    // The B code is judged only once the A digit is good: "0.1" reports A alone, "1" reports B
    // alone and "1.0" neither.
    if (natureA && !isNatureAB(item.natureOfTransaction))
        failing << QStringLiteral("NatureOfTransactionBCode");
    // Delivery terms and transport mode must hold more than blanks; whether the code exists is not
    // looked at here.
    check("DeliveryTermsCode", item.deliveryTerms, isGiven(item.deliveryTerms));
    check("ModeOfTransportCode", item.modeOfTransport, isGiven(item.modeOfTransport));
    if (writesCountryOfOrigin(context))
        check("CountryOfOrigin", item.countryOfOrigin, isCountryCode(item.countryOfOrigin));
    if (!isDeclarationBlank(item.supplUnitCode)) {
        // Already known not to be blank, so the form is passed as good and only control characters
        // can fail it.
        check("SupplUnitCode", item.supplUnitCode, true);
        check("QtyInSupplUnits", item.qtyInSupplUnits, isWholeOfAtLeastOne(item.qtyInSupplUnits));
    }
    if (arrival)
        check("CountryOfConsignment", item.countryOfConsignment, isCountryCode(item.countryOfConsignment));
    else
        check("CountryOfDestination", item.countryOfDestination, isCountryCode(item.countryOfDestination));
    if (writesPartnerLines(context)) {
        check("PartnerCountryCode", item.partnerCountryCode, isCountryCode(item.partnerCountryCode));
        check("PartnerVatNr", item.partnerVatNr, isGiven(item.partnerVatNr));
    }
    return failing;
}

} // namespace qo::server
