#include "platform/db/sql_text.h"

namespace qo::platform::db::sqltext {

namespace {

// Calls `plain(i)` for every character outside quotes and comments and returns the end of the
// quoted or commented stretch starting at i, or i when none starts there.
qsizetype skipQuoted(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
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
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    if (c == QLatin1Char('$')) {
        qsizetype j = i + 1;
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
        if (j < n && s[j] == QLatin1Char('$')) {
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

} // namespace

QStringList splitStatements(const QString& script) {
    QStringList out;
    qsizetype start = 0, i = 0;
    const qsizetype n = script.size();
    // SQLite trigger bodies hold ";" between BEGIN and END.
    int depth = 0;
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
        if (wordAt(i, QLatin1String("BEGIN")) &&
            QStringView(script)
                .mid(start, i - start)
                .trimmed()
                .startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
            ++depth;
        else if (depth > 0 && wordAt(i, QLatin1String("END")))
            --depth;
        if (script[i] == QLatin1Char(';') && depth == 0) {
            const QString statement = withoutComments(script.mid(start, i - start)).trimmed().isEmpty()
                                          ? QString()
                                          : script.mid(start, i - start).trimmed();
            if (!statement.isEmpty())
                out.append(statement);
            start = i + 1;
        }
        ++i;
    }
    const QString last = script.mid(start).trimmed();
    if (!withoutComments(last).trimmed().isEmpty())
        out.append(last);
    return out;
}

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

} // namespace qo::platform::db::sqltext
