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

#include <vector>

namespace qo::platform::readers {

namespace {

QByteArray readAll(const QString& path) {
    requireReadableFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(err::PathFileAccess,
             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
    return file.readAll(); // the file closes with this scope
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray windows1250(QChar c) {
    const auto& table = richtext::codePageTable(1250);
    for (int b = 0x80; b < 256; ++b)
        if (table[std::size_t(b)] == c.unicode())
            return QByteArray(1, char(b));
    return QString(c).toUtf8();
}

// The line ends of the file: LF or CR LF; a final line end starts no further line.
std::vector<QByteArrayView> linesOf(const QByteArray& bytes) {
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

void write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(err::PathFileAccess,
             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

QByteArray delimiterBytes(const QString& word, bool utf8File) {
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

QByteArray convertNumber(QByteArray field, const QString& numberFormat, bool decimalCommaLocale) {
    if (numberFormat == QLatin1String("RO")) {
        field.removeIf([](char c) { return c == '.'; });
        if (!decimalCommaLocale)
            field.replace(',', '.');
    } else if (numberFormat == QLatin1String("EN")) {
        field.removeIf([](char c) { return c == ','; });
        if (decimalCommaLocale)
            field.replace('.', ',');
    }
    return field;
}

QString prepareDelimitedText(const QString& sourcePath, const DelimitedStructure& structure,
                             bool decimalCommaLocale) {
    if (structure.delimiter.isEmpty())
        fail(InvalidArgument, QStringLiteral("The structure names no delimiter for the text file %1.")
                                  .arg(QDir::toNativeSeparators(sourcePath)));
    const QByteArray source = readAll(sourcePath);
    const QByteArray delimiter = delimiterBytes(structure.delimiter, isUtf8(source));
    const bool convert =
        structure.numberFormat == QLatin1String("RO") || structure.numberFormat == QLatin1String("EN");

    const std::vector<QByteArrayView> lines = linesOf(source);
    std::size_t next = 0;
    QByteArray out;
    out.reserve(source.size() + source.size() / 8 + 64);
    if (structure.columnHeader && next < lines.size())
        out += lines[next++];

    std::vector<QByteArrayView> fields;
    std::vector<QByteArray> converted; // the converted text of a field, else empty
    std::vector<bool> isConverted;
    QByteArray joined;
    for (; next < lines.size(); ++next) {
        splitInto(lines[next], delimiter, fields);
        if (convert) {
            converted.assign(fields.size(), QByteArray());
            isConverted.assign(fields.size(), false);
            for (const DelimitedStructure::Column& c : structure.columns) {
                if (c.number < 1 || std::size_t(c.number) > fields.size())
                    fail(SubscriptOutOfRange,
                         QStringLiteral("Line %1 of %2 has %3 fields; the structure reads column %4.")
                             .arg(next + 1)
                             .arg(QDir::toNativeSeparators(sourcePath))
                             .arg(fields.size())
                             .arg(c.number));
                const std::size_t i = std::size_t(c.number - 1);
                if (c.isNumber && !isConverted[i]) {
                    converted[i] =
                        convertNumber(fields[i].toByteArray(), structure.numberFormat, decimalCommaLocale);
                    isConverted[i] = true;
                }
            }
        }
        joined.clear();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            joined += convert && isConverted[i] ? QByteArrayView(converted[i]) : fields[i];
            joined += delimiter;
        }
        joined.removeIf([](char c) { return c == '"'; });
        out += "\r\n";
        out += joined;
    }
    out += "\r\n";

    const QString copy = normalisedCopyPath(sourcePath);
    write(copy, out);
    writeSchemaIni(QFileInfo(copy).path(), QFileInfo(copy).fileName(), structure.schemaIniBody);
    return copy;
}

void writeFixedSchemaIni(const QString& sourcePath, const QString& schemaIniBody) {
    const QFileInfo info(sourcePath);
    writeSchemaIni(info.path(), info.fileName(), schemaIniBody);
}

} // namespace qo::platform::readers
