/*
 * Turns the text of a field expression or a sub-report link into trees that own their strings, by
 * recursive descent with one token of lookahead. The parser's constructor reads the first token;
 * from then on each parsing method starts on the first token of its piece and leaves the current
 * token just behind it. Joined terms call single terms, and parentheses and call arguments lead
 * back to joined terms, one level deeper. The first error throws, so no partial tree gets out.
 */
#include "platform/report/report_expression.h"

#include "platform/core/error.h"
#include "platform/report/report_engine.h"

namespace qo::platform::report {

namespace {

// Bounds the recursion, and with it the stack. The outermost expression has depth 0, so 64 nested
// parentheses parse and a 65th raises.
constexpr int MaxDepth = 64; // nested parentheses and calls

struct Token {
    enum class Type { End, Name, Column, Text, Number, Amp, Comma, Open, Close, Equal };
    Type type = Type::End;
    QString text;
    // Offset of the token's first character, counted from 0; messages add 1.
    qsizetype at = 0;
};

[[noreturn]] void failExpression(const QString& message) {
    throw Error(InvalidDefinition, message, QStringLiteral("Report"));
}

class Parser {
public:
    // The text is only viewed, so it must outlive the parser. Reading the first token here lets
    // the parsing methods look at the current token at once.
    explicit Parser(QStringView text) : text_(text) { advance(); }

    // A lone term comes back unwrapped, so [Amount] keeps the type of its data; only a real &
    // makes a Concat, whose value is text. The terms are collected flat: "a" & "b" & "c" gives one
    // node with three arguments.
    std::unique_ptr<Expression> concat(int depth) {
        if (depth > MaxDepth)
            failExpression(QStringLiteral("Expression nested too deeply"));
        auto first = term(depth);
        if (token_.type != Token::Type::Amp)
            return first;
        auto node = std::make_unique<Expression>();
        node->kind = Expression::Kind::Concat;
        node->args.push_back(std::move(first));
        while (token_.type == Token::Type::Amp) {
            advance();
            node->args.push_back(term(depth));
        }
        return node;
    }

    const Token& token() const { return token_; }
    void advance() { token_ = next(); }

    void expect(Token::Type type, const char* what) {
        if (token_.type != type)
            failExpression(
                QStringLiteral("Expected %1 at position %2").arg(QLatin1String(what)).arg(token_.at + 1));
        advance();
    }

    [[noreturn]] void unexpected() const {
        if (token_.type == Token::Type::End)
            failExpression(QStringLiteral("Unexpected end of expression"));
        failExpression(
            QStringLiteral("Unexpected \"%1\" at position %2").arg(token_.text).arg(token_.at + 1));
    }

private:
    std::unique_ptr<Expression> term(int depth) {
        auto node = std::make_unique<Expression>();
        switch (token_.type) {
        case Token::Type::Column:
            node->kind = Expression::Kind::Column;
            node->name = token_.text;
            advance();
            return node;
        case Token::Type::Text:
            node->kind = Expression::Kind::Literal;
            node->value = token_.text;
            advance();
            return node;
        case Token::Type::Number: {
            node->kind = Expression::Kind::Literal;
            bool ok = false;
            // The tokenizer takes any run of digits and points, so 1.2.3 arrives as one token and
            // is refused here.
            const double v = token_.text.toDouble(&ok);
            if (!ok)
                failExpression(QStringLiteral("Invalid number \"%1\"").arg(token_.text));
            // Whole numbers that fit become int, the rest double: 12 is an int, while 12.0 and
            // 3000000000 are doubles.
            if (!token_.text.contains(u'.') && v <= 2147483647.0)
                node->value = int(v);
            else
                node->value = v;
            advance();
            return node;
        }
        case Token::Type::Open: {
            advance();
            // Parentheses leave no node of their own; they only decide what the inner join takes
            // in.
            auto inner = concat(depth + 1);
            expect(Token::Type::Close, "\")\"");
            return inner;
        }
        case Token::Type::Name:
            return call(depth);
        default:
            unexpected();
        }
    }

    std::unique_ptr<Expression> call(int depth) {
        // A copy, because advance() overwrites the current token while the name is still needed.
        const QString name = token_.text;
        auto node = std::make_unique<Expression>();
        // Page and Pages stand without parentheses, so they return before the argument list is
        // read.
        if (name.compare(u"Page", Qt::CaseInsensitive) == 0) {
            node->kind = Expression::Kind::Page;
            advance();
            return node;
        }
        if (name.compare(u"Pages", Qt::CaseInsensitive) == 0) {
            node->kind = Expression::Kind::Pages;
            advance();
            return node;
        }
        int arity = 0;
        if (name.compare(u"Format", Qt::CaseInsensitive) == 0) {
            node->kind = Expression::Kind::Format;
            arity = 2;
        } else if (name.compare(u"Sum", Qt::CaseInsensitive) == 0) {
            node->kind = Expression::Kind::Sum;
            arity = 1;
        } else {
            failExpression(QStringLiteral("Unknown function \"%1\"").arg(name));
        }
        advance();
        expect(Token::Type::Open, "\"(\"");
        // Each argument is a full expression and may itself be a join. The count is exact: a
        // missing argument, or one too many, raises.
        for (int i = 0; i < arity; ++i) {
            if (i > 0)
                expect(Token::Type::Comma, "\",\"");
            node->args.push_back(concat(depth + 1));
        }
        expect(Token::Type::Close, "\")\"");
        return node;
    }

    Token next() {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
        Token t;
        t.at = pos_;
        // At the end of the text the default End token is returned, and again on each further
        // call, so reading past the end does no harm.
        if (pos_ >= text_.size())
            return t;
        const QChar c = text_.at(pos_);
        auto single = [&](Token::Type type) {
            t.type = type;
            t.text = c;
            ++pos_;
            return t;
        };
        switch (c.unicode()) {
        case '&':
            return single(Token::Type::Amp);
        case ',':
            return single(Token::Type::Comma);
        case '(':
            return single(Token::Type::Open);
        case ')':
            return single(Token::Type::Close);
        case '=':
            return single(Token::Type::Equal);
        case '[': {
            // The name runs to the first "]", so it may hold spaces and operators but no "]"
            // itself; [ Unit Price ] names the column "Unit Price".
            const qsizetype end = text_.indexOf(u']', pos_ + 1);
            if (end < 0)
                failExpression(QStringLiteral("Missing \"]\" after position %1").arg(pos_ + 1));
            t.type = Token::Type::Column;
            t.text = text_.mid(pos_ + 1, end - pos_ - 1).trimmed().toString();
            if (t.text.isEmpty())
                failExpression(QStringLiteral("Empty column name at position %1").arg(pos_ + 1));
            pos_ = end + 1;
            return t;
        }
        case '"': {
            t.type = Token::Type::Text;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size())
                    failExpression(QStringLiteral("Unterminated text starting at position %1").arg(t.at + 1));
                const QChar d = text_.at(pos_++);
                if (d == u'"') {
                    // A quote directly followed by another stands for one quote and the text goes
                    // on: "5"" pipe" yields 5" pipe. A quote followed by anything else ends it.
                    if (pos_ < text_.size() && text_.at(pos_) == u'"') {
                        t.text += u'"';
                        ++pos_;
                        continue;
                    }
                    return t;
                }
                t.text += d;
            }
        }
        default:
            break;
        }
        // A number has to begin with a digit; -1 and .5 therefore fall through to the error at the
        // end.
        if (c.isDigit()) {
            t.type = Token::Type::Number;
            while (pos_ < text_.size() && (text_.at(pos_).isDigit() || text_.at(pos_) == u'.'))
                t.text += text_.at(pos_++);
            return t;
        }
        if (c.isLetter() || c == u'_') {
            t.type = Token::Type::Name;
            while (pos_ < text_.size() && (text_.at(pos_).isLetterOrNumber() || text_.at(pos_) == u'_'))
                t.text += text_.at(pos_++);
            return t;
        }
        failExpression(QStringLiteral("Unexpected \"%1\" at position %2").arg(c).arg(pos_ + 1));
    }

    QStringView text_;
    qsizetype pos_ = 0;
    Token token_;
};

} // namespace

bool Expression::uses(Kind k) const {
    if (kind == k)
        return true;
    for (const auto& a : args) {
        if (a->uses(k))
            return true;
    }
    return false;
}

std::unique_ptr<Expression> parseExpression(QStringView text) {
    Parser parser(text);
    auto node = parser.concat(0);
    // Parsing stops after the first complete expression, so leftovers such as the second column in
    // [A] [B] have to be refused here.
    if (parser.token().type != Token::Type::End)
        parser.unexpected();
    return node;
}

std::vector<LinkCondition> parseLink(QStringView text) {
    std::vector<LinkCondition> out;
    Parser parser(text);
    if (parser.token().type == Token::Type::End)
        return out;
    for (;;) {
        LinkCondition condition;
        // This refers to the parser's live token, so its text has to be copied before advance()
        // replaces it.
        const Token& t = parser.token();
        if (t.type != Token::Type::Column && t.type != Token::Type::Name)
            parser.unexpected();
        condition.column = t.text;
        parser.advance();
        parser.expect(Token::Type::Equal, "\"=\"");
        // The value ends by itself before AND, since only & continues a join: in a=[x] & "-" AND
        // b=[y] the first value is [x] & "-".
        condition.value = parser.concat(0);
        out.push_back(std::move(condition));
        if (parser.token().type == Token::Type::End)
            return out;
        if (parser.token().type != Token::Type::Name ||
            parser.token().text.compare(u"AND", Qt::CaseInsensitive) != 0)
            parser.unexpected();
        // After AND the loop demands another condition, so a link ending in AND raises.
        parser.advance();
    }
}

} // namespace qo::platform::report
