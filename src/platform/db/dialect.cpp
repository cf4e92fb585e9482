/*
 * Supplies the SQL fragments that differ between SQLite and PostgreSQL, and prepares names and
 * search patterns that go with them. likeClause() and likePattern() work as a pair: the clause
 * declares the backslash as the escape character and the pattern escapes with it, so neither can
 * change alone.
 */
#include "platform/db/dialect.h"

#include "platform/db/db_error.h"

namespace qo::platform::db {

QString Dialect::like() const {
    return isSqlite() ? QStringLiteral("LIKE") : QStringLiteral("ILIKE");
}

QString Dialect::likeClause(const QString& column) const {
    return column + QLatin1Char(' ') + like() + QStringLiteral(" ? ESCAPE '\\'");
}

// The text 50%_a with both wildcards gives %50\%\_a%, where just the outer percent signs match
// freely.
QString Dialect::likePattern(const QString& text, bool anyBefore, bool anyAfter) {
    QString pattern;
    pattern.reserve(text.size() + 4);
    if (anyBefore)
        pattern += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    if (anyAfter)
        pattern += QLatin1Char('%');
    return pattern;
}

QString Dialect::quoted(const QString& name) {
    QString text = name;
    // An inner quote is doubled so that it does not end the name: a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool Dialect::isPlainName(const QString& name) {
    // PostgreSQL cuts identifiers longer than 63 bytes by default, so the size is taken in UTF-8
    // bytes.
    if (name.isEmpty() || name.toUtf8().size() > 63)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

QString Dialect::plainName(const QString& name, const QString& source) {
    if (!isPlainName(name))
        raise(err::EngineError, QStringLiteral("'%1' is no plain name.").arg(name), source);
    return name;
}

QString Dialect::forUpdate() const {
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}

QString Dialect::nowText() const {
    return isSqlite() ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')")
                      : QStringLiteral("to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')");
}

} // namespace qo::platform::db
