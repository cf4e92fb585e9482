/*
 * Pins the text that values, numbers and dates turn into, and the typed dates that are read back,
 * by comparing exact strings. Most tests walk a table of cases and send each row through one
 * function with an explicit locale, so the machine's own settings play no part. The number tests
 * run under the Romanian locale, with a decimal comma and grouping dots, then repeat one value
 * under the C locale to show that the separators come from the argument.
 */
#include "platform/core/values.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"

#include <gtest/gtest.h>

using namespace qo::platform::numbers;
using qo::Decimal;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid decimal with a point.
// Going through Decimal keeps digits that a double literal would lose.
QVariant dec(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

const QLocale ro(QStringLiteral("ro_RO"));

} // namespace

TEST(NumbersFormat, VbStrShowsFifteenDigitsWithoutGrouping) {
    struct Case {
        QVariant value;
        const char* expected;
    };
    // Doubles are cut to fifteen significant digits: 0.1 + 0.2 is stored as 0.30000000000000004
    // and shows as 0,3. The exponent form starts where plain digits run out, so 0.0001 stays plain
    // and 0.00001 becomes 1E-05, while fifteen whole digits stay plain and 1e15 does not. A float
    // must be shown at its own precision, since 1.1f widened to double is about 1.10000002.
    // Decimals keep all their digits but lose trailing zeros, and a string passes through with its
    // point.
    const Case cases[] = {
        {QVariant(0.1 + 0.2), "0,3"},
        {QVariant(7.499999999999999), "7,5"},
        {QVariant(1234567.5), "1234567,5"},
        {QVariant(-0.25), "-0,25"},
        {QVariant(100.0), "100"},
        {QVariant(0.0001), "0,0001"},
        {QVariant(0.00001), "1E-05"},
        {QVariant(-1.5e-7), "-1,5E-07"},
        {QVariant(123456789012345.0), "123456789012345"},
        {QVariant(1e15), "1E+15"},
        {QVariant(2.5e300), "2,5E+300"},
        {QVariant(0.0), "0"},
        {QVariant(-0.0), "0"},
        {QVariant(1.1f), "1,1"},
        {dec("1.50"), "1,5"},
        {dec("-0.3333333333333333333333333333"), "-0,3333333333333333333333333333"},
        {dec("12345678901234567890.5"), "12345678901234567890,5"},
        {QVariant(-42), "-42"},
        {QVariant(qint64(12345678901234)), "12345678901234"},
        {QVariant(true), "True"},
        {QVariant(QStringLiteral("1.5")), "1.5"},
        {QVariant(), ""},
        {qo::platform::values::null(), ""},
        {QVariant(QDate(2024, 3, 5)), "05.03.2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbStr(c.value, ro), QString::fromUtf8(c.expected)) << c.value.toString().toStdString();
    EXPECT_EQ(vbStr(QVariant(1234.5), QLocale::c()), QStringLiteral("1234.5"));
}

TEST(NumbersFormat, VbFormatPatterns) {
    // A null that still carries the type double: it must give empty text, not the 0,00 that a
    // converted null would give.
    const QVariant null = qo::platform::values::null(QMetaType::fromType<double>());
    struct Case {
        QVariant value;
        const char* pattern;
        const char* expected;
    };
    // Halves round away from zero on the decimal text, not on the binary value: 2.675 is stored
    // slightly below the half and still gives 2,68. The sign is settled after rounding, so -0.004
    // loses its minus and -0.005 gives -0,01. A carry can open a new group, as 999.995 becomes
    // 1.000,00. With "#" a zero digit is dropped but the separator stays, hence "2," and a lone
    // ",". Text that reads as a number in the locale is formatted; other text comes back
    // unchanged.
    const Case cases[] = {
        {QVariant(2.675), "##,##0.00", "2,68"},
        {QVariant(1234567.891), "##,##0.00", "1.234.567,89"},
        {QVariant(-1234.5), "##,##0.00", "-1.234,50"},
        {QVariant(-0.004), "##,##0.00", "0,00"},
        {QVariant(-0.005), "##,##0.00", "-0,01"},
        {QVariant(0.0), "##,##0.00", "0,00"},
        {QVariant(999.995), "##,##0.00", "1.000,00"},
        {QVariant(0.1 + 0.2), "##,##0.0000", "0,3000"},
        {QVariant(1.23456785), "##,##0.000000", "1,234568"},
        {QVariant(1234.5), "##,##0", "1.235"},
        {QVariant(-2.5), "##,##0", "-3"},
        {QVariant(999999.5), "##,##0", "1.000.000"},
        {QVariant(12), "##,##0", "12"},
        {QVariant(1e20), "##,##0", "100.000.000.000.000.000.000"},
        {QVariant(0.5), "#.##", ",5"},
        {QVariant(2), "#.##", "2,"},
        {QVariant(2.456), "#.##", "2,46"},
        {QVariant(-0.5), "#.##", "-,5"},
        {QVariant(0), "#.##", ","},
        {dec("0.125"), "##,##0.00", "0,13"},
        {dec("-1234567.005"), "##,##0.00", "-1.234.567,01"},
        {QVariant(QStringLiteral("1.234,5")), "##,##0.00", "1.234,50"},
        {QVariant(QStringLiteral("abc")), "##,##0.00", "abc"},
        {null, "##,##0.00", ""},
        {QVariant(), "##,##0.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbFormat(c.value, QString::fromLatin1(c.pattern), ro), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " " << c.pattern;
    // The comma and point in the pattern are placeholders; the same pattern printed a grouping dot
    // and a decimal comma under ro.
    EXPECT_EQ(vbFormat(QVariant(1234.5), QStringLiteral("##,##0.00"), QLocale::c()),
              QStringLiteral("1,234.50"));
}

TEST(NumbersFormat, Dates) {
    const QDate d(2024, 3, 5);
    EXPECT_EQ(vbDateText(d, ro), QStringLiteral("05.03.2024"));
    // A time of midnight is left out, so a date and a date with time 00:00 give the same text.
    EXPECT_EQ(vbDateText(QDateTime(d, QTime(0, 0)), ro), QStringLiteral("05.03.2024"));
    EXPECT_EQ(vbDateText(QDateTime(d, QTime(14, 7, 9)), ro), QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(vbDateText(QDate(), ro), QString());
    // No locale is passed here: month, day and year come in a fixed order with dashes.
    EXPECT_EQ(mdy(d), QStringLiteral("03-05-2024"));
    EXPECT_EQ(mdy(QDate()), QString());
}

// Every typed date is read by one function: the locale's short date (day and month of one or two
// digits), ISO, and day.month.year with dots whatever the locale.
TEST(NumbersFormat, TypedDatesUnderEachLocale) {
    const QDate d(2024, 3, 5);
    struct Case {
        const char* locale;
        const char* text;
        QDate expected; // invalid: not a date
    };
    // Impossible days are refused, not moved into the next month, and day and month are not
    // swapped to rescue a text: 13/5/2024 fails under en_US. Two-digit years and stray dots are
    // refused too.
    const Case cases[] = {
        {"ro_RO", "05.03.2024", d},
        {"ro_RO", "5.3.2024", d},
        {"ro_RO", " 05.03.2024 ", d},
        {"ro_RO", "2024-03-05", d},
        {"ro_RO", "31.02.2024", {}},
        {"ro_RO", "05/03/2024", {}},
        {"ro_RO", "05.03.24", {}},
        {"ro_RO", "5 martie 2024", {}},
        {"ro_RO", "", {}},
        {"ro_RO", "abc", {}},
        // Another locale reads its own short form with the full year, and the dotted day first.
        {"en_US", "3/5/2024", d},
        {"en_US", "05.03.2024", d},
        {"en_US", "5.3.2024", d},
        {"en_US", "2024-03-05", d},
        {"en_US", "13/5/2024", {}},
        {"en_US", "31.02.2024", {}},
        {"en_GB", "05/03/2024", d},
        {"en_GB", "05.03.2024", d},
        {"de_DE", "05.03.2024", d},
        {"de_DE", "5.3.2024", d},
        // C: the short form ("d MMM yyyy"), ISO and the dotted form.
        {"C", "5 Mar 2024", d},
        {"C", "05.03.2024", d},
        {"C", "15.02.2024", QDate(2024, 2, 15)},
        {"C", "2024-03-05", d},
        {"C", "05.03.24", {}},
        {"C", "05.03.2024.", {}},
        {"C", "05..03.2024", {}},
    };
    for (const Case& c : cases) {
        const auto parsed =
            parseUserDate(QString::fromLatin1(c.text), QLocale(QString::fromLatin1(c.locale)));
        // An empty result compares unequal to a valid date, so the first branch needs no separate
        // check that something was parsed.
        if (c.expected.isValid())
            EXPECT_EQ(parsed, c.expected) << c.locale << " " << c.text;
        else
            EXPECT_FALSE(parsed.has_value()) << c.locale << " " << c.text;
    }
}
