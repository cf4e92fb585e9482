/*
 * Validates a declaration's XML against the test data's declaration.xsd with libxml2. One QString
 * gathers what the schema parser and then the validator report through the callbacks, one line per
 * error. An empty result means the document is valid.
 */
#include "declaration_xml_support.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace qo::intrastat::test {

namespace {

void collect(void* sink, const xmlError* error) {
    auto* text = static_cast<QString*>(sink);
    *text += QStringLiteral("line %1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed());
    *text += QLatin1Char('\n');
}

void structuredCollect(void* sink, xmlErrorPtr error) {
    collect(sink, error);
}

} // namespace

QByteArray dataFile(const QString& name) {
    QFile file(QStringLiteral(QO_INTRASTAT_DATA "/") + name);
    // A file that cannot be opened yields empty bytes, which the schema check turns into "schema
    // unreadable".
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString declarationSchemaErrors(const QByteArray& xml) {
    QString errors;
    const QByteArray xsd = dataFile(QStringLiteral("declaration.xsd"));
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size()));
    xmlSchemaSetParserStructuredErrors(parser, structuredCollect, &errors);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema)
        return QStringLiteral("schema unreadable\n") + errors;
    xmlDocPtr doc =
        xmlReadMemory(xml.constData(), int(xml.size()), "declaration.xml", nullptr, XML_PARSE_NONET);
    // Syntax errors bypass the callbacks, which are set only for the schema steps, hence the fixed
    // text.
    if (!doc) {
        xmlSchemaFree(schema);
        return QStringLiteral("not well-formed\n");
    }
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(valid, structuredCollect, &errors);
    const int result = xmlSchemaValidateDoc(valid, doc);
    // A nonzero result can come without a reported error, and empty text would then pass for
    // valid.
    if (result != 0 && errors.isEmpty())
        errors = QStringLiteral("invalid\n");
    xmlSchemaFreeValidCtxt(valid);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return errors;
}

} // namespace qo::intrastat::test
