/*
 * Builds the declaration's XML in one byte buffer and derives its file name. The constructor
 * settles the flow, the kind and the optional item lines, and writes everything up to the end of
 * the header; addItem() appends one numbered block per call; finish() closes the root and gives
 * the buffer away. The calls must therefore come in that order, with finish() once and last.
 * Element values pass through line(), which escapes them, and the uneven indents are part of the
 * output.
 */
#include "intrastat/declaration_file_text.h"

namespace qo::intrastat {

namespace {

constexpr const char* Crlf = "\r\n";

// Text that is not a number gives year 0, as in the context used for checking the items.
int yearOf(const DeclarationHeader& header) {
    return header.anul.trimmed().toInt();
}

// Copies the stretches between special characters whole: "A&B" is appended as "A", "&amp;" and
// "B". Going byte by byte is sound in UTF-8, since the bytes of multi-byte characters are all
// above 0x7F and cannot be taken for "&" or "<".
void appendEscaped(QByteArray& out, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    const char* run = p;
    for (; p != end; ++p) {
        if (*p != '&' && *p != '<')
            continue;
        out.append(run, p - run);
        out.append(*p == '&' ? "&amp;" : "&lt;");
        run = p + 1;
    }
    // The rest after the last replaced character, or the whole value when nothing was replaced.
    out.append(run, end - run);
}

void appendBlanks(QByteArray& out, int blanks) {
    out.append(qsizetype(blanks), ' ');
}

} // namespace

DeclarationKind DeclarationKind::of(const DeclarationHeader& header) {
    DeclarationKind kind;
    kind.arrival = server::isArrivalFlow(header.tip);
    // Anything not beginning with a capital "N" counts as revised, an empty text included.
    kind.revised = !header.kind.startsWith(QLatin1Char('N'));
    return kind;
}

QString DeclarationKind::marker() const {
    if (arrival)
        return revised ? QStringLiteral("_AR_") : QStringLiteral("_A_");
    return revised ? QStringLiteral("_DR_") : QStringLiteral("_D_");
}

QString DeclarationKind::rootElement(bool withItems) const {
    // Only a new declaration has a nil root; a revised one without items keeps its InsRevised
    // root.
    if (!revised && !withItems)
        return arrival ? QStringLiteral("InsNillArrival") : QStringLiteral("InsNillDispatch");
    if (arrival)
        return revised ? QStringLiteral("InsRevisedArrival") : QStringLiteral("InsNewArrival");
    return revised ? QStringLiteral("InsRevisedDispatch") : QStringLiteral("InsNewDispatch");
}

QString DeclarationKind::itemElement() const {
    return arrival ? QStringLiteral("InsArrivalItem") : QStringLiteral("InsDispatchItem");
}

QString paddedFiscalCode(const QString& code) {
    QString bare = code;
    // Removes "RO" wherever it stands, so "RO12345678" ends as "0012345678". Small letters stay:
    // "ro123" becomes "00000ro123", which headerOffenders() refuses.
    bare.remove(QStringLiteral("RO"), Qt::CaseSensitive);
    // The length is taken after the removal. The test also keeps the count of zeros from going
    // negative for longer codes.
    if (bare.size() < 10)
        bare.prepend(QString(10 - bare.size(), QLatin1Char('0')));
    return bare;
}

QString declarationFileName(const DeclarationHeader& header) {
    // The month is not padded here, unlike in RefPeriod: a new dispatch of "RO123456" for 2024 and
    // "3" is named "0000123456_D_20243.xml".
    return paddedFiscalCode(header.codFiscal) + DeclarationKind::of(header).marker() + header.anul +
           header.luna + QStringLiteral(".xml");
}

QString cleanCompanyName(const QString& name) {
    QString cleaned = name;
    // One character replaces one character, so the length stays the same: "A & B?" becomes "A -
    // B-".
    for (QChar& c : cleaned) {
        switch (c.unicode()) {
        case '&':
        case '<':
        case '>':
        case '\'':
        case '?':
        case '%':
        case '*':
        case '!':
            c = QLatin1Char('-');
            break;
        default:
            break;
        }
    }
    return cleaned;
}

QString twoDigitMonth(const QString& luna) {
    // The length decides, not the value: "03" and "12" stay as they are, and an empty text stays
    // empty.
    return luna.size() == 1 ? QLatin1Char('0') + luna : luna;
}

DeclarationFileText::DeclarationFileText(const DeclarationHeader& header,
                                         const std::optional<QStringList>& versions, bool withItems,
                                         qsizetype expectedItems) {
    const DeclarationKind kind = DeclarationKind::of(header);
    const server::DeclarationItemContext context{header.tip, yearOf(header), header.statisticalValue};
    arrival_ = kind.arrival;
    // Asked once for the whole file, so its items agree on which optional lines they carry.
    origin_ = server::writesCountryOfOrigin(context);
    partnerLines_ = server::writesPartnerLines(context);
    statistical_ = header.statisticalValue;
    root_ = kind.rootElement(withItems).toUtf8();
    itemTag_ = kind.itemElement().toUtf8();
    // A size estimate that spares repeated growing of the buffer: 100 items reserve 72048 bytes. A
    // longer text still fits, as the array grows when needed.
    out_.reserve(2048 + expectedItems * 700);

    out_.append("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>").append(Crlf);
    out_.append('<').append(root_).append(" SchemaVersion=\"1.0\" xmlns=\"").append(DeclarationNamespace);
    out_.append("\">").append(Crlf);

    out_.append("<InsCodeVersions>").append(Crlf);
    // Without versions the block stays empty; composeDeclarationFile() then lists InsCodeVersions
    // as an offender and does not finish the text.
    if (versions) {
        // value() gives an empty text past the end of the list, so a short list yields empty
        // elements instead of an invalid access.
        for (qsizetype i = 0; i < CodeVersionElements.size(); ++i)
            line(9, CodeVersionElements[i].toLatin1().constData(), versions->value(i));
    }
    out_.append(Crlf);
    out_.append("</InsCodeVersions>").append(Crlf);

    const QString period = header.anul + QLatin1Char('-') + twoDigitMonth(header.luna);
    open(4, "InsDeclarationHeader");
    line(8, "VatNr", paddedFiscalCode(header.codFiscal));
    line(8, "FirmName", header.numeCompanie);
    line(8, "RefPeriod", period);
    line(8, "CreateDt", period + QStringLiteral("-12T16:23:35.625+02:00"));
    open(8, "ContactPerson");
    // The placeholder word replaces only an empty text; one made of blanks is written as it
    // stands.
    const auto orDefault = [](const QString& text, const char* word) {
        return text.isEmpty() ? QString::fromLatin1(word) : text;
    };
    line(8, "LastName", orDefault(header.lastName, "LAST NAME"));
    line(8, "FirstName", orDefault(header.firstName, "FIRST NAME"));
    line(8, "Email", orDefault(header.email, "EMAIL"));
    line(8, "Phone", orDefault(header.phone, "TELEFON"));
    line(8, "Fax", orDefault(header.fax, "FAX"));
    line(8, "Position", orDefault(header.position, "FUNCTIE"));
    close(8, "ContactPerson");
    if (header.representative) {
        open(8, "DTPDetails");
        line(8, "VatNr", paddedFiscalCode(header.repCui));
        line(8, "FirmName", header.repName);
        open(8, "DTPAddress");
        line(8, "Street", header.street);
        line(8, "StreetNumber", header.streetNumber);
        line(8, "Block", header.block);
        line(8, "Stairs", header.stairs);
        line(8, "Apartment", header.apartment);
        // The two codes are written together or not at all: if either is blank, both lines are
        // left out.
        if (!server::isDeclarationBlank(header.locality) && !server::isDeclarationBlank(header.county)) {
            line(8, "LocalityCode", header.locality);
            line(8, "CountyCode", header.county);
        }
        line(8, "PostalCode", header.postalCode);
        close(8, "DTPAddress");
        close(8, "DTPDetails");
    }
    close(4, "InsDeclarationHeader");
}

void DeclarationFileText::addItem(const DeclarationItem& item) {
    appendBlanks(out_, 8);
    // Incremented before use, so the first item gets OrderNr 1 and the numbers follow the calls
    // without gaps.
    out_.append('<').append(itemTag_).append(" OrderNr=\"").append(QByteArray::number(++orderNr_));
    out_.append("\">").append(Crlf);
    line(13, "Cn8Code", item.cn8Code);
    line(13, "InvoiceValue", item.invoiceValue);
    if (statistical_)
        line(13, "StatisticalValue", item.statisticalValue);
    line(13, "NetMass", item.netMass);
    // The first character alone is the A code; the B code below takes the whole text. "11" gives A
    // "1" and B "11", while "20" gives A "2" and no B line because it ends in 0.
    line(13, "NatureOfTransactionACode", item.natureOfTransaction.left(1));
    // back() must not be called on an empty string, hence the test.
    if (!item.natureOfTransaction.isEmpty()) {
        const QChar last = item.natureOfTransaction.back();
        if (last >= QLatin1Char('1') && last <= QLatin1Char('9'))
            line(13, "NatureOfTransactionBCode", item.natureOfTransaction);
    }
    line(13, "DeliveryTermsCode", item.deliveryTerms);
    line(13, "ModeOfTransportCode", item.modeOfTransport);
    if (origin_)
        line(13, "CountryOfOrigin", item.countryOfOrigin);
    // A blank unit code leaves out the whole block, the quantity included.
    if (!server::isDeclarationBlank(item.supplUnitCode)) {
        open(20, "InsSupplUnitsInfo");
        line(21, "SupplUnitCode", item.supplUnitCode);
        line(21, "QtyInSupplUnits", item.qtyInSupplUnits);
        close(19, "InsSupplUnitsInfo");
    }
    // Each item names one partner country: where the goods came from on arrivals, where they go on
    // dispatches.
    if (arrival_)
        line(13, "CountryOfConsignment", item.countryOfConsignment);
    else
        line(13, "CountryOfDestination", item.countryOfDestination);
    if (partnerLines_) {
        line(13, "PartnerCountryCode", item.partnerCountryCode);
        line(13, "PartnerVatNr", item.partnerVatNr);
    }
    appendBlanks(out_, 9);
    out_.append("</").append(itemTag_).append('>').append(Crlf);
}

QByteArray DeclarationFileText::finish() {
    out_.append("</").append(root_).append('>').append(Crlf);
    // A member is not moved implicitly on return; std::move hands over the buffer without copying
    // the whole file.
    return std::move(out_);
}

// An empty value still gives its element, as in "<Fax></Fax>", so leaving a line out is up to the
// caller. The tag is written unescaped and must be a valid element name.
void DeclarationFileText::line(int blanks, const char* tag, const QString& value) {
    appendBlanks(out_, blanks);
    out_.append('<').append(tag).append('>');
    appendEscaped(out_, value);
    out_.append("</").append(tag).append('>').append(Crlf);
}

// Nesting is not tracked: each open() needs its own close() with the same tag, and the indent is
// passed anew each time.
void DeclarationFileText::open(int blanks, const char* tag) {
    appendBlanks(out_, blanks);
    out_.append('<').append(tag).append('>').append(Crlf);
}

void DeclarationFileText::close(int blanks, const char* tag) {
    appendBlanks(out_, blanks);
    out_.append("</").append(tag).append('>').append(Crlf);
}

} // namespace qo::intrastat
