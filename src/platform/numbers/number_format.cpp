/*
 * Turns values into display text by way of strings of decimal digits. A double is rounded once to
 * its significant digits and a Decimal gives up its exact magnitude; after that toFixed splits the
 * digits into whole and fraction, and all further rounding, padding and grouping is work on
 * characters, so binary rounding errors cannot come back in. vbStr picks plain or exponent form by
 * size. vbFormat reads the pattern first, rounds with roundAway, and falls back to vbStr when the
 * pattern or the value gives it nothing to work on. No state is kept between calls.
 */
#include "platform/numbers/number_format.h"

#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_text.h"

#include <cmath>

namespace qo::platform::numbers {

namespace {

// A number as decimal digits: value = 0.<digits> x 10^pointPos, digits without leading zeros
// ("" for zero).
struct Digits {
    bool negative = false;
    QString digits;
    int pointPos = 0;
};

// A double rounded to the given number of significant digits.
Digits fromDouble(double value, int significant) {
    Digits d;
    if (value == 0.0)
        return d;
    // The precision of 'e' counts the digits after the point, hence one less than the significant
    // digits: 1234.5 at 15 gives "1.23450000000000e+03".
    const QString text = QString::number(value, 'e', significant - 1); // "-d.ddde+XX"
    qsizetype i = 0;
    if (text[0] == u'-') {
        d.negative = true;
        i = 1;
    }
    const qsizetype e = text.indexOf(u'e');
    d.digits = text.mid(i, e - i).remove(u'.');
    // The exponent places the point after the first digit, while pointPos places it before, hence
    // the 1: 0.05 has exponent -2 and pointPos -1, that is 0.5 x 10^-1.
    d.pointPos = text.mid(e + 1).toInt() + 1;
    return d;
}

Digits fromDecimal(const Decimal& value) {
    Digits d;
    if (value.isZero())
        return d;
    d.negative = value.isNegative();
    Decimal::Magnitude m = value.magnitude();
    // Peels digits off the low end, so each is put in front. A magnitude of 1250 with scale 2
    // gives "1250" and pointPos 2, that is 12.50; the trailing zero stays until toFixed.
    while (m != 0) {
        d.digits.prepend(QChar(u'0' + static_cast<int>(m % 10)));
        m /= 10;
    }
    d.pointPos = static_cast<int>(d.digits.size()) - value.scale();
    return d;
}

// Gives nullopt for NaN, infinities and whatever Decimal::fromVariant refuses, so callers must
// check before using the result. doubleDigits applies to doubles only.
std::optional<Digits> digitsOf(const QVariant& value, int doubleDigits = 15) {
    switch (value.metaType().id()) {
    case QMetaType::Double:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return fromDouble(value.toDouble(), doubleDigits);
    case QMetaType::Float:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        // A float carries about seven digits. Widened to double and shown with 15, 0.1f would read
        // 0.100000001490116.
        return fromDouble(value.toDouble(), 7);
    default:
        break;
    }
    const auto d = Decimal::fromVariant(value);
    if (!d)
        return std::nullopt;
    return fromDecimal(*d);
}

// Whole and fraction parts as digit strings (whole without leading zeros).
struct Fixed {
    QString whole;
    QString fraction;
};

// Places the point in the digits: "5" at -1 gives fraction "05", "12" at 4 gives whole "1200",
// "1250" at 2 gives "12" and "5". Zero leaves both parts empty, and a value below one leaves the
// whole part empty, so callers supply any "0" themselves.
Fixed toFixed(const Digits& d) {
    Fixed f;
    const int n = static_cast<int>(d.digits.size());
    if (d.pointPos <= 0) {
        f.fraction = QString(-d.pointPos, u'0') + d.digits;
    } else if (d.pointPos >= n) {
        f.whole = d.digits + QString(d.pointPos - n, u'0');
    } else {
        f.whole = d.digits.left(d.pointPos);
        f.fraction = d.digits.mid(d.pointPos);
    }
    while (f.fraction.endsWith(u'0'))
        f.fraction.chop(1);
    return f;
}

// Keeps at most `places` decimals, a dropped first digit of 5 or more rounding the magnitude up.
void roundAway(Fixed& f, int places) {
    // Also guards the index below: past this point the fraction has a digit at position places.
    if (f.fraction.size() <= places)
        return;
    const bool up = f.fraction[places] >= u'5';
    f.fraction.truncate(places);
    if (!up)
        return;
    // Whole and fraction are joined so that a carry can cross the point: 9.996 at two places
    // becomes "999", then "000", then "1000", and splits into "10" and "00".
    QString all = f.whole + f.fraction;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    // The carry ran off the front, or there was no digit at all, as with 0.6 at no places, which
    // becomes 1.
    if (i < 0)
        all.prepend(u'1');
    // Cut from the right, because the carry may have made the whole part one digit longer.
    f.whole = all.left(all.size() - places);
    f.fraction = all.right(places);
    while (f.fraction.endsWith(u'0'))
        f.fraction.chop(1);
}

// An empty string counts as zero, which vbFormat needs for parts that toFixed left empty.
bool allZero(const QString& s) {
    for (QChar c : s) {
        if (c != u'0')
            return false;
    }
    return true;
}

// Needs at least one digit, so zero must not come here. The exponent has at least two digits: "15"
// with pointPos 21 gives 1.5E+20.
QString exponentForm(const Digits& d, const QLocale& locale) {
    QString mantissa = d.digits.left(1);
    QString rest = d.digits.mid(1);
    while (rest.endsWith(u'0'))
        rest.chop(1);
    if (!rest.isEmpty())
        mantissa += locale.decimalPoint() + rest;
    const int exponent = d.pointPos - 1;
    QString e = QString::number(std::abs(exponent));
    if (e.size() < 2)
        e.prepend(u'0');
    return (d.negative ? QStringLiteral("-") : QString()) + mantissa + u'E' + (exponent < 0 ? u'-' : u'+') +
           e;
}

QString plainForm(const Digits& d, const QLocale& locale) {
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const Fixed f = toFixed(d);
    QString text = f.whole.isEmpty() ? QStringLiteral("0") : f.whole;
    if (!f.fraction.isEmpty())
        text += locale.decimalPoint() + f.fraction;
    return (d.negative ? QStringLiteral("-") : QString()) + text;
}

struct Pattern {
    int minWhole = 0;
    bool grouping = false;
    bool point = false;
    int minFraction = 0;
    int maxFraction = 0;
};

// Reduces a pattern to counts: "##,##0.00" needs one whole digit, groups, and has exactly two
// decimals; "#.##" needs no whole digit and allows up to two decimals.
std::optional<Pattern> parsePattern(const QString& pattern) {
    Pattern p;
    bool inFraction = false;
    bool anyDigit = false;
    for (QChar c : pattern) {
        if (c == u'.' && !inFraction) {
            inFraction = true;
            p.point = true;
        } else if (c == u'0' || c == u'#') {
            anyDigit = true;
            if (!inFraction) {
                p.minWhole += c == u'0' ? 1 : 0;
            } else {
                // The counts differ once a "#" was seen in the decimals, and a minimum and a
                // maximum can only describe zeros that come first.
                if (c == u'0' && p.maxFraction != p.minFraction)
                    return std::nullopt; // "0" after "#" in the decimals: not a supported pattern
                p.minFraction += c == u'0' ? 1 : 0;
                ++p.maxFraction;
            }
        } else if (c == u',' && !inFraction) {
            // Where the comma stands is not kept: one anywhere in the whole part turns on groups
            // of three throughout.
            p.grouping = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    return p;
}

QString grouped(const QString& whole, const QString& separator) {
    QString out;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups align at the right: "1234567" gets separators
        // before the 2 and the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += whole[i];
    }
    return out;
}

} // namespace

QString vbStr(const QVariant& value, const QLocale& locale) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return vbDateText(value.toDate(), locale);
    case QMetaType::QDateTime:
        return vbDateText(value.toDateTime(), locale);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Must come before digitsOf, which gives nullopt for these values, as its result is used
        // unchecked below.
        if (!std::isfinite(v))
            return locale.toString(v);
        const auto d = digitsOf(value);
        const int exponent = d->pointPos - 1;
        // The exponent is read after rounding, so 999999999999999.9 shows as 1E+15. Floats use the
        // same limits as doubles.
        if (!d->digits.isEmpty() && (exponent < -4 || exponent >= 15))
            return exponentForm(*d, locale);
        return plainForm(*d, locale);
    }
    default:
        break;
    }
    // Other numeric types show in plain form whatever their size.
    if (const auto d = digitsOf(value))
        return plainForm(*d, locale);
    return value.toString();
}

QString vbFormat(const QVariant& value, const QString& pattern, const QLocale& locale) {
    if (!value.isValid() || value.isNull())
        return {};
    const auto p = parsePattern(pattern);
    if (!p)
        return vbStr(value, locale);
    std::optional<Digits> d;
    // Text is read under the same locale it is shown in. What parseLocaleNumber refuses, ambiguous
    // grouping included, comes back as typed.
    if (value.metaType().id() == QMetaType::QString) {
        const auto number = parseLocaleNumber(value.toString(), locale);
        if (!number)
            return value.toString();
        d = fromDecimal(*number);
    } else {
        d = digitsOf(value);
    }
    if (!d)
        return vbStr(value, locale);
    Fixed f = toFixed(*d);
    // Works on the 15-digit decimal form: the double 2.675 lies slightly below its name, yet its
    // digits are "2675", so two places give 2.68.
    roundAway(f, p->maxFraction);
    while (f.whole.startsWith(u'0'))
        f.whole.remove(0, 1);
    // Tested after rounding, so -0.001 with two decimals shows no minus sign.
    const bool zero = allZero(f.whole) && allZero(f.fraction);
    if (f.whole.size() < p->minWhole)
        f.whole.prepend(QString(p->minWhole - f.whole.size(), u'0'));
    if (f.fraction.size() < p->minFraction)
        f.fraction.append(QString(p->minFraction - f.fraction.size(), u'0'));
    // Grouping follows the padding so that added zeros are grouped too: 5 under "0,000" is padded
    // to "0005" before the separator goes in.
    QString text = p->grouping ? grouped(f.whole, locale.groupSeparator()) : f.whole;
    if (p->point)
        text += locale.decimalPoint() + f.fraction;
    if (d->negative && !zero)
        text.prepend(u'-');
    return text;
}

} // namespace qo::platform::numbers
