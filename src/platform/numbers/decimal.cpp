#include "platform/numbers/decimal.h"

#include "platform/core/error.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qo {

namespace {

using Wide = boost::multiprecision::uint256_t;
using Magnitude = Decimal::Magnitude;

// 10^77 is the largest power of ten below 2^256.
constexpr int MaxWidePower = 77;

const Wide& pow10(int n) {
    static const std::array<Wide, MaxWidePower + 1> table = [] {
        std::array<Wide, MaxWidePower + 1> t;
        t[0] = 1;
        for (int i = 1; i <= MaxWidePower; ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[n];
}

Wide toWide(Magnitude m) {
    Wide w = static_cast<std::uint64_t>(m >> 64);
    w <<= 64;
    w |= static_cast<std::uint64_t>(m);
    return w;
}

Magnitude toMagnitude(const Wide& w) {
    const auto low = static_cast<std::uint64_t>(w & Wide(~std::uint64_t(0)));
    const auto high = static_cast<std::uint64_t>((w >> 64) & Wide(~std::uint64_t(0)));
    return (Magnitude(high) << 64) | low;
}

const Wide& maxWide() {
    static const Wide m = toWide(Decimal::MaxMagnitude);
    return m;
}

int digitCount(Wide w) {
    int n = 0;
    while (w != 0) {
        w /= 10;
        ++n;
    }
    return n;
}

// magnitude / 10^k rounded to a whole number; k may exceed the table (the quotient is then 0).
Wide divideRounded(const Wide& magnitude, int k, Decimal::Rounding mode) {
    if (k <= 0)
        return magnitude;
    if (k > MaxWidePower)
        return 0; // magnitude < 10^77 < half of 10^k
    const Wide& divisor = pow10(k);
    Wide quotient = magnitude / divisor;
    const Wide remainder = magnitude % divisor;
    const Wide twice = remainder * 2; // remainder < 10^77, twice fits
    if (twice > divisor ||
        (twice == divisor && (mode == Decimal::Rounding::HalfAwayFromZero || (quotient & 1) != 0)))
        ++quotient;
    return quotient;
}

struct Parts {
    bool negative;
    Magnitude magnitude;
    int scale;
};

// Brings a wide magnitude at any non-negative scale into range: the scale drops to 28 or below and
// further, one digit at a time, until the rounded magnitude fits 96 bits.
Parts fit(bool negative, const Wide& magnitude, int scale) {
    int k = scale > Decimal::MaxScale ? scale - Decimal::MaxScale : 0;
    for (;; ++k) {
        if (k > scale)
            throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
        const Wide q = divideRounded(magnitude, k, Decimal::Rounding::HalfEven);
        if (q <= maxWide())
            return {negative && q != 0, toMagnitude(q), scale - k};
    }
}

// 10^n in 128 bits, for n up to 38.
Magnitude narrowPow10(int n) {
    static const std::array<Magnitude, 39> table = [] {
        std::array<Magnitude, 39> t;
        t[0] = 1;
        for (int i = 1; i <= 38; ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[n];
}

// m * 10^shift when it fits 64 bits.
std::optional<std::uint64_t> narrowScaled(Magnitude m, int shift) {
    constexpr Magnitude Max64 = std::numeric_limits<std::uint64_t>::max();
    if (m > Max64 || shift > 19)
        return std::nullopt;
    const Magnitude v = m * narrowPow10(shift); // below 2^64 * 10^19 < 2^128
    if (v > Max64)
        return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

Decimal make(const Parts& p) {
    return Decimal::fromParts(p.negative, p.magnitude, p.scale);
}

// Both magnitudes at the larger of the two scales.
struct Aligned {
    Wide a;
    Wide b;
    int scale;
};

Aligned align(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale(), b.scale());
    return {toWide(a.magnitude()) * pow10(scale - a.scale()),
            toWide(b.magnitude()) * pow10(scale - b.scale()), scale};
}

// a * 10^n in 128 bits when the result stays below 2^126 (so a sum of two still fits).
std::optional<Magnitude> scaledNarrow(Magnitude a, int n) {
    constexpr Magnitude limit = Magnitude(1) << 126;
    for (; n > 0; --n) {
        if (a >= limit / 10)
            return std::nullopt;
        a *= 10;
    }
    return a;
}

Decimal addSigned(const Decimal& a, bool bNegative, const Decimal& b) {
    const bool aNegative = a.isNegative();
    bNegative = bNegative && !b.isZero();
    const int scale = std::max(a.scale(), b.scale());
    // Common case without the wide type: the aligned magnitudes and their sum fit 96 bits.
    const auto na = scaledNarrow(a.magnitude(), scale - a.scale());
    const auto nb = scaledNarrow(b.magnitude(), scale - b.scale());
    if (na && nb) {
        Magnitude m;
        bool negative;
        if (aNegative == bNegative) {
            m = *na + *nb;
            negative = aNegative;
        } else if (*na >= *nb) {
            m = *na - *nb;
            negative = aNegative;
        } else {
            m = *nb - *na;
            negative = bNegative;
        }
        if (m <= Decimal::MaxMagnitude)
            return Decimal::fromParts(negative, m, scale);
    }
    const Aligned al = align(a, b);
    if (aNegative == bNegative)
        return make(fit(aNegative, al.a + al.b, al.scale));
    if (al.a >= al.b)
        return make(fit(aNegative, al.a - al.b, al.scale));
    return make(fit(bNegative, al.b - al.a, al.scale));
}

// Reads the invariant number syntax into sign, digits and a power of ten. Keeps 60 significant
// digits; any further non-zero digit is kept as a trailing 1 so half-to-even stays exact.
std::optional<Decimal> parseInvariant(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr int KeptDigits = 60;
    Wide digits = 0;
    int kept = 0;
    bool sticky = false;
    long long exponent = 0; // power of ten applied to the kept digits
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (kept == 0 && d == 0) {
            if (seenPoint)
                --exponent;
            continue;
        }
        if (kept < KeptDigits) {
            digits = digits * 10 + d;
            ++kept;
            if (seenPoint)
                --exponent;
        } else {
            sticky = sticky || d != 0;
            if (!seenPoint)
                ++exponent;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (i >= n || text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        long long e = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
            e = std::min<long long>(e * 10 + (text[i].unicode() - u'0'), 1000000);
        exponent += expNegative ? -e : e;
    }
    if (i != n)
        return std::nullopt;
    if (sticky) {
        digits = digits * 10 + 1;
        --exponent;
    }
    if (digits == 0)
        return Decimal::fromParts(false, 0,
                                  static_cast<int>(std::clamp<long long>(-exponent, 0, Decimal::MaxScale)));
    if (exponent >= 0) {
        if (digitCount(digits) + exponent > 29)
            return std::nullopt;
        const Wide value = digits * pow10(static_cast<int>(exponent));
        if (value > maxWide())
            return std::nullopt;
        return Decimal::fromParts(negative, toMagnitude(value), 0);
    }
    const long long scale = -exponent;
    if (scale > 100000)
        return Decimal();
    try {
        return make(fit(negative, digits, static_cast<int>(scale)));
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool registerConversions() {
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    QMetaType::registerConverter<Decimal, QString>(
        [](const Decimal& d) { return d.normalized().toString(); });
    QMetaType::registerConverterFunction(
        [](const void* from, void* to) {
            try {
                *static_cast<qlonglong*>(to) = static_cast<const Decimal*>(from)->toInt64();
                return true;
            } catch (const Error&) {
                return false;
            }
        },
        QMetaType::fromType<Decimal>(), QMetaType::fromType<qlonglong>());
    QMetaType::registerConverterFunction(
        [](const void* from, void* to) {
            try {
                const qint64 v = static_cast<const Decimal*>(from)->toInt64();
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    return false;
                *static_cast<int*>(to) = static_cast<int>(v);
                return true;
            } catch (const Error&) {
                return false;
            }
        },
        QMetaType::fromType<Decimal>(), QMetaType::fromType<int>());
    QMetaType::registerConverterFunction(
        [](const void* from, void* to) {
            const auto d = Decimal::fromString(*static_cast<const QString*>(from));
            if (d)
                *static_cast<Decimal*>(to) = *d;
            return d.has_value();
        },
        QMetaType::fromType<QString>(), QMetaType::fromType<Decimal>());
    QMetaType::registerConverterFunction(
        [](const void* from, void* to) {
            try {
                *static_cast<Decimal*>(to) = Decimal::fromDouble(*static_cast<const double*>(from));
                return true;
            } catch (const Error&) {
                return false;
            }
        },
        QMetaType::fromType<double>(), QMetaType::fromType<Decimal>());
    QMetaType::registerConverter<int, Decimal>([](int v) { return Decimal(v); });
    QMetaType::registerConverter<qlonglong, Decimal>([](qlonglong v) { return Decimal(v); });
    QMetaType::registerConverter<uint, Decimal>([](uint v) { return Decimal(v); });
    QMetaType::registerConverter<qulonglong, Decimal>([](qulonglong v) { return Decimal(v); });
    return true;
}

// Registered once when this file is linked in: every user of Decimal links it.
bool ensureRegistered() {
    static const bool done = registerConversions();
    return done;
}
[[maybe_unused]] const bool registeredAtStart = ensureRegistered();

} // namespace

Decimal Decimal::fromParts(bool negative, Magnitude magnitude, int scale) {
    if (magnitude > MaxMagnitude)
        throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
    if (scale < 0) {
        if (magnitude != 0 && -scale > MaxWidePower)
            throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
        const Wide v = toWide(magnitude) * pow10(std::min(-scale, MaxWidePower));
        if (v > maxWide())
            throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
        magnitude = toMagnitude(v);
        scale = 0;
    }
    if (scale > MaxScale) {
        const Parts p = fit(negative, toWide(magnitude), scale);
        negative = p.negative;
        magnitude = p.magnitude;
        scale = p.scale;
    }
    Decimal d;
    d.negative_ = negative && magnitude != 0;
    d.magnitude_ = magnitude;
    d.scale_ = scale;
    return d;
}

namespace {

// A double that is the nearest double of n / 10^s, with n below 10^15 and the least such s: the
// 15-digit text of the double reads back as exactly that value (any decimal of at most 15
// significant digits survives the trip to the nearest double and back), so it is found without the
// text. Nullopt for other doubles (more digits, tiny or huge), which take the text route.
std::optional<Decimal> shortDecimal(double value) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    constexpr double Limit = 1e15; // 15 significant digits at most
    const bool negative = std::signbit(value);
    const double v = negative ? -value : value;
    if (v == 0)
        return Decimal(); // both zeros read as an unsigned 0
    if (!(v < Limit))
        return std::nullopt;
    for (int s = 0; s < int(std::size(Powers)); ++s) {
        const double scaled = std::nearbyint(v * Powers[s]);
        if (!(scaled < Limit))
            return std::nullopt;
        // n and 10^s are exact doubles and one IEEE division rounds correctly.
        if (scaled >= 1 && scaled / Powers[s] == v)
            return Decimal::fromParts(negative, Decimal::Magnitude(static_cast<quint64>(scaled)), s)
                .normalized();
    }
    return std::nullopt;
}

} // namespace

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value))
        throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
    if (const auto d = shortDecimal(value))
        return *d;
    const auto d = parseInvariant(QString::number(value, 'e', 14));
    if (!d)
        throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
    return d->normalized();
}

std::optional<Decimal> Decimal::fromString(QStringView text) {
    return parseInvariant(text);
}

std::optional<Decimal> Decimal::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return Decimal(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Decimal(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Decimal(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return std::nullopt;
        return fromDouble(d);
    }
    case QMetaType::QString:
        return fromString(value.toString());
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return value.value<Decimal>();
        return std::nullopt;
    }
}

QVariant Decimal::toVariant() const {
    ensureRegistered();
    return QVariant::fromValue(*this);
}

double Decimal::toDouble() const {
    // A magnitude below 2^53 and a power of ten below 10^23 are both exact doubles, and one IEEE
    // division rounds correctly: the same value as reading the text, without the text.
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (magnitude_ < (Magnitude(1) << 53) && scale_ >= 0 && scale_ <= 22) {
        const double d = double(static_cast<quint64>(magnitude_)) / Powers[scale_];
        return negative_ && d != 0 ? -d : d;
    }
    // Otherwise the shortest exact text read by the correctly rounding text reader.
    return toString().toDouble();
}

qint64 Decimal::toInt64() const {
    const Decimal whole = round(0, Rounding::HalfEven);
    const Magnitude limit = negative_ ? Magnitude(1) << 63 : (Magnitude(1) << 63) - 1;
    const Magnitude m = whole.magnitude_;
    if (m > limit)
        throw Error::standard(err::Overflow, QStringLiteral("Decimal"));
    return whole.isNegative() ? static_cast<qint64>(Magnitude(0) - m) : static_cast<qint64>(m);
}

QString Decimal::toString() const {
    QString digits;
    Magnitude m = magnitude_;
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    if (digits.size() <= scale_)
        digits.prepend(QString(scale_ - digits.size() + 1, u'0'));
    if (scale_ > 0)
        digits.insert(digits.size() - scale_, u'.');
    if (isNegative())
        digits.prepend(u'-');
    return digits;
}

Decimal Decimal::normalized() const {
    Decimal d = *this;
    while (d.scale_ > 0 && d.magnitude_ % 10 == 0) {
        d.magnitude_ /= 10;
        --d.scale_;
    }
    if (d.magnitude_ == 0)
        d.negative_ = false;
    return d;
}

Decimal Decimal::round(int places, Rounding mode) const {
    places = std::max(places, 0);
    if (places >= scale_)
        return *this;
    const int k = scale_ - places;
    if (k <= 28) {
        // The same rounding in 128 bits: 10^28 and twice a remainder below it fit.
        const Magnitude divisor = narrowPow10(k);
        Magnitude q = magnitude_ / divisor;
        const Magnitude twice = (magnitude_ % divisor) * 2;
        if (twice > divisor || (twice == divisor && (mode == Rounding::HalfAwayFromZero || (q & 1) != 0)))
            ++q;
        return fromParts(negative_, q, places);
    }
    const Wide q = divideRounded(toWide(magnitude_), k, mode);
    return fromParts(negative_, toMagnitude(q), places);
}

Decimal Decimal::abs() const {
    Decimal d = *this;
    d.negative_ = false;
    return d;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.negative_ = !negative_ && magnitude_ != 0;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return addSigned(a, b.isNegative(), b);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return addSigned(a, !b.isNegative(), b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    const Wide product = toWide(a.magnitude()) * toWide(b.magnitude());
    return make(fit(a.isNegative() != b.isNegative(), product, a.scale() + b.scale()));
}

namespace {

// The quotient below when both whole numbers fit 64 bits: the same long division, a remainder below
// 2^64 taking up to 19 digits at a time in 128 bits, so the wide type is not needed.
Decimal narrowQuotient(std::uint64_t numerator, std::uint64_t denominator, bool negative) {
    const std::uint64_t whole = numerator / denominator;
    int wholeDigits = 0;
    for (std::uint64_t w = whole; w != 0; w /= 10)
        ++wholeDigits;
    const int scale = whole == 0 ? Decimal::MaxScale : std::max(0, Decimal::MaxScale - wholeDigits);
    // The quotient has at most 28 digits: below 10^28 < 2^96.
    Magnitude quotient = whole;
    Magnitude remainder = numerator % denominator;
    for (int left = scale; left > 0;) {
        const int k = std::min(left, 19);
        const Magnitude power = narrowPow10(k);
        const Magnitude widened = remainder * power; // below 2^64 * 10^19 < 2^128
        quotient = quotient * power + widened / denominator;
        remainder = widened % denominator;
        left -= k;
    }
    const Magnitude twice = remainder * 2;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        ++quotient;
    return Decimal::fromParts(negative && quotient != 0, quotient, scale).normalized();
}

} // namespace

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.isZero())
        throw Error::standard(err::DivisionByZero, QStringLiteral("Decimal"));
    const bool negative = a.isNegative() != b.isNegative();
    if (a.isZero())
        return Decimal();
    // a / b = (ma / 10^sa) / (mb / 10^sb); bring both to whole numbers with a common power of ten.
    const int shiftA = std::max(0, b.scale() - a.scale());
    const int shiftB = std::max(0, a.scale() - b.scale());
    const auto narrowA = narrowScaled(a.magnitude(), shiftA);
    const auto narrowB = narrowScaled(b.magnitude(), shiftB);
    if (narrowA && narrowB)
        return narrowQuotient(*narrowA, *narrowB, negative);
    const Wide numerator = toWide(a.magnitude()) * pow10(shiftA);
    const Wide denominator = toWide(b.magnitude()) * pow10(shiftB);
    // Choose the scale that leaves 28 significant digits (never above 28, never below 0).
    const Wide whole = numerator / denominator;
    const int wholeDigits = digitCount(whole);
    const int scale = whole == 0 ? Decimal::MaxScale : std::max(0, Decimal::MaxScale - wholeDigits);
    // numerator * 10^scale stays below 2^256: with a large numerator the whole part is large too.
    const Wide scaled = numerator * pow10(scale);
    Wide quotient = scaled / denominator;
    const Wide remainder = scaled % denominator;
    const Wide twice = remainder * 2;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        ++quotient;
    return make(fit(negative, quotient, scale)).normalized();
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const bool an = a.isNegative();
    const bool bn = b.isNegative();
    if (an != bn)
        return an ? std::strong_ordering::less : std::strong_ordering::greater;
    const Aligned al = align(a, b);
    if (al.a == al.b)
        return std::strong_ordering::equal;
    const bool aBigger = al.a > al.b;
    return (aBigger != an) ? std::strong_ordering::greater : std::strong_ordering::less;
}

} // namespace qo
