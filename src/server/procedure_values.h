#pragma once

#include "platform/numbers/decimal.h"

#include <QDate>
#include <QVariant>

#include <optional>
#include <vector>

namespace qo::platform::db {
class ProcedureContext;
}

// Reading the parameters of server procedures, and the spreading of an amount over document lines.
namespace qo::server::procvalues {

// A date parameter: a date as such, or the text of a date box as typed (the workstation's short date,
// then ISO). nullopt for Empty, Null and ""; other text that is no date raises the procedure's error.
std::optional<QDate> dateParameter(const platform::db::ProcedureContext& ctx, int index);

// A number parameter: a number as such, or text read by the workstation's number conventions.
// nullopt for Empty, Null and ""; other text that is no number raises the procedure's error.
std::optional<Decimal> numberParameter(const platform::db::ProcedureContext& ctx, int index);

// A stored number; nullopt for Null.
std::optional<Decimal> numberOf(const QVariant& value);

// A number to store: the decimal rounded half away from zero to the column's scale, or Null.
QVariant stored(const std::optional<Decimal>& value, int scale);

// Shares of `total` in proportion to the weights, each rounded half away from zero to `places`
// decimals; what rounding leaves over goes to the first share, so the shares add up to the total.
// Weights that add up to 0 share equally. No weights, no shares.
std::vector<Decimal> spread(const Decimal& total, const std::vector<Decimal>& weights, int places);

} // namespace qo::server::procvalues
