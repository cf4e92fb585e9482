#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class QTextDocument;

// Rich text (RTF) as a formatted QTextDocument, for the explanatory notes of the customs tariff.
namespace qo::platform::richtext {

// Reads what notes use of RTF: groups; \par, \line, \tab; \b, \i, \ul/\ulnone, \plain, \fsN, \cfN with
// the \colortbl; \ql, \qc, \qr and \pard; \'hh in the code page of \ansicpg (1250 when none is given);
// \uN with the \ucN count of fallback characters to skip; \{ \} \\. The destinations \fonttbl,
// \stylesheet, \info, \pict and every {\* ...} group are skipped; control words it does not know are
// ignored. Malformed input (unbalanced braces, cut escapes, absurd parameters) shows whatever text
// can be read: reading never fails.
class RtfReader {
public:
    // A new document holding the bytes read. Bytes that do not start with "{\rtf" (blanks before it
    // allowed) are shown as plain text (UTF-8, else Windows-1250).
    static std::unique_ptr<QTextDocument> toDocument(const QByteArray& bytes);

    // Replaces the document's contents and formats with the bytes read, as toDocument() does.
    static void read(const QByteArray& bytes, QTextDocument& document);
    // The same for RTF held as text (a database text column): characters outside ASCII are taken as
    // they are, \'hh escapes still go through the code page.
    static void read(const QString& text, QTextDocument& document);
    // A value read from the database: Null or Empty gives an empty document, a byte array is read as
    // bytes, anything else as text.
    static void read(const QVariant& value, QTextDocument& document);
};

} // namespace qo::platform::richtext
