/*
 * Checks a decimal number type of up to 96 bits and 28 decimals: its arithmetic, rounding,
 * comparison, and conversion to and from text, doubles and variants. Operands are mostly parsed
 * from text, so no binary rounding enters before the operation under test. Results are compared as
 * text, or by magnitude, scale and sign, where trailing zeros matter, and with plain equality
 * where only the value does. Where a shorter calculation exists beside a general one, fixed
 * awkward cases and a repeatable random stream are put through both and must agree exactly.
 */
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/numbers/decimal.h"
#include "support/error_of.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using qo::Decimal;

namespace qo {
// Readable values in failure messages.
void PrintTo(const Decimal& d, std::ostream* os) {
    *os << d.toString().toStdString();
}
} // namespace qo

using qo::test::errorOf;

namespace {

Decimal dec(const char* text) {
    const auto d = Decimal::fromString(QString::fromLatin1(text));
    // A text that does not parse is recorded as a failure and the caller goes on with zero. An
    // ASSERT could not stand here, as it needs a function that returns nothing.
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

QString str(const Decimal& d) {
    return d.toString();
}

// This is 2^96 - 1, the largest magnitude 96 bits hold.
const char* const MaxValue = "79228162514264337593543950335";

// A repeatable stream of pseudo-random 64-bit patterns (xorshift).
class Patterns {
public:
    // The seed must not be zero: shifting and xoring zero gives zero for ever.
    explicit Patterns(std::uint64_t seed) : seed_(seed) {}
    std::uint64_t operator()() {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 7;
        seed_ ^= seed_ << 17;
        return seed_;
    }

private:
    std::uint64_t seed_;
};

} // namespace

TEST(NumbersDecimal, ArithmeticIsExact) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // The texts fix the scale as well as the value. A sum keeps the longer scale (1.10 + 2 is
    // 3.10), a product adds the scales (two and two decimals give 100.0000), and a quotient drops
    // trailing zeros (7.50 / 2.5 is 3). In the last case the exact product needs 28 decimals and
    // more than 96 bits, so one decimal goes; it is a zero, and nothing is lost.
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1.10", '+', "2", "3.10"},
        {"5", '-', "7.25", "-2.25"},
        {"-1.5", '+', "1.5", "0.0"},
        {"1000.00", '*', "0.10", "100.0000"},
        {"-0.5", '*', "-0.5", "0.25"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"10", '/', "3", "3.333333333333333333333333333"},
        {"-1", '/', "8", "-0.125"},
        {"1", '/', "0.0000000000000000000000000001", "10000000000000000000000000000"},
        {"7.50", '/', "2.5", "3"},
        // Products and sums beyond 96 bits lose decimals, rounded half to even.
        {"0.0000000000000000000000000001", '*', "0.5", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000003", '*', "0.5", "0.0000000000000000000000000002"},
        {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950333", '+', "0.5", "79228162514264337593543950334"},
        {"1.0000000000000000000000000001", '*', "3", "3.0000000000000000000000000003"},
        {"7.9228162514264337593543950335", '*', "2", "15.845632502852867518708790067"},
    };
    for (const Case& c : cases) {
        const Decimal a = dec(c.a);
        const Decimal b = dec(c.b);
        Decimal r;
        switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        default:
            r = a / b;
        }
        EXPECT_EQ(str(r), QString::fromLatin1(c.expected)) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(NumbersDecimal, ThreeTimesOneTenthIsThreeTenths) {
    Decimal sum;
    // Each 0.1 becomes an exact tenth before it is added. Adding the doubles themselves would end
    // at 0.30000000000000004.
    for (int i = 0; i < 3; ++i)
        sum += Decimal::fromDouble(0.1);
    EXPECT_EQ(sum, dec("0.3"));
    EXPECT_EQ(Decimal::fromDouble(0.1) * 3, dec("0.3"));
    EXPECT_EQ(sum.toDouble(), 0.3);
}

// The double of a decimal is the one its text reads as, whether or not it is short enough for the
// direct division.
TEST(NumbersDecimal, ToDoubleMatchesTheTextRead) {
    // 9007199254740993 is 2^53 + 1, which no double holds, so both routes must round it the same
    // way, to 9007199254740992.
    for (const char* text :
         {"3.3334", "-0.035", "36.666666666667", "9007199254740991", "9007199254740993",
          "0.1234567890123456789012345678", "0.0000000000000000000001", "123456789.123456", "-0"}) {
        const Decimal d = dec(text);
        EXPECT_EQ(d.toDouble(), d.toString().toDouble()) << text;
        // The comparison above cannot see this, because -0.0 equals 0.0: a zero must come out
        // without a minus sign.
        EXPECT_FALSE(std::signbit(d.toDouble()) && d.isZero()) << text;
    }
}

TEST(NumbersDecimal, DivisionKeepsTwentyEightSignificantDigits) {
    const Decimal third = Decimal(1) / Decimal(3);
    // The zero before the point is not a significant digit, so all 28 digits are decimals. In 200
    // / 3 two digits stand before the point and 26 decimals remain.
    EXPECT_EQ(third.scale(), 28);
    EXPECT_EQ(str(Decimal(200) / Decimal(3)), QStringLiteral("66.66666666666666666666666667"));
    // 1 / 7 is rounded up to end in ...1429, and seven times that is 3 too many in the last
    // decimal. Division followed by multiplication need not give back the start.
    EXPECT_EQ(str(Decimal(1) / Decimal(7) * Decimal(7)), QStringLiteral("1.0000000000000000000000000003"));
    // A tie at the 28th digit goes to the even neighbour.
    EXPECT_EQ(str(dec("1.0000000000000000000000000005") / Decimal(1)), QStringLiteral("1"));
    // The operand has 29 significant digits, so even dividing by 1 rounds it to 27 decimals.
    EXPECT_EQ(str(dec("1.0000000000000000000000000015") / Decimal(1)),
              QStringLiteral("1.000000000000000000000000002"));
}

// Quotients of small operands take a 64-bit long division; the same operands times 10^20 (a quotient
// of the same value, its magnitudes beyond 64 bits) take the wide one. Both give the same Decimal.
TEST(NumbersDecimal, SmallQuotientsMatchTheWideDivision) {
    const Decimal e20 = dec("100000000000000000000");
    // The operands must stay below 10^8 in magnitude. Times 10^20 they then remain under 10^28,
    // which fits in 96 bits, so the wide side starts from unrounded values.
    auto expectSame = [&](const Decimal& a, const Decimal& b) {
        const Decimal narrow = a / b;
        const Decimal wide = (a * e20) / (b * e20);
        const std::string operands = QString(str(a) + QStringLiteral(" / ") + str(b)).toStdString();
        // Magnitude, scale and sign are compared one by one because equality goes by value and
        // would let 1.50 pass for 1.5.
        EXPECT_EQ(narrow.magnitude(), wide.magnitude()) << operands;
        EXPECT_EQ(narrow.scale(), wide.scale()) << operands;
        EXPECT_EQ(narrow.isNegative(), wide.isNegative()) << operands;
    };
    const char* tricky[][2] = {
        {"1", "3"},        {"2", "3"},           {"200", "3"},      {"31.5", "7"},
        {"10.5", "2"},     {"-7", "2"},          {"7", "-0.25"},    {"0.0000001", "3"},
        {"99999999", "1"}, {"99999999", "0.07"}, {"1", "99999999"}, {"0.5", "0.000003"},
        {"2.5", "1"},      {"3.5", "1"},         {"0.000", "5"},    {"1.50", "0.50"}};
    for (const auto& t : tricky)
        expectSame(dec(t[0]), dec(t[1]));
    Patterns next(0x2545F4914F6CDD1DULL);
    auto operand = [&] {
        const auto magnitude = Decimal::Magnitude(next() % 100000000ULL);
        // Gives either sign, a magnitude from 0 to 99999999 and 0 to 7 decimals.
        return Decimal::fromParts(next() % 2 == 0, magnitude, int(next() % 8));
    };
    for (int i = 0; i < 20000; ++i) {
        const Decimal a = operand();
        const Decimal b = operand();
        // A zero divisor raises an error instead of giving a quotient to compare.
        if (!b.isZero())
            expectSame(a, b);
    }
}

TEST(NumbersDecimal, OverflowAndDivisionByZeroRaiseRuntimeErrors) {
    const Decimal max = dec(MaxValue);
    EXPECT_EQ(errorOf([&] { (void)(max + Decimal(1)); }), qo::err::Overflow);
    EXPECT_EQ(errorOf([&] { (void)(max * Decimal(2)); }), qo::err::Overflow);
    EXPECT_EQ(errorOf([&] { (void)(-max - Decimal(1)); }), qo::err::Overflow);
    EXPECT_EQ(errorOf([&] { (void)(max / dec("0.5")); }), qo::err::Overflow);
    EXPECT_EQ(errorOf([&] { (void)(Decimal(1) / Decimal(0)); }), qo::err::DivisionByZero);
    // The divisor is tested by value, so 0.00 counts as zero, and a zero dividend makes no
    // difference.
    EXPECT_EQ(errorOf([&] { (void)(Decimal(0) / dec("0.00")); }), qo::err::DivisionByZero);
    EXPECT_EQ(errorOf([&] { (void)Decimal::fromDouble(1e29); }), qo::err::Overflow);
    // Not-a-number has no decimal and is reported with the same code as a value out of range.
    EXPECT_EQ(errorOf([&] { (void)Decimal::fromDouble(std::nan("")); }), qo::err::Overflow);
    // 2^63 is one more than a signed 64-bit integer holds, while -2^63, checked below, is exactly
    // its minimum.
    EXPECT_EQ(errorOf([&] { (void)dec("9223372036854775808").toInt64(); }), qo::err::Overflow);
    // 0 stands for no error raised: reaching the limit is allowed, passing it is not.
    EXPECT_EQ(errorOf([&] { (void)(max - max); }), 0);
    EXPECT_EQ(dec("-9223372036854775808").toInt64(), std::numeric_limits<qint64>::min());
}

TEST(NumbersDecimal, RoundingModes) {
    using R = Decimal::Rounding;
    struct Case {
        const char* value;
        int places;
        const char* halfEven;
        const char* halfAway;
    };
    // Half to even looks at the last digit kept: 0.025 stays at 0.02 but 0.035 goes to 0.04.
    // Anything past the half rounds up in both modes, as 2.6651 does. Rounding -0.5 to even gives
    // 0 without a minus sign. Asking for more places than there are adds no zeros, so 1.5 stays
    // 1.5.
    const Case cases[] = {
        {"0.025", 2, "0.02", "0.03"},   {"0.035", 2, "0.04", "0.04"}, {"-0.025", 2, "-0.02", "-0.03"},
        {"2.675", 2, "2.68", "2.68"},   {"2.665", 2, "2.66", "2.67"}, {"2.6651", 2, "2.67", "2.67"},
        {"12.5", 0, "12", "13"},        {"37.5", 0, "38", "38"},      {"-0.5", 0, "0", "-1"},
        {"9.995", 2, "10.00", "10.00"}, {"1.5", 3, "1.5", "1.5"},     {"100.0000", 2, "100.00", "100.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(dec(c.value).round(c.places, R::HalfEven)), QString::fromLatin1(c.halfEven)) << c.value;
        EXPECT_EQ(str(dec(c.value).round(c.places, R::HalfAwayFromZero)), QString::fromLatin1(c.halfAway))
            << c.value;
    }
    // Conversion to an integer rounds half to even. 12.5 shows it, as rounding away from zero
    // would give 13; -37.5 becomes -38 in both modes.
    EXPECT_EQ(dec("12.5").toInt64(), 12);
    EXPECT_EQ(dec("-37.5").toInt64(), -38);
}

TEST(NumbersDecimal, PercentagesRoundToCentsHalfToEven) {
    struct Case {
        const char* base;
        const char* rate;
        const char* expected;
    };
    const Case cases[] = {
        {"1000.00", "10", "100"}, {"1100.00", "19", "209"}, {"0.25", "10", "0.02"},
        {"0.35", "10", "0.04"},   {"333.33", "7", "23.33"}, {"-0.25", "10", "-0.02"},
    };
    for (const Case& c : cases) {
        // round() is called without a mode and must then round half to even: 0.25 at 10% is 0.025
        // and gives 0.02, while 0.35 gives 0.035 and so 0.04. Equality by value lets "100" match
        // whatever scale the result has.
        const Decimal tax = (dec(c.base) * dec(c.rate) / Decimal(100)).round(2);
        EXPECT_EQ(tax, dec(c.expected)) << c.base << " x " << c.rate << "%";
    }
}

TEST(NumbersDecimal, ComparesByValue) {
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_EQ(dec("-0.00"), Decimal(0));
    EXPECT_LT(dec("-2"), dec("-1.99"));
    // Both have the magnitude 1 and differ only in scale, 28 against 27, so the scales must be
    // brought together before comparing.
    EXPECT_LT(dec("0.0000000000000000000000000001"), dec("0.000000000000000000000000001"));
    // These differ in the 29th digit, far beyond what a double could tell apart.
    EXPECT_GT(dec("7.9228162514264337593543950335"), dec("7.9228162514264337593543950334"));
    EXPECT_EQ(dec(MaxValue), dec("79228162514264337593543950334.9")); // rounded into range
    EXPECT_LT(Decimal(std::numeric_limits<qint64>::min()), Decimal(std::numeric_limits<quint64>::max()));
    // True converts to -1, not to the 1 of C++.
    EXPECT_EQ(Decimal(true), Decimal(-1));
}

TEST(NumbersDecimal, TextInAndOut) {
    struct Case {
        const char* text;
        const char* expected; // nullptr: not a number
    };
    // Digits past the 28th decimal are rounded half to even, so ...678 followed by a lone 5 stays
    // ...678. A 1 many places later makes it more than a half, and the result is ...679; the
    // parser may not forget digits it cannot store. Too small a number becomes a zero with 28
    // decimals, but too large a one is no number at all. The decimal sign is the point, whatever
    // the user's language.
    const Case cases[] = {
        {"  -12.340 ", "-12.340"},
        {"+.5", "0.5"},
        {"7.", "7"},
        {"1.5e2", "150"},
        {"1.5E-3", "0.0015"},
        {"0.00", "0.00"},
        {"1e-40", "0.0000000000000000000000000000"},
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567850000000000000000000000000000000000000001",
         "0.1234567890123456789012345679"},
        {MaxValue, MaxValue},
        {"79228162514264337593543950336", nullptr},
        {"1e29", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"1.2.3", nullptr},
        {"12abc", nullptr},
        {"1e", nullptr},
        {"1,5", nullptr},
    };
    for (const Case& c : cases) {
        const auto d = Decimal::fromString(QString::fromLatin1(c.text));
        if (c.expected == nullptr) {
            EXPECT_FALSE(d.has_value()) << c.text;
        } else {
            // Must stop the test here, since the next line reads the optional's value.
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(str(*d), QString::fromLatin1(c.expected)) << c.text;
        }
    }
    EXPECT_EQ(str(dec("1.50").normalized()), QStringLiteral("1.5"));
    // Normalizing drops the minus sign of a zero along with its decimals.
    EXPECT_EQ(str(dec("-0.000").normalized()), QStringLiteral("0"));
}

TEST(NumbersDecimal, FromDoubleUsesFifteenDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    // Fifteen digits hide the binary error: 0.1 + 0.2 is 0.30000000000000004 and reads as 0.3.
    // They also limit what is gained, as a third brings 15 threes and not 28. 1e-30 lies below the
    // last decimal and becomes a plain 0.
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {2.675, "2.675"},
        {-1234567.891, "-1234567.891"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e20, "100000000000000000000"},
        {1e-30, "0"},
        {0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(Decimal::fromDouble(c.value)), QString::fromLatin1(c.expected)) << c.value;
}

// The 15-digit text of a double read back, the route every double once took.
Decimal viaText(double value) {
    // One digit before the point and 14 after it make 15. The text carries zeros to that length,
    // 2.5 being 2.50000000000000e+00, so it is normalized to match the scale fromDouble gives.
    return dec(QString::number(value, 'e', 14).toLatin1().constData()).normalized();
}

void expectSameAsText(double value) {
    const Decimal fast = Decimal::fromDouble(value);
    const Decimal text = viaText(value);
    EXPECT_EQ(fast.magnitude(), text.magnitude()) << value;
    EXPECT_EQ(fast.scale(), text.scale()) << value;
    EXPECT_EQ(fast.isNegative(), text.isNegative()) << value;
    EXPECT_EQ(str(fast), str(text)) << value;
}

TEST(NumbersDecimal, FromDoubleGivesTheDecimalOfItsText) {
    // Many of these sit where 15 digits are just too few. 0.9999999999999999 has sixteen nines and
    // rounds up to 1, 1e15 + 1 loses its final 1, and the neighbours of 0.1 and 2.5 must fall back
    // to 0.1 and 2.5. The tiniest ones must give a zero equal to the one read from text, sign and
    // scale included.
    const double tricky[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.1 + 0.2,
                             2.675,
                             1.005,
                             4.35,
                             0.07,
                             1234.5,
                             -1234567.891,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             1e-9,
                             1e-10,
                             1.5e-10,
                             1e-300,
                             5e-324,
                             999999999999999.0,
                             1e15,
                             1e15 + 1,
                             99999999999999.9,
                             123456789012345.6,
                             12345678901234.56,
                             9007199254740993.0,
                             0.999999999999999,
                             0.9999999999999999,
                             std::nextafter(0.1, 1.0),
                             std::nextafter(0.1, 0.0),
                             std::nextafter(2.5, 3.0),
                             std::nextafter(1e14, 0.0),
                             1e20,
                             4.5e27};
    for (double v : tricky)
        expectSameAsText(v);
    // Short decimals of every scale the fast route tries and beyond, their neighbours, and random
    // bit patterns over the whole range.
    Patterns next(0x9E3779B97F4A7C15ULL);
    for (int i = 0; i < 20000; ++i) {
        const int scale = int(next() % 13);
        // At most 15 digits, which a double holds exactly, so any rounding comes from the division
        // by a power of ten below.
        const auto digits = double(next() % 1000000000000000ULL);
        const double v = digits / std::pow(10.0, scale);
        expectSameAsText(v);
        expectSameAsText(-v);
        // The next double upwards differs by the least possible amount, which tests the decision
        // that a value is a short decimal.
        expectSameAsText(std::nextafter(v, 1e300));
        expectSameAsText(double(next() % 100000) / 100.0);
        double bits = 0;
        const std::uint64_t pattern = next();
        // Copying the bytes is the defined way to read a bit pattern as a double; a cast would
        // convert the number instead.
        std::memcpy(&bits, &pattern, sizeof bits);
        // Infinities, not-a-number and values beyond the decimal range are passed over, because
        // they raise Overflow and have no decimal to compare. 1e28 keeps well under the maximum of
        // about 7.9e28.
        if (std::isfinite(bits) && std::fabs(bits) < 1e28)
            expectSameAsText(bits);
    }
}

TEST(NumbersDecimal, TravelsInVariants) {
    const Decimal d = dec("12.50");
    const QVariant v = d.toVariant();
    EXPECT_STREQ(v.metaType().name(), "qo::Decimal");
    EXPECT_TRUE(qo::platform::values::isNumber(v));
    EXPECT_EQ(Decimal::fromVariant(v), d);
    EXPECT_EQ(v.toDouble(), 12.5);
    // A variant's text leaves out the trailing zero that toString() of the decimal itself would
    // keep.
    EXPECT_EQ(v.toString(), QStringLiteral("12.5"));
    EXPECT_EQ(v, dec("12.5").toVariant());
    EXPECT_EQ(QVariant::compare(v, dec("13").toVariant()), QPartialOrdering::Less);
    // Plain numbers convert to the exact type, so mixed values can be compared exactly.
    for (const QVariant& plain :
         {QVariant(7), QVariant(qint64(7)), QVariant(7u), QVariant(7.0), QVariant(QStringLiteral("7"))}) {
        // convert() changes the variant in place, so each constant of the list is copied first.
        QVariant converted = plain;
        EXPECT_TRUE(converted.convert(QMetaType::fromType<Decimal>())) << plain.typeName();
        EXPECT_EQ(converted.value<Decimal>(), Decimal(7)) << plain.typeName();
    }

    struct Case {
        QVariant value;
        std::optional<Decimal> expected;
    };
    // The largest unsigned 64-bit value would turn negative if it went through a signed integer.
    // Text follows the same rule as parsing, so a decimal comma gives nothing. A null gives no
    // value rather than 0, even when it carries a number type, and a date is not taken for a
    // number.
    const Case cases[] = {
        {QVariant(42), Decimal(42)},
        {QVariant(qint64(-9000000000)), Decimal(qint64(-9000000000))},
        {QVariant(quint64(18446744073709551615ULL)), Decimal(quint64(18446744073709551615ULL))},
        {QVariant(0.1), dec("0.1")},
        {QVariant(QStringLiteral("3.25")), dec("3.25")},
        {QVariant(QStringLiteral("3,25")), std::nullopt},
        {QVariant(true), Decimal(-1)},
        {QVariant(), std::nullopt},
        {qo::platform::values::null(QMetaType::fromType<double>()), std::nullopt},
        {QVariant(QDate(2024, 1, 1)), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::fromVariant(c.value), c.expected) << c.value.typeName();
}
