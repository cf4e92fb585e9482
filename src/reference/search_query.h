#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace qo::platform::db {
class Dialect;
}

// The search of one column of a list: the condition built from what the user typed, and the list's own
// query with that condition added. The user's text only ever travels as bound values.
namespace qo::reference {

// The four ways the search dialog matches the typed text.
enum class SearchOption {
    Exact = 1,      // the column equals the text
    BeginsWith = 2, // the column begins with the text
    Contains = 3,   // the column contains the text
    Advanced = 4,   // "a + b": contains every part; "a - b": contains any part; else contains
};

// A query text with "?" placeholders and their values, in order.
struct BoundQuery {
    QString sql;
    QVariantList params;
};

// The condition a search adds: one term per part of the typed text, joined by AND or OR.
class SearchCondition {
public:
    struct Term {
        QString text;           // the user's text, taken literally
        bool exact = false;     // equality instead of a pattern
        bool anyBefore = false; // the pattern lets anything precede the text
        bool anyAfter = false;  // and follow it
    };

    // Builds the condition on `field` (a bare field name) for the typed text. An advanced text holding
    // "+" is split there (every part must be contained; a "-" in a part is then a plain character); else
    // one holding "-" is split there (any part may be contained); parts are trimmed, and an empty part
    // matches every value that is not Null. The other options take the text exactly as typed.
    static SearchCondition build(const QString& field, const QString& typed, SearchOption option);

    const QString& field() const { return field_; }
    const QList<Term>& terms() const { return terms_; }
    bool joinedByAnd() const { return and_; }

    // The condition for the engine, with its values. Text compares ignoring letter case, an exact match
    // included. A column that does not hold text is compared through its text when matched by a pattern,
    // and as itself when matched exactly.
    BoundQuery toBound(const platform::db::Dialect& dialect, bool textField) const;
    // The condition as the list's users read it: "[F] LIKE '%cai%' OR [F] LIKE '%O''Neil%'".
    QString displayText() const;

private:
    QString field_;
    QList<Term> terms_;
    bool and_ = true;
};

// A list's query taken apart at its own top-level clauses (outside literals, quoted names, comments and
// parentheses; keywords in any letter case): the head before WHERE, the list's own condition, and the
// tail from the first GROUP BY, HAVING, ORDER BY or LIMIT on.
struct ListQueryParts {
    QString head;
    QString condition;        // "" when the query has no WHERE
    QString tail;             // "" when the query has none of those clauses
    int tailPlaceholders = 0; // the "?" the tail holds
};
ListQueryParts splitListQuery(const QString& sql);

// The list's query restricted by the search condition: head, " WHERE ", the list's own condition in
// parentheses and " AND " when it has one, the search condition in parentheses, then the tail. The list's
// values stay in their places around the search's values, so the result returns exactly the rows of the
// list that satisfy the condition, in the list's order.
BoundQuery composeSearchQuery(const QString& listSql, const QVariantList& listParams,
                              const BoundQuery& condition);

// The list's query without its top-level ORDER BY clause (and the values that clause held).
BoundQuery withoutOrderBy(const QString& sql, const QVariantList& params);

// The name as SQL text: a plain name as it is, any other name (an alias with blanks) double-quoted.
QString columnSql(const QString& field);

} // namespace qo::reference
