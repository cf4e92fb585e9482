/*
 * Converts a variant to a whole number, or to nullopt when it has none, for the REG_DWORD values
 * Store writes. Integers pass through directly, while text and other types go through a double and
 * roundHalfEven(). The 32-bit range is left to the caller.
 */
#include "platform/settings/whole_number.h"

#include "platform/core/values.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace qo::platform::settings {

namespace {

std::optional<qint64> roundHalfEven(double number) {
    if (!std::isfinite(number))
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(number); // the default rounding mode sends halves to even
    // Stays just under the qint64 limit of about 9.22e18, beyond which the cast is undefined.
    if (rounded < -9.2e18 || rounded > 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

} // namespace

std::optional<qint64> toWholeNumber(const QVariant& value) {
    // Tested before Null: Empty counts as 0, Null as no number.
    if (values::isEmpty(value))
        return 0;
    if (values::isNull(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(n);
    }
    case QMetaType::QString: {
        // The C locale makes the result independent of the user's settings: "2.5" is read with a
        // decimal point and "1,000" is refused.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double number = c.toDouble(value.toString().trimmed(), &ok);
        return ok ? roundHalfEven(number) : std::nullopt;
    }
    default:
        break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? roundHalfEven(number) : std::nullopt;
}

} // namespace qo::platform::settings
