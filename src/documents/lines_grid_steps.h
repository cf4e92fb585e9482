#pragma once

// Small rules the lines grid's handlers share.
#include <QVariant>

#include <functional>

namespace qo::documents::lines {

// Null, Empty or "".
bool blank(const QVariant& value);
// A cell as a number: numbers as they are, text under the workstation's conventions
// (numbers::parseLocaleNumber), blank 0. Text that is no number raises a type mismatch.
double number(const QVariant& value);
// A cell as a truth value: a non-zero number or a true flag; what cannot be read as one (Null) is true.
bool truth(const QVariant& value);
// The pick list when it is still loaded after the cell edit that opened it has ended.
void closeLeftoverPickList();

} // namespace qo::documents::lines
