/*
 * Fills a QTextDocument from RTF, or from plain text when the input does not start as RTF. The
 * read() overloads settle whether the input is raw bytes or characters, and Parser then goes
 * through it once. Braces save and restore the formatting state, control words change it, and text
 * gathers in a pending run that is inserted when its formatting changes or its paragraph ends. The
 * colour table and the code page are kept outside the group state, so they outlast the group that
 * sets them.
 */
#include "platform/richtext/rtf_reader.h"

#include "platform/richtext/code_page.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <vector>

namespace qo::platform::richtext {

namespace {

// Groups nested deeper than this are counted, not kept: their formatting is the deepest kept group's.
constexpr int MaxDepth = 1000;
constexpr int DefaultHalfPoints = 24; // 12 pt, RTF's default size
constexpr int MaxHalfPoints = 3276;   // 1638 pt, the largest size RTF writers give
constexpr int MaxFallbackSkip = 64;

// Where the text of the current group goes: into the document, nowhere, or into the colour table,
// where only the semicolons matter.
enum class Destination { Text, Skip, ColorTable };

// The formatting of a run of characters. append() compares two of these to decide whether a run
// can go on, so a new field takes part in that through the defaulted operator.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = DefaultHalfPoints;
    int color = 0; // index into the colour table; 0 is the automatic colour
    bool operator==(const CharState&) const = default;
};

// What an opening brace saves and the matching closing brace brings back. Since the destination is
// part of it, a skipped group ends by itself at its closing brace.
struct GroupState {
    CharState chars;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int fallbackSkip = 1; // \ucN: characters standing in for each \uN
};

bool isLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A single-use reader: run() is called once. It holds a view of the input and a cursor into the
// document, so both must outlive it.
class Parser {
public:
    // `rawBytes`: the input's characters above 0x7F are bytes of the document's code page (read from a
    // file or a binary column); otherwise they are characters already.
    Parser(QStringView input, bool rawBytes, QTextDocument& document)
        : in_(input), rawBytes_(rawBytes), cursor_(&document), codePage_(&codePageTable(1250)) {}

    void run() {
        const qsizetype n = in_.size();
        while (pos_ < n) {
            const QChar c = in_[pos_++];
            switch (c.unicode()) {
            case '{':
                openGroup();
                break;
            // Input after the brace that closes the outermost group is not read.
            case '}':
                if (!closeGroup()) {
                    finish();
                    return;
                }
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (c.unicode() >= 0x20 || c.unicode() == '\t')
                    text(rawBytes_ && c.unicode() >= 0x80 ? QChar((*codePage_)[c.unicode() & 0xFF]) : c);
                break;
            }
        }
        finish(); // a document cut short shows what it held
    }

private:
    void openGroup() {
        fallbackLeft_ = 0;
        if (stack_.size() >= size_t(MaxDepth)) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
    }

    // False when the outermost group closed: the document ends there.
    bool closeGroup() {
        fallbackLeft_ = 0;
        // The groups that were only counted are the innermost ones, so they close first. With 1002
        // open groups, 1000 are on the stack and the first two closing braces just lower the
        // count.
        if (overflow_ > 0) {
            --overflow_;
            return true;
        }
        // The outermost state is not restored, so finish() still sees the alignment the document
        // ended with.
        if (stack_.size() <= 1)
            return false;
        state_ = stack_.back();
        stack_.pop_back();
        return true;
    }

    // Called with pos_ just past the backslash. Either a word of letters with an optional number
    // follows, such as \fs24, or a single symbol, such as \~.
    void control() {
        const qsizetype n = in_.size();
        if (pos_ >= n)
            return;
        const QChar c = in_[pos_];
        if (isLetter(c)) {
            const qsizetype start = pos_;
            while (pos_ < n && isLetter(in_[pos_]))
                ++pos_;
            const QStringView word = in_.sliced(start, pos_ - start);
            bool negative = false;
            // A minus belongs to the word only when a digit follows it; otherwise it stays in the
            // input as text.
            if (pos_ + 1 < n && in_[pos_] == QLatin1Char('-') && isDigit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            bool hasParam = false;
            qint64 value = 0;
            while (pos_ < n && isDigit(in_[pos_])) {
                hasParam = true;
                // Further digits are consumed but no longer added, so the value cannot overflow 64
                // bits. It is then cut to the largest int, whose negative also fits an int.
                if (value < 10'000'000'000LL)
                    value = value * 10 + (in_[pos_].unicode() - '0');
                ++pos_;
            }
            value = std::min<qint64>(value, std::numeric_limits<int>::max());
            if (pos_ < n && in_[pos_] == QLatin1Char(' '))
                ++pos_; // the delimiter belongs to the word
            controlWord(word, hasParam, int(negative ? -value : value));
            return;
        }
        ++pos_;
        switch (c.unicode()) {
        case '\'': {
            // Two hex digits make one byte of the code page: \'9A is 9 * 16 + 10 = 154. On a bad
            // digit pos_ stays at that character, which is then read as ordinary input, so a
            // closing brace there still closes its group.
            int hi = pos_ < n ? hexValue(in_[pos_]) : -1;
            if (hi < 0)
                return;
            ++pos_;
            int lo = pos_ < n ? hexValue(in_[pos_]) : -1;
            if (lo < 0)
                return;
            ++pos_;
            text(QChar((*codePage_)[hi * 16 + lo]));
            break;
        }
        case '{':
        case '}':
        case '\\':
            text(c);
            break;
        case '~':
            text(QChar(0x00A0));
            break;
        case '_':
            text(QChar(0x2011));
            break;
        case '*':
            // The rest of a group marked with \* is dropped, without looking at which word
            // follows.
            state_.destination = Destination::Skip;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break counts as \par. Unlike \par it does not pass through
            // controlWord(), so the destination is tested here.
            if (state_.destination == Destination::Text)
                paragraph();
            break;
        default:
            break; // other control symbols (\- and the like) show nothing
        }
    }

    void controlWord(QStringView word, bool hasParam, int value) {
        auto is = [&](const char* name) { return word == QLatin1String(name); };
        // Comes before the tests of the destination because binary data also sits in skipped
        // groups, where a byte equal to a brace would otherwise upset the nesting. The count is
        // limited to what is left of the input.
        if (is("bin")) {
            // Binary data: skipped whole, whatever bytes it holds.
            if (hasParam && value > 0)
                pos_ += std::min<qsizetype>(value, in_.size() - pos_);
            return;
        }
        if (is("fonttbl") || is("stylesheet") || is("info") || is("pict")) {
            state_.destination = Destination::Skip;
            return;
        }
        if (is("colortbl")) {
            state_.destination = Destination::ColorTable;
            // The table restarts with one open entry, which newColor() fills at the next
            // semicolon.
            colors_.assign(1, QColor());
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
            return;
        }
        if (is("ansicpg")) {
            if (hasParam)
                codePage_ = &codePageTable(value);
            return;
        }
        if (state_.destination == Destination::ColorTable) {
            const int level = std::clamp(value, 0, 255);
            if (is("red"))
                red_ = level;
            else if (is("green"))
                green_ = level;
            else if (is("blue"))
                blue_ = level;
            else
                return;
            colorGiven_ = true;
            return;
        }
        if (state_.destination != Destination::Text)
            return;
        // A switch without a number turns on, and so does one with a number other than 0: \b and
        // \b1 start bold, \b0 ends it.
        const bool on = !hasParam || value != 0;
        CharState& ch = state_.chars;
        if (is("par")) {
            paragraph();
        } else if (is("line")) {
            text(QChar::LineSeparator);
        } else if (is("tab")) {
            text(QLatin1Char('\t'));
        } else if (is("b")) {
            ch.bold = on;
        } else if (is("i")) {
            ch.italic = on;
        } else if (is("ul")) {
            ch.underline = on;
        } else if (is("ulnone")) {
            ch.underline = false;
        } else if (is("plain")) {
            ch = CharState{};
        } else if (is("fs")) {
            if (hasParam && value > 0)
                ch.halfPoints = std::clamp(value, 2, MaxHalfPoints);
        } else if (is("cf")) {
            ch.color = hasParam ? std::max(value, 0) : 0;
        } else if (is("ql") || is("pard")) {
            state_.alignment = Qt::AlignLeft;
        } else if (is("qc")) {
            state_.alignment = Qt::AlignHCenter;
        } else if (is("qr")) {
            state_.alignment = Qt::AlignRight;
        } else if (is("uc")) {
            if (hasParam)
                state_.fallbackSkip = std::clamp(value, 0, MaxFallbackSkip);
        } else if (is("u")) {
            if (hasParam && value >= -32768 && value <= 65535)
                append(QChar(char16_t(value < 0 ? value + 65536 : value)));
            fallbackLeft_ = state_.fallbackSkip;
        }
    }

    // One character of text, from the input or an escape: it may stand in for the last \uN.
    void text(QChar c) {
        if (state_.destination == Destination::ColorTable) {
            if (c == QLatin1Char(';'))
                newColor();
            return;
        }
        if (state_.destination != Destination::Text)
            return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        append(c);
    }

    void append(QChar c) {
        // Text is held back until the formatting really differs, so a switch turned on and off
        // with no text between does not split the run.
        if (!pending_.isEmpty() && !(pendingChars_ == state_.chars))
            flush();
        pendingChars_ = state_.chars;
        pending_.append(c);
    }

    void flush() {
        if (pending_.isEmpty())
            return;
        // Uses the formatting saved with the run, because state_ may already hold that of the next
        // one.
        cursor_.insertText(pending_, format(pendingChars_));
        pending_.clear();
    }

    void paragraph() {
        // The waiting text has to go in before the new block, or it would land in the next
        // paragraph. The closing paragraph takes the alignment in force at its end, so \qc works
        // anywhere before its \par, and the new one starts with the same.
        flush();
        alignBlock();
        QTextBlockFormat block;
        block.setAlignment(state_.alignment);
        cursor_.insertBlock(block, format(state_.chars));
    }

    void finish() {
        // The last paragraph may have no \par, so its text and alignment are settled here.
        flush();
        alignBlock();
    }

    void alignBlock() {
        // Starts from the block's present format so that only the alignment changes.
        QTextBlockFormat block = cursor_.blockFormat();
        block.setAlignment(state_.alignment);
        cursor_.setBlockFormat(block);
    }

    // Closes the colour table entry read so far; one without values is the automatic colour.
    void newColor() {
        if (colorGiven_)
            colors_.back() = QColor(red_, green_, blue_);
        // For ";\red255\green0\blue0;" the first semicolon leaves entry 0 automatic, the second
        // makes entry 1 red, and an open entry 2 remains. \cf1 then gives red, while \cf2 falls on
        // the open entry and sets no colour.
        colors_.push_back(QColor());
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
    }

    QTextCharFormat format(const CharState& ch) const {
        QTextCharFormat f;
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        // Half points allow sizes such as \fs25, which is 12.5 pt.
        f.setFontPointSize(ch.halfPoints / 2.0);
        // The table's last entry is the one still being read.
        if (ch.color > 0 && qsizetype(ch.color) + 1 < qsizetype(colors_.size()) &&
            colors_[size_t(ch.color)].isValid())
            f.setForeground(colors_[size_t(ch.color)]);
        return f;
    }

    QStringView in_;
    qsizetype pos_ = 0;
    bool rawBytes_;
    QTextCursor cursor_;
    const CodePageTable* codePage_;
    std::vector<GroupState> stack_;
    GroupState state_;
    // Open groups beyond MaxDepth; while it is above 0, stack_ does not change.
    int overflow_ = 0;
    int fallbackLeft_ = 0;
    // Text not yet in the document, all of it in the formatting of pendingChars_.
    QString pending_;
    CharState pendingChars_;
    std::vector<QColor> colors_{QColor()};
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorGiven_ = false;
};

// Where "{\rtf" starts after leading blanks, or -1.
qsizetype rtfStart(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.sliced(i).startsWith(QLatin1String("{\\rtf")) ? i : -1;
}

// The text must have passed rtfStart(), since a start of -1 cannot be sliced. The document is
// emptied first, so the parser writes from its beginning.
void readText(QStringView text, bool rawBytes, QTextDocument& document) {
    document.clear();
    const qsizetype start = rtfStart(text);
    Parser(text.sliced(start), rawBytes, document).run();
}

} // namespace

std::unique_ptr<QTextDocument> RtfReader::toDocument(const QByteArray& bytes) {
    auto document = std::make_unique<QTextDocument>();
    read(bytes, *document);
    return document;
}

void RtfReader::read(const QByteArray& bytes, QTextDocument& document) {
    // Latin-1 turns each byte into the character of the same value, so the parser can map it
    // through the code page later and \bin lengths still count bytes.
    const QString latin1 = QString::fromLatin1(bytes);
    if (rtfStart(latin1) < 0) {
        document.setPlainText(decodeText(bytes));
        return;
    }
    readText(latin1, true, document);
}

void RtfReader::read(const QString& text, QTextDocument& document) {
    if (rtfStart(text) < 0) {
        document.setPlainText(text);
        return;
    }
    // These characters are decoded already, so those above 0x7F are taken as they are; \'hh
    // escapes still go through the code page.
    readText(text, false, document);
}

void RtfReader::read(const QVariant& value, QTextDocument& document) {
    if (!value.isValid() || value.isNull()) {
        document.clear();
        return;
    }
    // Bytes are kept as bytes: toString() would decode them as UTF-8 before the document's own
    // code page is known.
    if (value.typeId() == QMetaType::QByteArray)
        read(value.toByteArray(), document);
    else
        read(value.toString(), document);
}

} // namespace qo::platform::richtext
