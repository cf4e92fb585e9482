// Reading RTF into a document: formats at their positions, the code page of \'hh escapes, \u characters,
// skipped destinations, and malformed input that still shows what it can.
#include "platform/richtext/rtf_reader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using qo::platform::richtext::RtfReader;

namespace {

std::unique_ptr<QTextDocument> read(const char* rtf) {
    return RtfReader::toDocument(QByteArray(rtf));
}

// The format of the character at a position.
QTextCharFormat formatAt(const QTextDocument& doc, int position) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

int find(const QTextDocument& doc, const QString& text) {
    return int(doc.toPlainText().indexOf(text));
}

} // namespace

TEST(RtfReader, CharacterFormatsFollowGroupsAndToggles) {
    auto doc =
        read("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
             "Normal {\\b Gros {\\i gros cursiv} gros} normal \\i cursiv\\i0  drept "
             "\\ul sub\\ulnone  fara {\\ul0 x} \\fs40 mare\\plain  mic \\cf2 albastru\\cf1  rosu\\cf0  auto "
             "\\b\\i\\ul\\fs18\\cf1 toate\\plain  nimic}");
    ASSERT_EQ(
        doc->toPlainText(),
        QStringLiteral("Normal Gros gros cursiv gros normal cursiv drept sub fara x mare mic albastru rosu "
                       "auto toate nimic"));
    struct Case {
        const char* word;
        bool bold, italic, underline;
        double points;
        QColor colour; // invalid: automatic
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const Case cases[] = {
        {"Normal", false, false, false, 12, {}},
        {"Gros", true, false, false, 12, {}},
        {"gros cursiv", true, true, false, 12, {}},
        {"gros normal", true, false, false, 12, {}},
        {"normal cursiv", false, false, false, 12, {}},
        {"cursiv drept", false, true, false, 12, {}},
        {"drept", false, false, false, 12, {}},
        {"sub", false, false, true, 12, {}},
        {"fara", false, false, false, 12, {}},
        {"mare", false, false, false, 20, {}},
        {"mic", false, false, false, 12, {}},
        {"albastru", false, false, false, 12, blue},
        {"rosu", false, false, false, 12, red},
        {"auto", false, false, false, 12, {}},
        {"toate", true, true, true, 9, red},
        {"nimic", false, false, false, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const int at = find(*doc, QLatin1String(c.word));
        ASSERT_GE(at, 0);
        const QTextCharFormat f = formatAt(*doc, at);
        EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold);
        EXPECT_EQ(f.fontItalic(), c.italic);
        EXPECT_EQ(f.fontUnderline(), c.underline);
        EXPECT_DOUBLE_EQ(f.fontPointSize(), c.points);
        EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), c.colour.isValid());
        if (c.colour.isValid()) {
            EXPECT_EQ(f.foreground().color(), c.colour);
        }
    }
}

TEST(RtfReader, ParagraphsLinesTabsAndAlignment) {
    auto doc = read("{\\rtf1 \\qc Titlu\\par \\pard Stanga\\line rand\\tab coloana\\par \\qr Dreapta\\par "
                    "{\\qc in grup\\par}dupa grup}");
    ASSERT_EQ(doc->blockCount(), 5);
    const QTextBlock b0 = doc->findBlockByNumber(0);
    EXPECT_EQ(b0.text(), QStringLiteral("Titlu"));
    EXPECT_EQ(b0.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlock b1 = b0.next();
    EXPECT_EQ(b1.text(),
              QStringLiteral("Stanga") + QChar(QChar::LineSeparator) + QStringLiteral("rand\tcoloana"));
    EXPECT_EQ(b1.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(b1.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(b1.next().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The group's centring ended with it; the paragraph after takes the alignment outside (right).
    EXPECT_EQ(doc->lastBlock().text(), QStringLiteral("dupa grup"));
    EXPECT_EQ(doc->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfReader, EscapesUseTheDocumentsCodePageAndUnicodeSkipsItsFallback) {
    struct Case {
        const char* rtf;
        const char16_t* text;
    };
    const Case cases[] = {
        // Without \ansicpg the code page is 1250: s and t with comma/cedilla, not Latin-1's º and þ.
        {"{\\rtf1\\ansi \\'aa\\'ba\\'de\\'fe\\'e3\\'c2}", u"ŞşŢţăÂ"},
        {"{\\rtf1\\ansi\\ansicpg1250 \\'ba\\'fe}", u"şţ"},
        {"{\\rtf1\\ansi\\ansicpg1252 \\'ba\\'fe}", u"ºþ"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0}", u"А"},
        // A code page nobody knows reads as 1250.
        {"{\\rtf1\\ansicpg99999 \\'ba}", u"ş"},
        // \uN takes one fallback character by default, \ucN sets how many; negative N counts from 65536.
        {"{\\rtf1 \\u537?a\\u539\\'fe b}", u"șaț b"},
        {"{\\rtf1 \\uc2\\u259??x {\\uc0\\u238 y}\\u194??z}", u"ăx îyÂz"},
        {"{\\rtf1 \\u-3855?}", u"\uF0F1"},
        // A group ends the fallback early.
        {"{\\rtf1 \\uc3\\u259{}abcd}", u"ăabcd"},
        // Escaped braces and backslash, and the blank ending a control word.
        {"{\\rtf1 a\\{b\\}c\\\\d \\b e\\b0  f}", u"a{b}c\\d e f"},
        // Raw bytes above 0x7F are characters of the code page too.
        {"{\\rtf1 \xba\xfe}", u"şţ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(read(c.rtf)->toPlainText(), QString::fromUtf16(c.text));
    }
}

TEST(RtfReader, SkippedDestinationsLeakNoText) {
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1 Arial;}}"
                           "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Titlu ascuns}{\\author Autor}}"
                           "{\\*\\generator Writer 1.0;}{\\*\\unknowndest {nested text} more}"
                           "{\\pict\\pngblip\\picw10 89504e47}{\\pict\\bin6 }{x}\\}y}"
                           "Vizibil {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt legatura}} final}";
    EXPECT_EQ(RtfReader::toDocument(rtf)->toPlainText(), QStringLiteral("Vizibil legatura final"));
}

TEST(RtfReader, TextThatIsNotRtfNullAndDatabaseText) {
    QTextDocument doc;
    RtfReader::read(QByteArray("Nota simpla\nrand doi"), doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Nota simpla\nrand doi"));
    RtfReader::read(QByteArray("\xba\xfe"), doc); // not UTF-8: Windows-1250
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("şţ"));
    RtfReader::read(QVariant("{\\rtf1 x}"), doc);
    RtfReader::read(QVariant(), doc);
    EXPECT_TRUE(doc.isEmpty());
    RtfReader::read(QVariant("{\\rtf1 x}"), doc);
    RtfReader::read(QVariant(QMetaType(QMetaType::QString)), doc); // Null from the database
    EXPECT_TRUE(doc.isEmpty());
    // RTF held as text: characters outside ASCII stay as they are, escapes still use the code page.
    RtfReader::read(QVariant(QStringLiteral("  {\\rtf1 Ţară \\'ba}")), doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Ţară ş"));
    RtfReader::read(QVariant(QByteArray("{\\rtf1 octeti \\b x}")), doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("octeti x"));
}

// Broken input shows what can be read: nothing is lost before the break and nothing throws or crashes.
TEST(RtfReader, MalformedInputShowsWhatCanBeRead) {
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1 fara sfarsit", QStringLiteral("fara sfarsit")},
        {"{\\rtf1 {\\b deschis {\\i mai adanc", QStringLiteral("deschis mai adanc")},
        {"{\\rtf1 inchis}} dupa}", QStringLiteral("inchis")},
        {"{\\rtf1 a}}}}}}{\\b b}", QStringLiteral("a")},
        {"{\\rtf1 taiat \\'4", QStringLiteral("taiat ")},
        {"{\\rtf1 taiat \\'zz ok}", QStringLiteral("taiat zz ok")},
        {"{\\rtf1 taiat \\", QStringLiteral("taiat ")},
        {"{\\rtf1 \\necunoscut123 text \\altul-5 mai}", QStringLiteral("text mai")},
        {"{\\rtf1 \\fs99999999999999999999 mare \\fs0 \\fs-4 \\cf99999999999 x \\uc99999999\\u65? y}",
         QStringLiteral("mare x A")},
        {"{\\rtf1 \\u99999999?a \\u-99999?b}", QStringLiteral("a b")},
        {"{\\rtf1 \\bin999999999 ascuns", QString()},
        {"{\\rtf1 \\colortbl\\red999;\\cf1 c}", QString()},
        {"{\\rtf1 {\\colortbl;\\red1\\colortbl\\green2;}\\cf1 c\\cf2  d}", QStringLiteral("c d")},
        {"{\\rtf1 \\* ascuns}", QString()},
        {QByteArray("{\\rtf1 nul\0 aici}", 17), QStringLiteral("nul aici")},
        {"{\\rtf1 " + QByteArray(5000, '{') + "adanc" + QByteArray(5001, '}') + " afara",
         QStringLiteral("adanc")},
        {"{\\rtf1 " + QByteArray(5000, '{') + "adanc" + QByteArray(5000, '}') + " dupa}",
         QStringLiteral("adanc dupa")},
        {"{\\rtf1 \\" + QByteArray(100000, 'a') + " x}", QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf.left(60).toStdString());
        EXPECT_EQ(RtfReader::toDocument(c.rtf)->toPlainText(), c.text);
    }
}
