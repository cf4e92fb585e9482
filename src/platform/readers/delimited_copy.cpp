/*
 * Rewrites a delimited text source on its raw bytes, so the text itself is never converted between
 * code pages. The source is read whole and cut into line and field views that point into that
 * buffer. The result is written through one moving pointer into a single block allocated
 * beforehand. Files are touched only after the last line has been processed, first the copy and
 * then its Schema.ini. The number conversion is shared with appendNumber, so both give the same
 * digits.
 */
#include "platform/readers/delimited_copy.h"

#include "platform/readers/copy_path.h"
#include "platform/readers/schema_ini.h"
#include "platform/readers/source_error.h"
#include "platform/richtext/code_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstring>
#include <vector>

namespace qo::platform::readers {

namespace {

QByteArray readAll(const QString& path) {
    requireReadableFile(path);
    QFile file(path);
    // Opening can still fail after the check above, for instance when the file has gone in
    // between, so it raises here too.
    if (!file.open(QIODevice::ReadOnly))
        fail(err::PathFileAccess,
             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
    return file.readAll(); // the file closes with this scope
}

// The decoded text is thrown away; only the error state matters. Plain ASCII counts as UTF-8,
// which changes nothing for an ASCII delimiter because its bytes are the same in both encodings.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray windows1250(QChar c) {
    // The table leads from byte to character, so the upper half is searched for the character: the
    // euro sign is found at 0x80. A character the code page lacks is given in UTF-8.
    const auto& table = richtext::codePageTable(1250);
    for (int b = 0x80; b < 256; ++b)
        if (table[std::size_t(b)] == c.unicode())
            return QByteArray(1, char(b));
    return QString(c).toUtf8();
}

// The line ends of the file: LF or CR LF; a final line end starts no further line.
std::vector<QByteArrayView> linesOf(const QByteArray& bytes) {
    // The views point into `bytes`, which must outlive them unchanged. "a\r\n\r\nb\n" gives "a",
    // "" and "b"; a CR that does not stand before the LF stays in its line.
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? n : end + 1;
        if (end < 0)
            end = n;
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        lines.emplace_back(bytes.constData() + start, stop - start);
        start = next;
    }
    return lines;
}

// Gives one field more than there are delimiters: "a;;b;" gives "a", "", "b" and "", and an empty
// line gives one empty field. The delimiter must not be empty, or `start` would never advance.
// `fields` is cleared and filled again so that its memory serves line after line.
void splitInto(QByteArrayView line, QByteArrayView delimiter, std::vector<QByteArrayView>& fields) {
    fields.clear();
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = line.indexOf(delimiter, start);
        if (at < 0) {
            fields.push_back(line.sliced(start));
            return;
        }
        fields.push_back(line.sliced(start, at - start));
        start = at + delimiter.size();
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failed
    // write leaves the earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(err::PathFileAccess,
             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

QByteArray delimiterBytes(const QString& word, bool utf8File) {
    // The words match in capitals only; "tab" would be taken as those three letters.
    if (word == QLatin1String("TAB"))
        return QByteArrayLiteral("\t");
    if (word == QLatin1String("SPATIU"))
        return QByteArrayLiteral(" ");
    QByteArray bytes;
    for (const QChar c : word) {
        if (c.unicode() < 0x80)
            bytes += char(c.unicode());
        else
            bytes += utf8File ? QString(c).toUtf8() : windows1250(c);
    }
    return bytes;
}

namespace {

// Writes a field at `out` with the number conversion of its file's format; returns the end.
char* writeNumber(char* out, QByteArrayView field, bool ro, bool en, bool decimalCommaLocale) {
    // Writes at most one byte for each byte read, so room for the field's own length is enough.
    // "1.234,56" as RO loses the point and gives "1234,56" under a decimal comma locale, else
    // "1234.56".
    for (const char c : field) {
        if (ro ? c == '.' : en && c == ',')
            continue;
        if (ro && c == ',' && !decimalCommaLocale)
            *out++ = '.';
        else if (en && c == '.' && decimalCommaLocale)
            *out++ = ',';
        else
            *out++ = c;
    }
    return out;
}

} // namespace

void appendNumber(QByteArray& out, QByteArrayView field, const QString& numberFormat,
                  bool decimalCommaLocale) {
    // Grows by the whole field, the most writeNumber can need, and is then cut back to what was
    // written.
    const qsizetype at = out.size();
    out.resize(at + field.size());
    char* end = writeNumber(out.data() + at, field, numberFormat == QLatin1String("RO"),
                            numberFormat == QLatin1String("EN"), decimalCommaLocale);
    out.truncate(end - out.constData());
}

QString prepareDelimitedText(const QString& sourcePath, const DelimitedStructure& structure,
                             bool decimalCommaLocale) {
    // Refused before the source is read, as splitInto would not end on an empty delimiter.
    if (structure.delimiter.isEmpty())
        fail(InvalidArgument, QStringLiteral("The structure names no delimiter for the text file %1.")
                                  .arg(QDir::toNativeSeparators(sourcePath)));
    const QByteArray source = readAll(sourcePath);
    const QByteArray delimiter = delimiterBytes(structure.delimiter, isUtf8(source));
    const bool ro = structure.numberFormat == QLatin1String("RO");
    const bool en = structure.numberFormat == QLatin1String("EN");
    const bool convert = ro || en;

    const std::vector<QByteArrayView> lines = linesOf(source);
    // The copy is never longer than the source with CR LF and one more delimiter on each line: it is
    // written into that room and cut to its length.
    QByteArray out(source.size() + qsizetype(lines.size() + 1) * (2 + delimiter.size()), Qt::Uninitialized);
    // For "a;b\nc;d" with a header line, the room is 7 + 3 * 3 = 16 bytes, and the copy takes 3
    // for the header, 6 for the data line with its CR LF and 2 for the last line end, 11 in all.
    // Nothing checks the pointer while writing, so a change that lengthens a line must enlarge
    // this room as well.
    char* p = out.data();
    auto write = [&p](QByteArrayView bytes) {
        // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
        if (!bytes.isEmpty())
            std::memcpy(p, bytes.data(), std::size_t(bytes.size()));
        p += bytes.size();
    };
    std::size_t next = 0;
    if (structure.columnHeader && next < lines.size())
        write(lines[next++]);

    std::vector<QByteArrayView> fields;
    std::vector<char> isNumber; // the field is a number column's, converted once
    for (; next < lines.size(); ++next) {
        splitInto(lines[next], delimiter, fields);
        isNumber.assign(fields.size(), 0);
        if (convert) {
            // Every listed column is checked, number or not. An empty line has one field, so it
            // raises as soon as the structure reads column 2. A column listed twice only sets its
            // flag again and is not converted twice.
            for (const DelimitedStructure::Column& c : structure.columns) {
                if (c.number < 1 || std::size_t(c.number) > fields.size())
                    fail(SubscriptOutOfRange,
                         QStringLiteral("Line %1 of %2 has %3 fields; the structure reads column %4.")
                             .arg(next + 1)
                             .arg(QDir::toNativeSeparators(sourcePath))
                             .arg(fields.size())
                             .arg(c.number));
                if (c.isNumber)
                    isNumber[std::size_t(c.number - 1)] = 1;
            }
        }
        // Line ends are written ahead of each data line, as the header was written without one;
        // the end of the last line follows after the loop.
        write("\r\n");
        char* lineStart = p;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (isNumber[i])
                p = writeNumber(p, fields[i], ro, en, decimalCommaLocale);
            else
                write(fields[i]);
            // The last field gets a delimiter too: "1;2" becomes "1;2;".
            write(delimiter);
        }
        // Every double quote of the line goes.
        char* kept = lineStart;
        // Closes the gaps in place, which works because the write position never passes the read
        // position. The quotes go after the split and so do not protect a delimiter: "a;b" within
        // quotes counts as two fields.
        for (char* c = lineStart; c < p; ++c)
            if (*c != '"')
                *kept++ = *c;
        p = kept;
    }
    write("\r\n");
    out.truncate(p - out.constData());

    const QString copy = normalisedCopyPath(sourcePath);
    // The copy goes first: when it cannot be written, the earlier Schema.ini is left as it was.
    writeFile(copy, out);
    writeSchemaIni(QFileInfo(copy).path(), QFileInfo(copy).fileName(), structure.schemaIniBody);
    return copy;
}

void writeFixedSchemaIni(const QString& sourcePath, const QString& schemaIniBody) {
    const QFileInfo info(sourcePath);
    writeSchemaIni(info.path(), info.fileName(), schemaIniBody);
}

} // namespace qo::platform::readers
