/*
 * Turns what the user typed into a condition on one column and works it into a list's own SQL.
 * SearchCondition::build makes the terms; toBound gives them as SQL with values, displayText as
 * readable text. scanQuery finds the top-level clauses and the placeholders in one pass;
 * splitListQuery and withoutOrderBy cut the text at those positions, and composeSearchQuery puts
 * the pieces together again around the new condition. Text and values must stay in step: where SQL
 * is cut or inserted, the matching values are cut or inserted too.
 */
#include "reference/search_query.h"

#include "core/text_split.h"
#include "platform/db/dialect.h"

#include <QStringList>

namespace qo::reference {

using platform::db::Dialect;

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the top-level clauses of a query start, and where its placeholders stand.
struct QueryScan {
    qsizetype where = -1;
    qsizetype groupBy = -1;
    qsizetype having = -1;
    qsizetype orderBy = -1;
    qsizetype limit = -1;
    QList<qsizetype> placeholders;

    // The list's own condition ends at the nearest of these clauses, or at the end of the text
    // when none was found (-1). With ORDER BY at 26 and LIMIT at 37 the answer is 26.
    qsizetype filterEnd(qsizetype size) const {
        qsizetype end = size;
        for (qsizetype at : {groupBy, having, orderBy, limit})
            if (at >= 0 && at < end)
                end = at;
        return end;
    }
    int placeholdersFrom(qsizetype from) const {
        int n = 0;
        for (qsizetype at : placeholders)
            if (at >= from)
                ++n;
        return n;
    }
};

// The index just past a quoted part that opens at `i` and closes with `close` (a doubled closing
// character stays inside); the end of the text when it never closes.
qsizetype skipQuoted(const QString& sql, qsizetype i, QChar close) {
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != close)
            continue;
        // A doubled quote is part of the literal, so 'O''Neil' is skipped as one piece; a
        // bracketed name ends at its first closing bracket.
        if (close != QLatin1Char(']') && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

// The index past the blanks from `i`.
qsizetype skipBlanks(const QString& sql, qsizetype i) {
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return i;
}

// Quoted parts and comments are jumped over whole, so a keyword or a question mark inside them is
// not seen. Each branch moves i forward, which is what ends the loop.
QueryScan scanQuery(const QString& sql) {
    QueryScan scan;
    int depth = 0;
    auto firstAt = [](qsizetype& slot, qsizetype at) {
        if (slot < 0)
            slot = at;
    };
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('[')) {
            i = skipQuoted(sql, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c == QLatin1Char('?')) {
            // Noted at any depth, because a placeholder inside a subquery takes a value as well;
            // clause keywords count at depth 0 alone.
            scan.placeholders << i;
            ++i;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            // The whole word is read before comparing, so a column such as ORDER_ID or limit2 is
            // not taken for a keyword.
            while (end < n && isWordChar(sql[end]))
                ++end;
            if (depth == 0) {
                const QStringView word = QStringView(sql).mid(i, end - i);
                auto is = [&](const char* keyword) {
                    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
                };
                // GROUP and ORDER count only with at least one blank and a complete BY after them:
                // "ORDER BYTES" does not match, since a word character follows BY.
                auto followedByBy = [&] {
                    const qsizetype at = skipBlanks(sql, end);
                    return at > end && at + 2 <= n &&
                           QStringView(sql).mid(at, 2).compare(QLatin1String("BY"), Qt::CaseInsensitive) ==
                               0 &&
                           (at + 2 == n || !isWordChar(sql[at + 2]));
                };
                if (is("WHERE"))
                    firstAt(scan.where, i);
                else if (is("HAVING"))
                    firstAt(scan.having, i);
                else if (is("LIMIT"))
                    firstAt(scan.limit, i);
                else if (is("GROUP") && followedByBy())
                    firstAt(scan.groupBy, i);
                else if (is("ORDER") && followedByBy())
                    firstAt(scan.orderBy, i);
            }
            i = end;
        } else {
            ++i;
        }
    }
    return scan;
}

QString trimmedEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// For reading alone; the engine gets the text as a bound value.
QString shownLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

SearchCondition SearchCondition::build(const QString& field, const QString& typed, SearchOption option) {
    SearchCondition c;
    c.field_ = field;
    auto contains = [](const QString& text) { return Term{text, false, true, true}; };
    switch (option) {
    case SearchOption::Exact:
        c.terms_ << Term{typed, true, false, false};
        break;
    case SearchOption::BeginsWith:
        c.terms_ << Term{typed, false, false, true};
        break;
    case SearchOption::Contains:
        c.terms_ << contains(typed);
        break;
    case SearchOption::Advanced: {
        // Plus is looked for first, so "a-b+c" gives the parts "a-b" and "c", joined by AND.
        const QString separator = typed.contains(QLatin1Char('+'))   ? QStringLiteral("+")
                                  : typed.contains(QLatin1Char('-')) ? QStringLiteral("-")
                                                                     : QString();
        if (separator.isEmpty()) {
            c.terms_ << contains(typed);
            break;
        }
        c.and_ = separator == QLatin1String("+");
        QStringList parts;
        const int count = core::Split_Text(parts, typed, separator);
        // Split_Text's parts are read from index 1 up to and including count.
        for (int k = 1; k <= count; ++k)
            c.terms_ << contains(parts[k].trimmed());
        break;
    }
    }
    return c;
}

BoundQuery SearchCondition::toBound(const Dialect& dialect, bool textField) const {
    const QString column = columnSql(field_);
    const QString asText =
        textField ? column : QStringLiteral("CAST(") + column + QStringLiteral(" AS TEXT)");
    BoundQuery q;
    QStringList sql;
    for (const Term& t : terms_) {
        // Clause and value are added together for each term, so the placeholders and the params
        // keep the same order.
        if (t.exact && !textField) {
            sql << column + QStringLiteral(" = ?");
            q.params << t.text;
        } else {
            // An exact match of text is a pattern without wildcards: equal but for letter case.
            sql << dialect.likeClause(asText);
            q.params << Dialect::likePattern(t.text, t.anyBefore, t.anyAfter);
        }
    }
    q.sql = sql.join(and_ ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    return q;
}

QString SearchCondition::displayText() const {
    const QString column = QLatin1Char('[') + field_ + QLatin1Char(']');
    QStringList parts;
    for (const Term& t : terms_) {
        if (t.exact)
            parts << column + QStringLiteral(" = ") + shownLiteral(t.text);
        else
            parts << column + QStringLiteral(" LIKE ") +
                         shownLiteral((t.anyBefore ? QStringLiteral("%") : QString()) + t.text +
                                      (t.anyAfter ? QStringLiteral("%") : QString()));
    }
    return parts.join(and_ ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

ListQueryParts splitListQuery(const QString& sql) {
    const QueryScan scan = scanQuery(sql);
    const qsizetype end = scan.filterEnd(sql.size());
    ListQueryParts parts;
    if (scan.where >= 0 && scan.where < end) {
        parts.head = sql.left(scan.where);
        // The 5 is the length of WHERE. In "SELECT a FROM t WHERE x=? ORDER BY b" WHERE stands at
        // 16 and ORDER at 26, so 5 characters from 21 are taken and trimmed to "x=?".
        parts.condition = sql.mid(scan.where + 5, end - scan.where - 5).trimmed();
    } else {
        parts.head = sql.left(end);
    }
    parts.tail = sql.mid(end).trimmed();
    parts.tailPlaceholders = scan.placeholdersFrom(end);
    return parts;
}

BoundQuery composeSearchQuery(const QString& listSql, const QVariantList& listParams,
                              const BoundQuery& condition) {
    const ListQueryParts parts = splitListQuery(listSql);
    BoundQuery q;
    q.sql = trimmedEnd(parts.head) + QStringLiteral(" WHERE ");
    // Without the parentheses an own condition "a=1 OR b=2" would be regrouped, since AND binds
    // tighter than OR, and rows with a=1 would escape the search.
    if (!parts.condition.isEmpty())
        q.sql += QLatin1Char('(') + parts.condition + QStringLiteral(") AND ");
    q.sql += QLatin1Char('(') + condition.sql + QLatin1Char(')');
    if (!parts.tail.isEmpty())
        q.sql += QLatin1Char(' ') + parts.tail;
    // The tail's values are the last ones. With list values 5 and 10 and one placeholder in the
    // tail, before is 1 and the result is 5, the search's values, 10. With fewer values than tail
    // placeholders, before is held at 0.
    const qsizetype before = qMax<qsizetype>(0, listParams.size() - parts.tailPlaceholders);
    q.params = listParams.mid(0, before) + condition.params + listParams.mid(before);
    return q;
}

BoundQuery withoutOrderBy(const QString& sql, const QVariantList& params) {
    const QueryScan scan = scanQuery(sql);
    if (scan.orderBy < 0)
        return {sql, params};
    // The values of the cut part stand at the end of the list, so with three values and one
    // placeholder after ORDER BY the first two are kept.
    const int dropped = scan.placeholdersFrom(scan.orderBy);
    return {trimmedEnd(sql.left(scan.orderBy)), params.mid(0, qMax<qsizetype>(0, params.size() - dropped))};
}

QString columnSql(const QString& field) {
    return Dialect::isPlainName(field) ? field : Dialect::quoted(field);
}

} // namespace qo::reference
