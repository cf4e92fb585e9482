#pragma once

#include <QVariant>
#include <optional>

namespace qo::platform::settings {

// A value as a whole number, the way settings values convert to numbers: Empty is 0, True is -1,
// integers stay as they are, fractions round to the nearest whole number with halves to the even one,
// texts are read as numbers with "." as decimal point ("12", " 2.5 ", "-3e2"). nullopt for Null, a text
// that is not a number and anything beyond 64 bits.
std::optional<qint64> toWholeNumber(const QVariant& value);

} // namespace qo::platform::settings
