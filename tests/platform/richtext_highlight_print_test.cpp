// Whole-word highlighting in a note, and printing a note page by page to its very end.
#include "platform/richtext/highlight.h"
#include "platform/richtext/print_document.h"
#include "platform/richtext/rtf_reader.h"
#include "report_support.h"
#include "support/recording_printer.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qo::platform::richtext;

namespace {

const QColor Blue(0, 0, 255);
const QMargins Inch(1440, 1440, 1440, 1440);

// The words of the document drawn in the colour and bold, in document order.
QStringList marked(const QTextDocument& doc, const QColor& colour) {
    QStringList out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            if (fmt.fontWeight() == QFont::Bold && fmt.hasProperty(QTextFormat::ForegroundBrush) &&
                fmt.foreground().color() == colour)
                out << f.text();
        }
    return out;
}

// A note of `paragraphs` numbered paragraphs, each a few lines long, ending with a last sentence.
QByteArray longNote(int paragraphs) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 1; i <= paragraphs; ++i)
        rtf += "Paragraful " + QByteArray::number(i) +
               " descrie masinile automate de prelucrare a datelor si unitatile lor, cu exemple si "
               "exceptii care privesc pozitia tarifara.\\par ";
    rtf += "Acestea sunt ultimele cuvinte ale notei.}";
    return rtf;
}

} // namespace

TEST(RichTextHighlight, WholeWordsInAnyCaseAccumulatingUntilReload) {
    auto doc = RtfReader::toDocument("{\\rtf1 Cai, caii si CAI; cai-ul {\\b cai}\\par decai cai\\par "
                                     "\\u538?ara si \\u539?ara\\u539?ara \\u539?arani}");
    QTextCursor last;
    EXPECT_EQ(highlightWords(*doc, QStringLiteral("cai"), Blue, &last), 5);
    EXPECT_EQ(marked(*doc, Blue), (QStringList{"Cai", "CAI", "cai", "cai", "cai"}));
    // The last occurrence is the one selected.
    EXPECT_EQ(last.selectedText(), QStringLiteral("cai"));
    EXPECT_EQ(last.selectionStart(), int(doc->toPlainText().lastIndexOf(QStringLiteral("cai"))));

    // A second word keeps the first marks; letters with diacritics fold their case too and count as letters.
    const QColor red(255, 0, 0);
    EXPECT_EQ(highlightWords(*doc, QString::fromUtf16(u"\u021Bara"), red, &last), 1);
    EXPECT_EQ(marked(*doc, red), QStringList{QString::fromUtf16(u"\u021Aara")});
    EXPECT_EQ(marked(*doc, Blue).size(), 5);

    // Nothing found and an empty word: no marks, the selection left alone.
    EXPECT_EQ(highlightWords(*doc, QStringLiteral("ai"), Blue, &last), 0);
    EXPECT_EQ(highlightWords(*doc, QString(), Blue, &last), 0);
    EXPECT_EQ(last.selectedText(), QString::fromUtf16(u"\u021Aara"));

    // Loading the note again clears every mark.
    RtfReader::read(QByteArray("{\\rtf1 Cai si cai}"), *doc);
    EXPECT_TRUE(marked(*doc, Blue).isEmpty());
}

// Every page carries the text that paginate() says starts it, and the last page ends with the note's
// last words, even when they are fewer than 100 characters on a page of their own.
TEST(RichTextPrint, LongNotePrintsEveryPageToTheLastWord) {
    auto doc = RtfReader::toDocument(longNote(60));
    qo::test::RecordingPrinter printer;
    const QList<int> starts = paginate(*doc, printer, Inch);
    ASSERT_GT(starts.size(), 2);
    ASSERT_TRUE(printDocument(*doc, printer, Inch));
    const QStringList pages = printer.pages();
    ASSERT_EQ(pages.size(), starts.size());
    const QString plain = doc->toPlainText();
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].startsWith(plain.mid(starts[p], 20))) << pages[p].left(60).toStdString();
    }
    for (int i = 1; i <= 60; ++i)
        EXPECT_TRUE(pages.join(QLatin1Char(' ')).contains(QStringLiteral("Paragraful %1 ").arg(i))) << i;
    EXPECT_TRUE(pages.last().endsWith(QStringLiteral("Acestea sunt ultimele cuvinte ale notei.")));
}

TEST(RichTextPrint, ShortLastPageIsPrintedAndShortNoteTakesOnePage) {
    // Add paragraphs to a note until its last one no longer fits the first page: that paragraph is then
    // alone on page 2, well under 100 characters.
    QByteArray rtf = "{\\rtf1 ";
    qo::test::RecordingPrinter printer;
    int lines = 0;
    std::unique_ptr<QTextDocument> doc;
    do {
        rtf += "Rand " + QByteArray::number(++lines) + "\\par ";
        doc = RtfReader::toDocument(rtf + "Sfarsit.}");
    } while (paginate(*doc, printer, Inch).size() < 2 && lines < 500);
    ASSERT_EQ(paginate(*doc, printer, Inch).size(), 2);
    ASSERT_TRUE(printDocument(*doc, printer, Inch));
    ASSERT_EQ(printer.pages().size(), 2);
    EXPECT_LT(printer.pages().at(1).size(), 100);
    EXPECT_TRUE(printer.pages().at(1).endsWith(QStringLiteral("Sfarsit.")))
        << printer.pages().at(1).toStdString();

    auto shortNote = RtfReader::toDocument("{\\rtf1 Nota scurta.}");
    qo::test::RecordingPrinter one;
    ASSERT_TRUE(printDocument(*shortNote, one, Inch));
    EXPECT_EQ(one.pages(), QStringList{QStringLiteral("Nota scurta.")});
}

TEST(RichTextPrint, PdfHasOnePagePerPaginatedPage) {
    auto doc = RtfReader::toDocument(longNote(40));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("nota.pdf")));
    const int pages = int(paginate(*doc, printer, Inch).size());
    ASSERT_TRUE(printDocument(*doc, printer, Inch));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(qo::test::pdfPageCount(printer.outputFileName()), pages);

    // A printer that cannot start prints nothing and says so.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/nota.pdf")));
    EXPECT_FALSE(printDocument(*doc, broken, Inch));
}
