#pragma once

#include "platform/numbers/decimal.h"

#include <QLocale>
#include <QString>
#include <optional>

// Reading numbers from typed text, the way the old runtime did.
namespace qo::platform::numbers {

// The old Val(): an optional sign, digits with at most one ".", an optional exponent (E or D);
// blanks, tabs and line feeds anywhere are skipped ("1 2" is 12); reading stops at the first other
// character; text without a leading number gives 0. "." is the only decimal point ("0,5" gives 0).
// A value beyond the double range raises Error(err::Overflow).
double vbVal(const QString& text);

// The old IsNumeric + CDec under the given number conventions: blanks around, a sign, group
// separators in the whole part, one decimal separator, an optional exponent. Group separators only
// stand between groups of three digits ("1.234.567", not "12.5"); where the group separator is "." or
// ",", a text with a single one and no decimal separator ("4.975" under a comma locale, "1,234"
// under a point locale) is ambiguous and refused. nullopt for any other text and for values beyond
// the Decimal range. Every box and cell that takes an amount, rate or quantity reads through here.
std::optional<Decimal> parseLocaleNumber(const QString& text, const QLocale& locale);

// Rounds to a whole number with halves to even (12.5 -> 12, 37.5 -> 38, -2.5 -> -2). NaN and values
// beyond the 64-bit range raise Error(err::Overflow).
qint64 vbRoundInt(double value);

} // namespace qo::platform::numbers
