/*
 * Turns text as a user would type it into a criterion for one field, then runs it through filter
 * and find on recordsets built in memory. Criterion::fromTyped gives an optional: no value means
 * the text was refused for that field's type, so the tests look at the optional before using it.
 * Filter results are compared as lists of Id in view order, which shows a wrong row as well as a
 * wrong order. The type families that separate number fields from text fields are checked on their
 * own at the end.
 */
#include "platform/db/criteria.h"
#include "platform/db/field_value.h"
#include "recordset_rows.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qo::test;
using qo::platform::db::Criterion;
using qo::platform::db::TextMatch;

namespace {

// A fixed locale keeps the decimal comma and the day.month.year short date independent of the
// machine running the tests.
const QLocale ro(QStringLiteral("ro_RO"));

} // namespace

TEST(RecordsetCriteria, TypedTextIsAValueNeverAnExpression) {
    struct Case {
        const char* field;
        const char* typed;
        TextMatch op;
        // An empty list is a different outcome: the text is accepted but no row matches, as with
        // "LF" at the beginning of Nume.
        std::optional<QList<int>> expected; // nullopt = refused
    };
    const TextMatch B = TextMatch::BeginsWith, C = TextMatch::Contains;
    // Expected lists are Ids from fiveRows(). Numbers are compared by value: "3,250" finds the
    // 3.25 of row 3, and "10,5" finds rows 1 and 5. Empty text matches each non-Null Nota, leaving
    // out row 2, but is refused for a number.
    const Case cases[] = {
        // Text: ignoring case, quotes and LIKE wildcards taken literally, Nulls never match.
        {"Nume", "o'b", C, QList<int>{1}},
        {"Nume", "'", B, QList<int>{}},
        {"Nume", "alf", B, QList<int>{2, 4}},
        {"Nume", "LF", B, QList<int>{}},
        {"Nume", "LF", C, QList<int>{2, 4}},
        {"Nota", "%", C, QList<int>{3}},
        {"Nota", "_", C, QList<int>{4}},
        {"Nota", "", C, QList<int>{1, 3, 4, 5}},
        // Numbers under ro_RO conventions; letters refuse the criterion.
        {"Id", " 3 ", C, QList<int>{3}},
        {"Id", "x3", C, std::nullopt},
        {"Cantitate", "10,5", B, QList<int>{1, 5}},
        {"Cantitate", "3,250", C, QList<int>{3}},
        {"Cantitate", "7", C, QList<int>{4}},
        {"Cantitate", "1a", C, std::nullopt},
        {"Cantitate", "", C, std::nullopt},
        // Dates: the short date, then ISO; nothing else.
        {"Data", "15.03.2024", C, QList<int>{1, 5}},
        {"Data", "2024-01-02", C, QList<int>{2}},
        {"Data", "15/03/2024", C, std::nullopt},
        {"Data", "31.02.2024", C, std::nullopt},
        // Flags.
        {"Activ", "da", C, QList<int>{1, 3, 5}},
        {"Activ", "0", C, QList<int>{2, 4}},
        {"Activ", "poate", C, std::nullopt},
    };
    for (const Case& c : cases) {
        auto rs = fiveRows();
        const QString label = QString::fromUtf8(c.field) + u'=' + QString::fromUtf8(c.typed);
        const auto predicate =
            Criterion::fromTyped(rs->field(QString::fromUtf8(c.field)), QString::fromUtf8(c.typed), c.op, ro);
        // Fatal because *c.expected is read below: past this line both optionals hold a value or
        // neither does, so testing the predicate covers both.
        ASSERT_EQ(predicate.has_value(), c.expected.has_value()) << label.toStdString();
        if (!predicate)
            continue;
        rs->filter(*predicate);
        EXPECT_EQ(rs->recordCount(), c.expected->size()) << label.toStdString();
        EXPECT_EQ(ids(*rs), *c.expected) << label.toStdString();
    }
}

TEST(RecordsetCriteria, FindAndFilterWorkUnderASort) {
    auto rs = fiveRows();
    // Ignoring case, the order by Nume is 5 (Null), 2 "alfa", 4 "ALFA", 3 "Beta", 1 "O'Brien".
    rs->sort({QStringLiteral("Nume")});
    const auto alfa = Criterion::fromTyped(rs->field(QStringLiteral("Nume")), QStringLiteral("ALFA"),
                                           TextMatch::BeginsWith, ro);
    ASSERT_TRUE(alfa);
    ASSERT_TRUE(rs->find(*alfa, true));
    EXPECT_EQ(rs->value(0).toInt(), 2);
    rs->moveNext();
    // Without the flag the search starts at the current row and includes it, so the moveNext()
    // before it is needed to get past the match already found.
    ASSERT_TRUE(rs->find(*alfa));
    EXPECT_EQ(rs->value(0).toInt(), 4);
    rs->moveNext();
    EXPECT_FALSE(rs->find(*alfa));
    EXPECT_TRUE(rs->eof());

    const auto sameDay = Criterion::fromTyped(rs->field(QStringLiteral("Data")), QStringLiteral("15.03.2024"),
                                              TextMatch::Contains, ro);
    ASSERT_TRUE(sameDay);
    rs->filter(*sameDay);
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(ids(*rs), (QList<int>{5, 1})) << "Null name first";
}

TEST(RecordsetCriteria, NumbersOfEveryKindCompareAsNumbers) {
    const int types[] = {ado::SmallInt,    ado::Integer, ado::Single, ado::Double, ado::Currency,
                         ado::DecimalType, ado::TinyInt, ado::BigInt, ado::Numeric};
    for (const int type : types) {
        SCOPED_TRACE(type);
        RecordsetBuilder b({fieldOf("Id", ado::Integer), fieldOf("Numar", type, 0, 18, 2)});
        // As text, "1" would begin both 1 and 10 and be contained in all three; as a number it
        // equals the first alone. That is why both operators must give just Id 1.
        for (const int n : {1, 10, 21}) {
            b.appendInt(n);
            b.appendValue(qint64(n));
            b.endRow();
        }
        auto rs = b.finish();
        for (const TextMatch op : {TextMatch::BeginsWith, TextMatch::Contains}) {
            const auto one = Criterion::fromTyped(rs->field(1), QStringLiteral("1"), op, ro);
            ASSERT_TRUE(one);
            rs->filter(*one);
            EXPECT_EQ(ids(*rs), QList<int>{1});
        }
        EXPECT_FALSE(Criterion::fromTyped(rs->field(1), QStringLiteral("1x"), TextMatch::Contains, ro));
    }
}

// Every type code a field can report falls in at most one of the two families; flags, dates and
// binary data in neither (a flag is no number: it reads "Adevarat"/"Fals").
TEST(RecordsetCriteria, NumberAndTextTypeFamilies) {
    using qo::platform::db::isNumericType;
    using qo::platform::db::isTextType;
    struct Case {
        int type;
        bool number;
        bool text;
    };
    const Case cases[] = {
        {ado::SmallInt, true, false},
        {ado::Integer, true, false},
        {ado::Single, true, false},
        {ado::Double, true, false},
        {ado::Currency, true, false},
        {ado::DecimalType, true, false},
        {ado::TinyInt, true, false},
        {ado::BigInt, true, false},
        {ado::Numeric, true, false},
        {ado::Boolean, false, false},
        {ado::Date, false, false},
        {ado::LongVarBinary, false, false},
        {ado::Char, false, true},
        {ado::WChar, false, true},
        {ado::VarChar, false, true},
        {ado::LongVarChar, false, true},
        {ado::VarWChar, false, true},
        {ado::LongVarWChar, false, true},
        {0, false, false},
        {-1, false, false},
    };
    // Both predicates are checked for each code, so one that falls in both families shows up.
    // Codes 0 and -1 stand for types outside either family.
    for (const Case& c : cases) {
        EXPECT_EQ(isNumericType(c.type), c.number) << c.type;
        EXPECT_EQ(isTextType(c.type), c.text) << c.type;
    }
}
