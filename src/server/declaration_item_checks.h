#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The forms the statistics institute accepts in the items of a declaration file. The file writer refuses
// a month whose items fail them, and the server's verification flags the same lines, so both read the
// rules from here.
namespace qo::server {

// One item as the view Intrastat_Sursa_Generare delivers it, each value in the text the file carries
// (declarationValueText). The names follow the file's elements; the view's columns are given beside.
struct DeclarationItem {
    QString cn8Code;              // Cod_NC
    QString invoiceValue;         // Val_Fiscala
    QString statisticalValue;     // Val_Stat
    QString netMass;              // Net
    QString natureOfTransaction;  // Nat_Tranz ("A.B")
    QString deliveryTerms;        // Incoterms
    QString modeOfTransport;      // Mod_Transp
    QString countryOfOrigin;      // Tara_Orig
    QString supplUnitCode;        // Cod_UMS
    QString qtyInSupplUnits;      // Val_UMS
    QString countryOfConsignment; // Tara_Exp (arrivals)
    QString countryOfDestination; // Tara_Dest (dispatches)
    QString partnerCountryCode;   // VAT_Tara (dispatches of 2015 on)
    QString partnerVatNr;         // VAT_ID (dispatches of 2015 on)
};

// What decides which elements an item has: the flow letter ("I" arrivals, anything else dispatches;
// the partner lines need exactly "O"), the declaration year, and whether the statistical value is
// declared.
struct DeclarationItemContext {
    QString flow;
    int year = 0;
    bool statisticalValue = false;
};

// The text a view value has in the file: Null and Empty give "", whole numbers their digits, other
// numbers their invariant form (a point, no grouping, no trailing zeros), texts unchanged.
QString declarationValueText(const QVariant& value);

// Blank as the writer tests the supplementary unit: empty or a single blank.
bool isDeclarationBlank(const QString& text);

// A character the file cannot carry: a control character (line breaks and tabs included) or a
// non-character.
bool hasDeclarationControlCharacter(const QString& text);

// Which optional elements an item carries.
bool isArrivalFlow(const QString& flow);
bool writesCountryOfOrigin(const DeclarationItemContext& context);
bool writesPartnerLines(const DeclarationItemContext& context);

// The names of the item's elements whose values the institute refuses, in the order the elements stand
// in the file; empty when the item is accepted. Only the elements the item carries are checked:
// - Cn8Code: exactly 8 digits;
// - InvoiceValue, NetMass, StatisticalValue (when declared), QtyInSupplUnits (when SupplUnitCode is not
//   blank): whole numbers of at least 1, digits only;
// - NatureOfTransactionACode: the first character of Nat_Tranz a digit 1-9; NatureOfTransactionBCode:
//   Nat_Tranz of the form "A.B", A a digit 1-9, B a digit (0 is the nature list's form of a nature
//   without a second digit: the item then has no B code);
// - CountryOfOrigin, CountryOfConsignment or CountryOfDestination, PartnerCountryCode: two capital
//   letters;
// - every element: no control characters (nor the code points U+FFFE, U+FFFF that XML excludes).
// Dispatches of 2014 or earlier carry neither the origin nor the partner lines, so nothing of them is
// checked. Delivery terms, transport mode, the unit code and the partner's VAT number are checked only
// for control characters here; the verification matches them against their lists.
QStringList failingItemFields(const DeclarationItem& item, const DeclarationItemContext& context);

} // namespace qo::server
