/*
 * Walks SQL text by index and tells code from quoted text, quoted names and comments. skipQuoted()
 * is the shared core: it returns the index just past such an item, or the index it was given when
 * none starts there, and the public functions call it at each position they stop at. An item left
 * open runs to the end of the text. splitStatements() also uses withoutComments() to see whether a
 * piece holds anything but comments.
 */
#include "platform/db/sql_text.h"

namespace qo::platform::db::sqltext {

namespace {

// A character that continues a name or key word ("$" too: PostgreSQL allows it after the first).
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of the quoted text, quoted name or comment starting at i, or i when none starts there.
// PostgreSQL's rules, of which SQLite's are a part: E'...' takes backslash escapes, and a dollar
// quote starts only where no name runs on into it.
qsizetype skipQuoted(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // The scan stands on the quote, so the E prefix is found by looking back. The character
        // before the E must not continue a word: in SELECT E'x' the E is a prefix, while in
        // type'x' it only ends a longer word.
        const bool escapes = c == QLatin1Char('\'') && i > 0 && s[i - 1].toLower() == QLatin1Char('e') &&
                             (i < 2 || !isWordChar(s[i - 2]));
        qsizetype j = i + 1;
        while (j < n) {
            if (escapes && s[j] == QLatin1Char('\\')) {
                // A backslash at the very end moves j past n; the loop then stops and n is
                // returned.
                j += 2;
                continue;
            }
            if (s[j] == c) {
                // A doubled quote stands for one quote inside the text. In 'a''b' the pair at 2
                // and 3 is stepped over, the quote at 5 closes, and 6 is returned.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        // The newline is not part of the comment, so callers still see it as code.
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    // A digit after the dollar sign means a parameter such as $1, not a quote.
    if (c == QLatin1Char('$') && (i == 0 || !isWordChar(s[i - 1])) && !(i + 1 < n && s[i + 1].isDigit())) {
        qsizetype j = i + 1;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
        if (j < n && s[j] == QLatin1Char('$')) {
            // The tag includes both dollar signs and must come back unchanged. For $x$a;b$x$ the
            // tag is $x$, it is found again at 6, and 9 is returned; a bare $$ is its own tag.
            const QString tag = s.mid(i, j - i + 1);
            const qsizetype end = s.indexOf(tag, j + 1);
            return end < 0 ? n : end + tag.size();
        }
    }
    return i;
}

bool isComment(const QString& s, qsizetype i) {
    return (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('/')) && i + 1 < s.size() &&
           (s[i + 1] == QLatin1Char('-') || s[i + 1] == QLatin1Char('*')) && s[i + 1] != QLatin1Char('/');
}

// A quoted name without its quotes; U&"..." with its escapes (\XXXX, \+XXXXXX, or those of the
// character a following UESCAPE 'c' names) decoded.
QString unquotedName(const QString& s, qsizetype from, qsizetype to) {
    // `from` is the opening quote and `to` the index just past the closing one; "a""b" gives a"b.
    QString name = s.mid(from + 1, to - from - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    if (from < 2 || s[from - 1] != QLatin1Char('&') || s[from - 2].toLower() != QLatin1Char('u'))
        return name;
    QChar escape = QLatin1Char('\\');
    static const QLatin1String uescape("UESCAPE");
    // The UESCAPE clause comes after the name, so it is read first, before any escape is decoded.
    // Without a well-formed one the backslash stays the escape character.
    qsizetype k = to;
    while (k < s.size() && s[k].isSpace())
        ++k;
    if (QStringView(s).mid(k, uescape.size()).compare(uescape, Qt::CaseInsensitive) == 0) {
        k += uescape.size();
        while (k < s.size() && s[k].isSpace())
            ++k;
        if (k + 2 < s.size() && s[k] == QLatin1Char('\'') && s[k + 2] == QLatin1Char('\''))
            escape = s[k + 1];
    }
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != escape || i + 1 >= name.size()) {
            out += name[i];
            continue;
        }
        // With the default escape, \0041 reads four digits from i + 1 and \+000041 six from i + 2;
        // both give A. Afterwards i stands on the last digit and the loop's own step moves past
        // it.
        const bool wide = name[i + 1] == QLatin1Char('+');
        const qsizetype digits = wide ? 6 : 4, start = i + (wide ? 2 : 1);
        bool ok = false;
        const char32_t code = name.mid(start, digits).toUInt(&ok, 16);
        if (name[i + 1] == escape) {
            out += escape;
            i += 1;
        } else if (ok && start + digits <= name.size()) {
            out += QString::fromUcs4(&code, 1);
            i = start + digits - 1;
        } else {
            // An escape without enough valid hex digits is kept as written; the characters after
            // it are copied by the next rounds.
            out += name[i];
        }
    }
    return out;
}

} // namespace

QStringList splitStatements(const QString& script) {
    QStringList out;
    qsizetype start = 0, i = 0;
    const qsizetype n = script.size();
    // SQLite trigger bodies hold ";" between BEGIN and END.
    int depth = 0;
    // Matches a whole word without regard to case, so BEGIN is not found inside BEGINNING or
    // a_begin.
    auto wordAt = [&](qsizetype at, QLatin1String word) {
        if (at + word.size() > n ||
            (at > 0 && (script[at - 1].isLetterOrNumber() || script[at - 1] == QLatin1Char('_'))))
            return false;
        if (QStringView(script).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        return at + word.size() == n ||
               !(script[at + word.size()].isLetterOrNumber() || script[at + word.size()] == QLatin1Char('_'));
    };
    while (i < n) {
        const qsizetype skipped = skipQuoted(script, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        // BEGIN counts only when the text since the last split starts with CREATE TRIGGER, so the
        // BEGIN; of a transaction still ends at its semicolon. In CREATE TRIGGER t ... BEGIN
        // UPDATE a SET b=1; END; the depth is 1 at the first semicolon and 0 at the last, which
        // splits.
        if (wordAt(i, QLatin1String("BEGIN")) &&
            QStringView(script)
                .mid(start, i - start)
                .trimmed()
                .startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
            ++depth;
        else if (depth > 0 && wordAt(i, QLatin1String("END")))
            --depth;
        if (script[i] == QLatin1Char(';') && depth == 0) {
            // Comments are stripped only to test for emptiness; a statement that is kept keeps its
            // comments.
            const QString statement = withoutComments(script.mid(start, i - start)).trimmed().isEmpty()
                                          ? QString()
                                          : script.mid(start, i - start).trimmed();
            if (!statement.isEmpty())
                out.append(statement);
            start = i + 1;
        }
        ++i;
    }
    // The last statement needs no closing semicolon.
    const QString last = script.mid(start).trimmed();
    if (!withoutComments(last).trimmed().isEmpty())
        out.append(last);
    return out;
}

// Comments are overwritten in place, character for character, with newlines kept. Length, offsets
// and line numbers therefore stay those of the input, and the scan can go on in the string it is
// changing.
QString withoutComments(const QString& text) {
    QString out = text;
    qsizetype i = 0;
    while (i < out.size()) {
        const qsizetype end = skipQuoted(out, i);
        if (end != i) {
            if (isComment(out, i))
                for (qsizetype j = i; j < end; ++j)
                    if (out[j] != QLatin1Char('\n'))
                        out[j] = QLatin1Char(' ');
            i = end;
            continue;
        }
        ++i;
    }
    return out;
}

// `change` is called for empty stretches too and must accept them: for the text 'a' it runs twice,
// each time with an empty string. It sees each stretch by itself, so a pattern that spans a quoted
// item cannot match. The E of E'...' lies outside the quotes and is handed to it.
QString mapCode(const QString& text, const std::function<QString(const QString&)>& change) {
    QString out;
    qsizetype start = 0, i = 0;
    while (i < text.size()) {
        const qsizetype end = skipQuoted(text, i);
        if (end == i) {
            ++i;
            continue;
        }
        out += change(text.mid(start, i - start));
        out += QStringView(text).mid(i, end - i);
        start = i = end;
    }
    return out + change(text.mid(start));
}

// For SELECT "a""b", t.x1 the result is SELECT, a"b, t and x1: a dot separates words, and digits
// count as word characters. Taking each word whole keeps a dollar sign inside a name from being
// read as the start of a quote.
QStringList words(const QString& text) {
    QStringList out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype end = skipQuoted(text, i);
        if (end != i) {
            if (text[i] == QLatin1Char('"'))
                out.append(unquotedName(text, i, end));
            i = end;
        } else if (isWordChar(text[i])) {
            qsizetype j = i + 1;
            while (j < text.size() && isWordChar(text[j]))
                ++j;
            out.append(text.mid(i, j - i));
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace qo::platform::db::sqltext
