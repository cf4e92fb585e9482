/*
 * Checks how text files are decoded, split into lines and written back. Reading accepts UTF-8 with
 * a Windows-1250 fallback and three kinds of line end, while writing produces UTF-8 with CR LF.
 * The helpers bytesOf and writeBytes go round the tested functions, so that the exact bytes on
 * disk can be set and compared.
 */
#include "platform/core/error.h"
#include "platform/core/text_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tf = qo::platform::textfiles;

namespace {

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TextFiles, DecodesUtf8ElseWindows1250) {
    // The encoding is chosen for a whole line, not for each character. In "\xC3\xAE and \xBA" the
    // first two bytes are valid UTF-8, but the stray 0xBA sends the line to the code page, where
    // they read as "Ă®". CR, LF and CR LF each bound such a line, and a leading byte order mark is
    // removed.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("Factura"), QStringLiteral("Factura")},
        {QByteArray("\xC8\x99\xC8\x9B \xC4\x83\xC3\xAE"), QStringLiteral("șț ăî")},
        {QByteArray("\xEF\xBB\xBFTVA"), QStringLiteral("TVA")},
        // Windows-1250: 0xBA s-cedilla, 0xFE t-cedilla, 0xE3 a-breve, 0xEE i-circumflex, 0xAA S-cedilla.
        {QByteArray("\xBA\xFE \xE3\xEE \xAA"), QStringLiteral("şţ ăî Ş")},
        // One invalid sequence sends its own line to the code page, and no other.
        {QByteArray("\xC3\xAE and \xBA"), QStringLiteral("Ă® and ş")},
        {QByteArray("\xC8\x98tefan\r\nBra\xBAov\r\n\xC8\x98tefan"),
         QStringLiteral("Ștefan\r\nBraşov\r\nȘtefan")},
        {QByteArray("\xEF\xBB\xBF\xC8\x98\r\xBA\n\xC3\xAE"), QStringLiteral("Ș\rş\nî")},
        {QByteArray("\x80 euro"), QStringLiteral("€ euro")},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tf::decode(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(TextFiles, SplitsAtCrLfLfOrCr) {
    // A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines, "\n"
    // one empty line and an empty text none. CR LF counts as one end, but "\r\r" as two with an
    // empty line between.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\n"), {QString()}},
        {QString(), {}},
        {QStringLiteral("x\ry\r"), {QStringLiteral("x"), QStringLiteral("y")}},
        {QStringLiteral("a\r\rb\n\r\nc"),
         {QStringLiteral("a"), QString(), QStringLiteral("b"), QString(), QStringLiteral("c")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tf::splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextFiles, WritesUtf8WithoutBomAndCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("valori.txt"));
    // Each of the three kinds of line end becomes CR LF, and one that is CR LF already is not
    // doubled. In the expected bytes the literal must break after \xA3, because the following "a"
    // would be read as another hex digit.
    tf::writeText(path, QStringLiteral("Şoseaua\nţara\r\nend\r"));
    EXPECT_EQ(bytesOf(path), QByteArray("\xC5\x9E"
                                        "oseaua\r\n\xC5\xA3"
                                        "ara\r\nend\r\n"));

    // The earlier content is replaced, not appended to, and the last line gets its CR LF too.
    tf::writeLines(path, {QStringLiteral("unu"), QStringLiteral("doi")});
    EXPECT_EQ(bytesOf(path), QByteArray("unu\r\ndoi\r\n"));
    EXPECT_EQ(tf::readLines(path), QStringList({QStringLiteral("unu"), QStringLiteral("doi")}));
}

TEST(TextFiles, ReadsWindows1250FileWithLfLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vechi.txt"));
    writeBytes(path, QByteArray("Bra\xBAov\nT\xE2rgu Mure\xBA\r\n"));
    EXPECT_EQ(tf::readLines(path), QStringList({QStringLiteral("Braşov"), QStringLiteral("Târgu Mureş")}));
}

TEST(TextFiles, FailuresAreErrors) {
    QTemporaryDir dir;
    try {
        tf::readText(dir.filePath(QStringLiteral("lipsa.txt")));
        FAIL() << "no error";
    } catch (const qo::Error& e) {
        // A missing file has its own error number, which callers can test for; the failed write
        // below only has to throw.
        EXPECT_EQ(e.number(), qo::err::FileNotFound);
    }
    EXPECT_THROW(tf::writeText(dir.filePath(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x")),
                 qo::Error);
}
