#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// Showing numbers the way the old runtime did, under the workstation's number conventions.
namespace qo::platform::numbers {

// The old CStr(): Empty and Null give "", a double shows 15 significant digits (0.30000000000000004
// shows 0.3; exponent form below 1E-04 and from 1E+15), a float 7, a Decimal all its digits; the
// locale's decimal separator, no grouping, no trailing zeros; dates as vbDateText; True/False for flags;
// text as it is.
QString vbStr(const QVariant& value, const QLocale& locale);

// The old Format() for the number patterns "##,##0", "##,##0.00", "##,##0.0000", "##,##0.000000" and
// "#.##" (any pattern of "#", "0" and "," with an optional "." and "0"/"#" decimals). The value is
// rounded half away from zero on its 15-significant-digit decimal form (2.675 -> "2,68" in ro_RO).
// "#" positions show no leading zero and a pattern with "." always shows the separator
// (0.5 -> ",5", 2 -> "2,"). Empty and Null give ""; text that is no number comes back unchanged;
// a pattern outside this grammar gives vbStr(value). A result whose digits are all zero has no sign.
QString vbFormat(const QVariant& value, const QString& pattern, const QLocale& locale);

} // namespace qo::platform::numbers
