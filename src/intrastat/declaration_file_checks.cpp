/*
 * Decides whether a month's declaration may be written and composes its bytes in the same pass.
 * The header is checked first; then each row is read, checked and, as long as nothing has failed,
 * added to the text. One offender, from the header or an item, is enough to leave the bytes empty,
 * so a result carries either bytes or offenders.
 */
#include "intrastat/declaration_file_checks.h"

#include "intrastat/declaration_file_source.h"
#include "server/declaration_item_checks.h"

namespace qo::intrastat {

namespace {

bool tenDigits(const QString& code) {
    if (code.size() != 10)
        return false;
    // The range test accepts ASCII digits only, whereas QChar::isDigit() would also take digits of
    // other scripts.
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString header(const QString& element) {
    return QStringLiteral("Antet : ") + element;
}

// Built from the same three header values as the context in DeclarationFileText, so the items are
// checked for the flow, year and statistical choice they are written with.
server::DeclarationItemContext itemContext(const DeclarationHeader& header) {
    return {header.tip, header.anul.trimmed().toInt(), header.statisticalValue};
}

} // namespace

QStringList headerOffenders(const DeclarationHeader& h, bool versionsFound) {
    QStringList offenders;
    if (!versionsFound)
        offenders << header(QStringLiteral("InsCodeVersions"));
    // The padded code is tested, since that is what the file carries: "RO123456" becomes
    // "0000123456" and passes, while other letters or more than ten digits fail.
    if (!tenDigits(paddedFiscalCode(h.codFiscal)))
        offenders << header(QStringLiteral("VatNr"));
    bool yearOk = h.anul.size() == 4;
    for (const QChar c : h.anul)
        yearOk = yearOk && c.isDigit();
    bool monthOk = false;
    const int month = h.luna.toInt(&monthOk);
    // toInt() reads "003" as 3, so the length is limited as well: the text itself, not the number,
    // goes into the period and the file name.
    if (!yearOk || !monthOk || month < 1 || month > 12 || h.luna.size() > 2)
        offenders << header(QStringLiteral("RefPeriod"));
    const std::pair<const char*, const QString*> texts[] = {
        {"FirmName", &h.numeCompanie}, {"LastName", &h.lastName}, {"FirstName", &h.firstName},
        {"Email", &h.email},           {"Phone", &h.phone},       {"Fax", &h.fax},
        {"Position", &h.position}};
    for (const auto& [element, text] : texts)
        if (server::hasDeclarationControlCharacter(*text))
            offenders << header(QString::fromLatin1(element));
    // Without a representative the DTPDetails block is not written, so its fields cannot hold the
    // file back.
    if (!h.representative)
        return offenders;
    if (!tenDigits(paddedFiscalCode(h.repCui)))
        offenders << header(QStringLiteral("DTPDetails VatNr"));
    if (server::isDeclarationBlank(h.locality))
        offenders << header(QStringLiteral("LocalityCode"));
    if (server::isDeclarationBlank(h.county))
        offenders << header(QStringLiteral("CountyCode"));
    const std::pair<const char*, const QString*> representative[] = {{"DTPDetails FirmName", &h.repName},
                                                                     {"Street", &h.street},
                                                                     {"StreetNumber", &h.streetNumber},
                                                                     {"Block", &h.block},
                                                                     {"Stairs", &h.stairs},
                                                                     {"Apartment", &h.apartment},
                                                                     {"LocalityCode", &h.locality},
                                                                     {"CountyCode", &h.county},
                                                                     {"PostalCode", &h.postalCode}};
    for (const auto& [element, text] : representative) {
        const QString offender = header(QString::fromLatin1(element));
        // LocalityCode and CountyCode may already be listed as blank; the lookup keeps each to one
        // line.
        if (server::hasDeclarationControlCharacter(*text) && !offenders.contains(offender))
            offenders << offender;
    }
    return offenders;
}

QString refusalText(const QStringList& offenders) {
    QString text = QStringLiteral("Fisierul XML nu a fost generat");
    for (const QString& offender : offenders.mid(0, MostOffendersShown))
        text += QStringLiteral("\r\n") + offender;
    return text;
}

DeclarationFileContent composeDeclarationFile(const DeclarationHeader& header,
                                              const std::optional<QStringList>& versions,
                                              const DeclarationRowReader& rows) {
    DeclarationFileContent content;
    content.offenders = headerOffenders(header, versions.has_value());
    const qsizetype count = rows.count();
    const server::DeclarationItemContext context = itemContext(header);
    // The row count is needed before the first item is read, because the root element, written
    // first, depends on whether there are items.
    DeclarationFileText text(header, versions, count > 0, count);
    for (qsizetype i = 0; i < count; ++i) {
        const DeclarationItem item = rows.item(i);
        const QStringList failing = server::failingItemFields(item, context);
        if (!failing.isEmpty()) {
            // The limit is tested once per item, not per field: with 9 entries listed, an item
            // failing on 3 fields brings the list to 12, and refusalText() cuts it to 10.
            if (content.offenders.size() < MostOffendersShown) {
                const QString position = QStringLiteral("Poz ") + rows.pozitia(i) + QStringLiteral(" : ");
                for (const QString& element : failing)
                    content.offenders << position + element;
            }
            continue;
        }
        // After the first offender the text would be thrown away, so later rows are only checked.
        if (content.offenders.isEmpty())
            text.addItem(item);
    }
    if (content.offenders.isEmpty())
        content.bytes = text.finish();
    return content;
}

} // namespace qo::intrastat
