// The search condition built from the typed text, and the list's query taken apart and put together
// again around it.
#include "platform/db/dialect.h"
#include "reference/search_query.h"

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using platform::db::Backend;
using platform::db::Dialect;
using reference::BoundQuery;
using reference::SearchCondition;
using reference::SearchOption;

// Each typed text is checked in two forms: the condition as users read it, with the values written
// in, and the bound query, where the SQL holds only placeholders and the text travels in the
// parameters. Both come from the one SearchCondition, so they must agree on how the text was
// split.
TEST(SearchCondition, EachOptionGivesItsConditionWithTheTextAsBoundValues) {
    struct Case {
        SearchOption option;
        const char* typed;
        const char* shown;
        QStringList patterns;
    };
    // Apostrophes are doubled only in the shown text, as the bound value needs no quoting.
    // Wildcards are the reverse: "50%_x" is shown as typed but bound as %50\%\_x%, so that "%" and
    // "_" match themselves. Spaces around a separator are dropped, while those of a text without
    // one stay, as in " cai ".
    const Case cases[] = {
        {SearchOption::Exact, "O'Neil", "[Denumire] = 'O''Neil'", {"O'Neil"}},
        {SearchOption::Exact, "", "[Denumire] = ''", {""}},
        {SearchOption::BeginsWith, " ab", "[Denumire] LIKE ' ab%'", {" ab%"}},
        {SearchOption::Contains, "50%_x", "[Denumire] LIKE '%50%_x%'", {"%50\\%\\_x%"}},
        {SearchOption::Advanced,
         "Aparate + electrice",
         "[Denumire] LIKE '%Aparate%' AND [Denumire] LIKE '%electrice%'",
         {"%Aparate%", "%electrice%"}},
        {SearchOption::Advanced,
         "cai - O'Neil",
         "[Denumire] LIKE '%cai%' OR [Denumire] LIKE '%O''Neil%'",
         {"%cai%", "%O'Neil%"}},
        // "+" is read first: a "-" in a part is a plain character.
        {SearchOption::Advanced,
         "a + b - c",
         "[Denumire] LIKE '%a%' AND [Denumire] LIKE '%b - c%'",
         {"%a%", "%b - c%"}},
        {SearchOption::Advanced, " cai ", "[Denumire] LIKE '% cai %'", {"% cai %"}},
        // An empty part matches every value that is not Null.
        {SearchOption::Advanced, "cai -", "[Denumire] LIKE '%cai%' OR [Denumire] LIKE '%%'", {"%cai%", "%%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchCondition condition =
            SearchCondition::build(QStringLiteral("Denumire"), QString::fromUtf8(c.typed), c.option);
        EXPECT_EQ(condition.displayText(), QString::fromUtf8(c.shown));
        // The second argument says whether the column holds text; here it does, so even the exact
        // option takes a pattern, without added wildcards.
        const BoundQuery bound = condition.toBound(Dialect(Backend::Sqlite), true);
        QStringList params;
        for (const QVariant& p : bound.params)
            params << p.toString();
        EXPECT_EQ(params, c.patterns);
        // Every piece of the text travels as a value: one placeholder each.
        EXPECT_EQ(bound.sql.count(QLatin1Char('?')), bound.params.size()) << bound.sql.toStdString();
    }
}

TEST(SearchCondition, SqlFollowsTheEngineTheColumnTypeAndTheName) {
    const auto advanced =
        SearchCondition::build(QStringLiteral("Denumire"), QStringLiteral("a - b"), SearchOption::Advanced);
    EXPECT_EQ(advanced.toBound(Dialect(Backend::Sqlite), true).sql,
              QStringLiteral("Denumire LIKE ? ESCAPE '\\' OR Denumire LIKE ? ESCAPE '\\'"));
    // In Postgres LIKE minds letter case and ILIKE does not, while SQLite's LIKE already ignores
    // it for ASCII letters; the engines need different words for the same search.
    EXPECT_EQ(advanced.toBound(Dialect(Backend::Postgres), true).sql,
              QStringLiteral("Denumire ILIKE ? ESCAPE '\\' OR Denumire ILIKE ? ESCAPE '\\'"));
    // A number column is matched through its text; an exact match compares the column itself.
    EXPECT_EQ(SearchCondition::build(QStringLiteral("Pret"), QStringLiteral("12"), SearchOption::Contains)
                  .toBound(Dialect(Backend::Postgres), false)
                  .sql,
              QStringLiteral("CAST(Pret AS TEXT) ILIKE ? ESCAPE '\\'"));
    // An exact match on a number needs neither a cast nor a pattern, so it has no ESCAPE part.
    EXPECT_EQ(SearchCondition::build(QStringLiteral("Pret"), QStringLiteral("12"), SearchOption::Exact)
                  .toBound(Dialect(Backend::Postgres), false)
                  .sql,
              QStringLiteral("Pret = ?"));
    // A name that is not a plain name is quoted; the brackets show only in the text users read.
    const auto alias =
        SearchCondition::build(QStringLiteral("Cod Articol"), QStringLiteral("A"), SearchOption::Exact);
    // Exact on a text column is still a LIKE, which lets letter case be ignored; the escape keeps
    // typed wildcards literal.
    EXPECT_EQ(alias.toBound(Dialect(Backend::Sqlite), true).sql,
              QStringLiteral("\"Cod Articol\" LIKE ? ESCAPE '\\'"));
    EXPECT_EQ(alias.displayText(), QStringLiteral("[Cod Articol] = 'A'"));
}

// composeSearchQuery has to find the outer clauses of the list's query, put the condition into its
// WHERE and place the condition's values among the list's own. Placeholders are matched by
// position, so a value in the wrong place would bind to another clause.
TEST(SearchQuery, TheConditionJoinsTheListsOwnBeforeGroupingAndOrder) {
    const BoundQuery condition{QStringLiteral("c = ?"), {QStringLiteral("v")}};
    struct Case {
        const char* list;
        QVariantList listParams;
        const char* sql;
        QVariantList params;
    };
    // The list's condition is put in parentheses because AND binds tighter than OR: without them,
    // x = 1 OR y = 2 AND (c = ?) would let every row with x = 1 through. With a HAVING value the
    // parameters {7, 2} become {7, "v", 2}, since the new placeholder stands between the two.
    // Keywords inside a subquery, a quoted name or a string literal must not be taken for clauses,
    // nor the "?" in a literal for a placeholder. Lower case and extra blanks in "order  by" are
    // still recognised.
    const Case cases[] = {
        {"SELECT * FROM Rate_Schimb", {}, "SELECT * FROM Rate_Schimb WHERE (c = ?)", {"v"}},
        {"SELECT HS8_COD, DESCRIERE FROM HS_8 WHERE AN_END IS NULL ORDER BY HS12_COD",
         {},
         "SELECT HS8_COD, DESCRIERE FROM HS_8 WHERE (AN_END IS NULL) AND (c = ?) ORDER BY HS12_COD",
         {"v"}},
        {"SELECT a FROM t WHERE x = 1 OR y = 2",
         {},
         "SELECT a FROM t WHERE (x = 1 OR y = 2) AND (c = ?)",
         {"v"}},
        {"SELECT g, COUNT(*) FROM t WHERE k = ? GROUP BY g ORDER BY g",
         {7},
         "SELECT g, COUNT(*) FROM t WHERE (k = ?) AND (c = ?) GROUP BY g ORDER BY g",
         {7, "v"}},
        {"SELECT g FROM t WHERE k = ? GROUP BY g HAVING COUNT(*) > ? ORDER BY g",
         {7, 2},
         "SELECT g FROM t WHERE (k = ?) AND (c = ?) GROUP BY g HAVING COUNT(*) > ? ORDER BY g",
         {7, "v", 2}},
        {"SELECT a FROM (SELECT a FROM t WHERE b = 'x' ORDER BY a) s ORDER BY a",
         {},
         "SELECT a FROM (SELECT a FROM t WHERE b = 'x' ORDER BY a) s WHERE (c = ?) ORDER BY a",
         {"v"}},
        {"SELECT Nume AS \"Order by\" FROM t WHERE Nota <> 'where ORDER BY ?'",
         {},
         "SELECT Nume AS \"Order by\" FROM t WHERE (Nota <> 'where ORDER BY ?') AND (c = ?)",
         {"v"}},
        {"select a from t where b = 2\n order  by a",
         {},
         "select a from t WHERE (b = 2) AND (c = ?) order  by a",
         {"v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const BoundQuery q =
            reference::composeSearchQuery(QString::fromUtf8(c.list), c.listParams, condition);
        EXPECT_EQ(q.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(q.params, c.params);
    }
}

// withoutOrderBy cuts the outer ORDER BY and the values bound in it; a query without one comes
// back unchanged.
TEST(SearchQuery, OnlyTheListsOwnOrderByIsRemoved) {
    struct Case {
        const char* sql;
        QVariantList params;
        const char* without;
        QVariantList left;
    };
    // The subquery's ORDER BY stays because it lies inside parentheses. In the last case the
    // second "?" is in the ordering that is cut, so {1, 2} becomes {1}; keeping the 2 would leave
    // more values than placeholders.
    const Case cases[] = {
        {"SELECT * FROM HS8 ORDER BY HS8_COD", {}, "SELECT * FROM HS8", {}},
        {"SELECT * FROM Tari", {}, "SELECT * FROM Tari", {}},
        {"SELECT a FROM (SELECT a FROM t ORDER BY a) s",
         {},
         "SELECT a FROM (SELECT a FROM t ORDER BY a) s",
         {}},
        {"SELECT a FROM t WHERE b = ? ORDER BY CASE WHEN a = ? THEN 0 ELSE 1 END",
         {1, 2},
         "SELECT a FROM t WHERE b = ?",
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const BoundQuery q = reference::withoutOrderBy(QString::fromUtf8(c.sql), c.params);
        EXPECT_EQ(q.sql, QString::fromUtf8(c.without));
        EXPECT_EQ(q.params, c.left);
    }
}

} // namespace
} // namespace qo::test
