/*
 * Turns the bytes of text files into strings and lines, and back again. Reading runs from
 * readLines through readText to decode, which chooses an encoding for each line, and then to
 * splitLines. Writing runs from writeLines to writeText, which makes the line ends uniform and
 * replaces the file only when the commit succeeds. Failing to open a file, or to write it, ends in
 * a thrown Error carrying the path.
 */
#include "platform/core/text_files.h"

#include "platform/core/error.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace qo::platform::textfiles {

namespace {

QString fromWindows1250(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    // Without a converter the bytes are read as Latin-1, which gives a character for each byte, so
    // the caller still gets text of the same length.
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    out.reserve(bytes.size() * 2 + 16);
    QByteArray in = bytes; // iconv wants a non-const input pointer
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(outPtr - buffer));
        if (rc == size_t(-1)) {
            // A full buffer is no error: iconv has already moved inPtr and inLeft past what it
            // converted, so the next round carries on from there with an empty buffer.
            if (errno == E2BIG)
                continue;
            // A byte the code page leaves undefined: show a replacement character and go on.
            out.append("\xEF\xBF\xBD");
            // iconv stops at the byte it cannot convert without consuming it; stepping over it by
            // hand is what lets the loop end.
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// One line's bytes: UTF-8 when they are valid UTF-8, else Windows-1250.
QString decodeLine(QByteArrayView line) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    return fromWindows1250(line.toByteArray());
}

} // namespace

QString decode(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // CR and LF never stand inside a character of either encoding, so each line is decoded on its own:
    // one line another program saved in the code page leaves the UTF-8 of the others alone.
    QString text;
    text.reserve(view.size());
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = start;
        while (end < view.size() && !isLineEnd(view.at(end)))
            ++end;
        text += decodeLine(view.sliced(start, end - start));
        // Line ends are copied one by one, so "a\n\nb" keeps its blank line. Since the scan above
        // stops only at a line end or at the end of the bytes, each round moves start forward.
        while (end < view.size() && isLineEnd(view.at(end)))
            text += QLatin1Char(view.at(end++));
        start = end;
    }
    return text;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text.at(i)))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one end: "a\r\n\r\nb" gives "a", "" and "b". Without the skip each LF
        // would add another empty line.
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only text after the last line end makes a further line, so "a\n" gives one line and an empty
    // text gives none.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString toCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out.append(QLatin1String("\r\n"));
            // The LF of an existing pair is consumed here; otherwise the next round would turn it
            // into a second CR LF.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out.append(QLatin1String("\r\n"));
        } else {
            out.append(c);
        }
    }
    return out;
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::standard(err::FileNotFound, path);
    return decode(file.readAll());
}

QStringList readLines(const QString& path) {
    return splitLines(readText(path));
}

void writeText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error::standard(err::PathFileAccess, path);
    const QByteArray bytes = toCrLf(text).toUtf8();
    // A short write leaves before commit(), and QSaveFile then drops its temporary file, so the
    // old contents stay in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error::standard(err::PathFileAccess, path);
}

void writeLines(const QString& path, const QStringList& lines) {
    QString text;
    // writeText() leaves these pairs as they are. A line that itself holds a line break comes back
    // from readLines() as several lines, and an empty list writes an empty file.
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    writeText(path, text);
}

} // namespace qo::platform::textfiles
