/*
 * Checks how typed text becomes a number and how a double becomes a whole number. The two readers
 * differ in strictness: vbVal takes what it can from the front of the text and falls back to 0,
 * while parseLocaleNumber accepts the entire text or returns no value. Results too large for vbVal
 * or vbRoundInt raise an Overflow error, so those cases are caught and their number compared.
 */
#include "platform/core/error.h"
#include "platform/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qo::platform::numbers;
using qo::Decimal;

TEST(NumbersText, VbValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks, tabs and line ends are skipped even inside a number, so "5 e 2" is 500. The point is
    // the decimal sign whatever the locale, which makes "0,5" stop at the comma and give 0. D
    // works as an exponent letter like E, and an exponent without digits is dropped: "1e+" gives
    // 1.
    const Case cases[] = {
        {"12abc", 12}, {" 1.5e2x", 150}, {"abc", 0},    {"0,5", 0},       {"1 2", 12},
        {"", 0},       {"-3.25", -3.25}, {"- 4", -4},   {"+.5", 0.5},     {"1.2.3", 1.2},
        {"2D3", 2000}, {"1e", 1},        {"1e+", 1},    {"1.5e-1", 0.15}, {"\t7\n8", 78},
        {"--5", 0},    {".", 0},         {"1e-400", 0}, {"-0", 0},        {"5 e 2", 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbVal(QString::fromLatin1(c.text)), c.expected) << c.text;
    // Minus zero compares equal to zero, so the table above cannot tell them apart; the sign bit
    // can.
    EXPECT_FALSE(std::signbit(vbVal(QStringLiteral("-0"))));
    // Too large a value raises an error, although one too small, such as 1e-400 above, quietly
    // becomes 0.
    try {
        vbVal(QStringLiteral("1e400"));
        ADD_FAILURE() << "no overflow";
    } catch (const qo::Error& e) {
        EXPECT_EQ(e.number(), qo::err::Overflow);
    }
}

TEST(NumbersText, ParseLocaleNumberFollowsTheConventions) {
    const QLocale ro(QStringLiteral("ro_RO"));
    const QLocale c = QLocale::c();
    struct Case {
        const QLocale* locale;
        const char* text;
        const char* expected; // nullptr: not a number
    };
    // A lone group separator is ambiguous, so "1.234" is refused under ro; in "1.234," the comma
    // settles the matter and gives 1234. The expected texts are compared digit for digit, so
    // "1,5e2" must come out as 150 without an exponent.
    const Case cases[] = {
        {&ro, "1.234,56", "1234.56"},
        {&ro, " -0,5 ", "-0.5"},
        {&ro, ",25", "0.25"},
        {&ro, "5,", "5"},
        {&ro, "1,5e2", "150"},
        {&ro, "- 3", "-3"},
        {&ro, "1,2,3", nullptr},
        {&ro, "12abc", nullptr},
        {&ro, "", nullptr},
        {&ro, ",", nullptr},
        {&ro, "-", nullptr},
        {&ro, ".5", nullptr},
        {&ro, "1e", nullptr},
        {&ro, "1e40", nullptr},
        // "." groups digits only between groups of three, and only where the text cannot be read as
        // a decimal point: with the decimal comma or with more than one dot.
        {&ro, "1.234.567", "1234567"},
        {&ro, "-12.345.678,9", "-12345678.9"},
        {&ro, "1.234,", "1234"},
        {&ro, "1234,5", "1234.5"},
        {&ro, "1.5", nullptr},
        {&ro, "12.5", nullptr},
        {&ro, "4.975", nullptr},
        {&ro, "1.234", nullptr},
        {&ro, "12.5,3", nullptr},
        {&ro, "1.23,4", nullptr},
        {&ro, "1.2345,6", nullptr},
        {&ro, "1234.567,5", nullptr},
        {&ro, "1..234,5", nullptr},
        {&ro, "1.234.", nullptr},
        {&ro, "1.234.56", nullptr},
        // The same rule for "," where "." is the decimal point.
        {&c, "1,234.5", "1234.5"},
        {&c, "1,234,567", "1234567"},
        {&c, "0.1", "0.1"},
        {&c, "12.5", "12.5"},
        {&c, "0,5", nullptr},
        {&c, "12,5,6", nullptr},
        {&c, "1,234", nullptr},
        {&c, "12,34.5", nullptr},
        {&c, "1.5.", nullptr},
        {&c, "+7", "7"},
    };
    for (const Case& k : cases) {
        const auto d = parseLocaleNumber(QString::fromLatin1(k.text), *k.locale);
        if (k.expected == nullptr) {
            EXPECT_FALSE(d.has_value()) << k.text;
        } else {
            // An assertion here ends the test before the empty result is dereferenced below.
            ASSERT_TRUE(d.has_value()) << k.text;
            EXPECT_EQ(d->toString(), QString::fromLatin1(k.expected)) << k.text;
        }
    }
    // A locale whose group separator is a blank accepts a typed space, between groups of three.
    const QLocale fr(QStringLiteral("fr_FR"));
    EXPECT_EQ(parseLocaleNumber(QStringLiteral("1 234,5"), fr), Decimal::fromDouble(1234.5));
    // One blank group is enough here, unlike the lone dot under ro, because a blank cannot be
    // mistaken for a decimal point.
    EXPECT_EQ(parseLocaleNumber(QStringLiteral("1 234"), fr), Decimal(1234));
    EXPECT_FALSE(parseLocaleNumber(QStringLiteral("12 5"), fr).has_value());
}

TEST(NumbersText, VbRoundIntHalvesToEven) {
    struct Case {
        double value;
        qint64 expected;
    };
    // An exact half goes to the even neighbour: 12.5 gives 12 but 13.5 gives 14, and -3.5 gives
    // -4. A double still holds 1e15 + 0.5 exactly, so that row is a true half as well.
    const Case cases[] = {
        {12.5, 12}, {37.5, 38},     {13.5, 14},     {-2.5, -2}, {-3.5, -4},
        {0.5, 0},   {2.4999999, 2}, {2.5000001, 3}, {-0.4, 0},  {1e15 + 0.5, 1000000000000000},
        {-7, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbRoundInt(c.value), c.expected) << c.value;
    // The 64-bit range ends near 9.22e18, so 1e19 lies outside it on both sides. NaN compares
    // false with everything, so a plain range comparison can let it through.
    for (double bad : {std::nan(""), 1e19, -1e19, double(INFINITY)}) {
        try {
            vbRoundInt(bad);
            ADD_FAILURE() << bad;
        } catch (const qo::Error& e) {
            EXPECT_EQ(e.number(), qo::err::Overflow);
        }
    }
}
