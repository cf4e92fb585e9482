#pragma once

#include "server/declaration_item_checks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The text of the Intrastat declaration file the statistics institute reads: its name, its header and
// items, byte for byte (UTF-8 without BOM, CR LF after every line). Nothing here reads a window or a
// database: the header comes as plain data and the items one at a time.
namespace qo::intrastat {

// The namespace of every declaration file.
inline constexpr const char* DeclarationNamespace = "http://www.intrastat.ro/xml/InsSchema";

// The editor's boxes the file is made of, as their texts stand.
struct DeclarationHeader {
    QString tip;          // "I" arrivals, anything else dispatches
    QString kind;         // "N-Noua" (new) or "C-Corectie" (revised): only the first letter counts
    QString anul;         // four digits
    QString luna;         // 1 to 12, no leading zero
    QString codFiscal;    // the company's fiscal code
    QString numeCompanie; // the company's name as the box shows it (cleaned on writing)
    QString lastName, firstName, email, phone, fax, position;
    bool representative = false; // "Declarant Tert"
    QString repCui, repName, street, streetNumber, block, stairs, apartment, postalCode;
    QString locality, county; // the hidden locality and county codes
    bool statisticalValue = false;
};

// The ten code-list versions of a month, in their element order.
inline const QStringList CodeVersionElements = {QStringLiteral("CountryVer"),
                                                QStringLiteral("EuCountryVer"),
                                                QStringLiteral("CnVer"),
                                                QStringLiteral("ModeOfTransportVer"),
                                                QStringLiteral("DeliveryTermsVer"),
                                                QStringLiteral("NatureOfTransactionAVer"),
                                                QStringLiteral("NatureOfTransactionBVer"),
                                                QStringLiteral("CountyVer"),
                                                QStringLiteral("LocalityVer"),
                                                QStringLiteral("UnitVer")};

// One row of Intrastat_Sursa_Generare as the file takes it, each value in its text
// (server::declarationValueText): the items the server's verification checks by the same rules.
using DeclarationItem = server::DeclarationItem;

// Flow and kind of a declaration.
struct DeclarationKind {
    bool arrival = false; // TXT_Tip "I"
    bool revised = false; // Combo_Tip not beginning with "N"
    static DeclarationKind of(const DeclarationHeader& header);
    QString marker() const;                           // "_A_", "_AR_", "_D_", "_DR_"
    QString rootElement(bool withItems = true) const; // a new declaration without items: the nil root
    QString itemElement() const;
};

// The fiscal code without any capital "RO", preceded by zeros up to 10 characters (longer codes as
// they are).
QString paddedFiscalCode(const QString& code);

// <padded code><marker><year as typed><month as typed>.xml
QString declarationFileName(const DeclarationHeader& header);

// The company name with each of & < > ' ? % * ! turned into "-".
QString cleanCompanyName(const QString& name);

// The month in two digits ("3" -> "03").
QString twoDigitMonth(const QString& luna);

// The file's bytes, built line by line: the header first, then each item, then finish().
class DeclarationFileText {
public:
    // Lines 1 to 34. `versions` holds the ten versions, or nothing for an empty block. `withItems`
    // chooses the root: a new declaration without items goes under the nil root of its flow. The
    // company name is written as given (the caller cleans it).
    DeclarationFileText(const DeclarationHeader& header, const std::optional<QStringList>& versions,
                        bool withItems, qsizetype expectedItems = 0);

    void addItem(const DeclarationItem& item);
    // The root's end tag; the whole file.
    QByteArray finish();

private:
    void line(int blanks, const char* tag, const QString& value);
    void open(int blanks, const char* tag);
    void close(int blanks, const char* tag);

    QByteArray out_;
    QByteArray root_;
    QByteArray itemTag_;
    bool arrival_ = false;
    bool partnerLines_ = false; // dispatches after 2014
    bool origin_ = false;       // arrivals, and dispatches after 2014
    bool statistical_ = false;
    qint32 orderNr_ = 0;
};

} // namespace qo::intrastat
