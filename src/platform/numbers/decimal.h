#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <concepts>
#include <optional>

namespace qo {

// An exact decimal number with the range of the old Decimal type: a sign, a magnitude of at most
// 96 bits and a scale of 0 to 28 (value = magnitude / 10^scale). Sums, differences and products are
// exact while they fit; otherwise the scale is reduced with half-to-even rounding, and a result that
// does not fit even as an integer raises Error(err::Overflow). Quotients carry 28 significant digits
// rounded half to even; dividing by zero raises Error(err::DivisionByZero).
// The scale is kept as given (1.50 stays 1.50); comparisons go by value (1.50 == 1.5).
class Decimal {
public:
    using Magnitude = unsigned __int128;

    enum class Rounding { HalfEven, HalfAwayFromZero };

    static constexpr int MaxScale = 28;
    static constexpr Magnitude MaxMagnitude = (Magnitude(1) << 96) - 1;

    constexpr Decimal() = default;

    template <std::integral T> constexpr Decimal(T value) {
        if constexpr (std::same_as<T, bool>) {
            // The old boolean True converts to -1.
            negative_ = value;
            magnitude_ = value ? 1 : 0;
        } else if constexpr (std::is_signed_v<T>) {
            negative_ = value < 0;
            magnitude_ = negative_ ? Magnitude(0) - Magnitude(static_cast<long long>(value))
                                   : Magnitude(static_cast<long long>(value));
        } else {
            magnitude_ = Magnitude(value);
        }
    }

    // A value from its parts; raises Overflow when the magnitude exceeds 96 bits and reduces a scale
    // above 28 with half-to-even rounding.
    static Decimal fromParts(bool negative, Magnitude magnitude, int scale);

    // The double's 15-significant-digit text read exactly (0.1 becomes exactly 0.1). NaN, infinities
    // and values beyond the range raise Overflow.
    static Decimal fromDouble(double value);

    // Invariant text: blanks around, an optional sign, digits with at most one ".", an optional
    // exponent (e or E). Digits beyond the precision are rounded half to even. nullopt when the text
    // is not such a number or the value is out of range.
    static std::optional<Decimal> fromString(QStringView text);

    // A number carried in a variant: integers, floating point (as fromDouble), invariant text, bool
    // (-1/0) and Decimal itself. nullopt for Empty, Null, other types and text that is no number;
    // Overflow for a number beyond the range.
    static std::optional<Decimal> fromVariant(const QVariant& value);

    QVariant toVariant() const;

    bool isNegative() const { return negative_ && magnitude_ != 0; }
    bool isZero() const { return magnitude_ == 0; }
    Magnitude magnitude() const { return magnitude_; }
    int scale() const { return scale_; }

    double toDouble() const;
    // Rounded half to even to a whole number; Overflow beyond the 64-bit range.
    qint64 toInt64() const;

    // Invariant text: "-" for negatives, "." as decimal point, all digits of the scale ("1.50").
    QString toString() const;

    // The same value without trailing zeros in its fraction (1.50 -> 1.5, 2.00 -> 2).
    Decimal normalized() const;

    // Rounded to the given number of decimals; the result has exactly that scale when the value had
    // more decimals (2.675 -> 2.68 or 2.67), otherwise the value unchanged.
    Decimal round(int places, Rounding mode = Rounding::HalfEven) const;

    Decimal abs() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    bool negative_ = false;
    Magnitude magnitude_ = 0;
    int scale_ = 0;
};

} // namespace qo

Q_DECLARE_METATYPE(qo::Decimal)
