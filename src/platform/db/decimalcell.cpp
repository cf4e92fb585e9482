#include "platform/db/decimalcell.h"

#include "platform/core/error.h"
#include "platform/numbers/decimal.h"

#include <QString>

#include <array>
#include <cmath>

namespace qo::platform::db {

namespace {

constexpr int FastScales = 16;

constexpr std::array<double, FastScales> powersOfTen() {
    std::array<double, FastScales> p{};
    double v = 1;
    for (double& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}
constexpr std::array<double, FastScales> Pow10 = powersOfTen();

// The same value at a larger scale (1.5 at scale 2 is 1.50).
Decimal atScale(const Decimal& d, int scale) {
    Decimal::Magnitude m = d.magnitude();
    for (int s = d.scale(); s < scale; ++s)
        m *= 10;
    return Decimal::fromParts(d.isNegative(), m, scale);
}

} // namespace

QVariant decimalCell(double stored, const FieldInfo& field) {
    try {
        const int scale = field.scale;
        if (field.precision > 0 && scale >= 0 && scale <= Decimal::MaxScale) {
            if (scale < FastScales) {
                // Most cells hold a value already at the column's scale: take its digits straight.
                const double x = stored * Pow10[std::size_t(scale)];
                const double r = std::round(x);
                if (std::abs(r) < 1e14 && std::abs(x - r) < 1e-6)
                    return QVariant::fromValue(
                        Decimal::fromParts(r < 0, Decimal::Magnitude(qint64(std::abs(r))), scale));
            }
            return QVariant::fromValue(atScale(Decimal::fromDouble(stored).round(scale), scale));
        }
        return QVariant::fromValue(Decimal::fromDouble(stored));
    } catch (const Error&) {
        return QVariant(stored); // NaN or beyond the decimal range: the stored double as it is
    }
}

QMetaType decimalMetaType() {
    return QMetaType::fromType<Decimal>();
}

double decimalToDouble(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    return value.toDouble();
}

namespace {
std::optional<double> asDouble(const Decimal& exact) {
    const double d = exact.toDouble();
    try {
        if (Decimal::fromDouble(d) == exact)
            return d;
    } catch (const Error&) {
    }
    return std::nullopt;
}
} // namespace

std::optional<double> decimalAsDouble(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<Decimal>())
        return std::nullopt;
    return asDouble(value.value<Decimal>());
}

namespace {
// A plain decimal text of at most 15 significant digits and a scale below 16 ("-1234.5600") as the
// nearest double, straight from its digits: the quotient of two doubles that hold the digits and the
// power of ten exactly is rounded once, and such a decimal comes back unchanged from that double, which
// the exact path below checks at length. Nullopt for any other text.
std::optional<double> shortDecimalAsDouble(QByteArrayView text) {
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        ++i;
    }
    qint64 digitsValue = 0;
    int significant = 0;
    int scale = 0;
    bool point = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '.' && !point) {
            point = true;
            continue;
        }
        if (ch < '0' || ch > '9')
            return std::nullopt;
        any = true;
        if (digitsValue != 0 || ch != '0')
            ++significant;
        if (significant > 15)
            return std::nullopt;
        digitsValue = digitsValue * 10 + (ch - '0');
        if (point)
            ++scale;
    }
    if (!any || scale >= FastScales)
        return std::nullopt;
    const double value = double(digitsValue) / Pow10[std::size_t(scale)];
    return negative && digitsValue != 0 ? -value : value;
}
} // namespace

std::optional<double> decimalTextAsDouble(QByteArrayView text) {
    if (const auto quick = shortDecimalAsDouble(text))
        return quick;
    const auto exact = Decimal::fromString(QString::fromLatin1(text.data(), text.size()));
    if (!exact)
        return std::nullopt;
    return asDouble(*exact);
}

QVariant decimalFromText(QByteArrayView text, const FieldInfo& field) {
    const auto exact = Decimal::fromString(QString::fromLatin1(text.data(), text.size()));
    if (!exact)
        return {};
    if (field.precision > 0 && field.scale >= 0 && field.scale <= Decimal::MaxScale) {
        try {
            return QVariant::fromValue(atScale(exact->round(field.scale), field.scale));
        } catch (const Error&) {
        }
    }
    return QVariant::fromValue(*exact);
}

} // namespace qo::platform::db
