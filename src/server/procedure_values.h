#pragma once

#include "platform/numbers/decimal.h"

#include <QDate>
#include <QString>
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

// A stored or passed number, 0 for none.
Decimal orZero(const std::optional<Decimal>& value);

// A yes/no parameter: any number but 0 is yes; none is no.
bool flagParameter(const platform::db::ProcedureContext& ctx, int index);

// Shares of `total` in proportion to the weights, each rounded half away from zero to `places`
// decimals; what rounding leaves over goes to the first share, so the shares add up to the total.
// Weights that add up to 0 share equally. No weights, no shares.
std::vector<Decimal> spread(const Decimal& total, const std::vector<Decimal>& weights, int places);

// The statistical value of a line: its cost in the document's currency at the rate, rounded to two
// decimals half away from zero, plus its additional cost in lei. None without a rate.
std::optional<Decimal> statisticalValue(const std::optional<Decimal>& rate, const Decimal& cost,
                                        const Decimal& addedLei);

// A document's additional cost in lei spread over its lines: by the lines' values in lei, by their net
// masses when those values are all 0 or missing, else equally. `lei` and `nets` run in line order.
std::vector<Decimal> spreadAddedCost(const Decimal& amountLei, const std::vector<std::optional<Decimal>>& lei,
                                     const std::vector<Decimal>& nets);

// The additional cost in lei stored for one document in a redistribution totals table (its amount and
// the amount's rate, matched by `keyWhere` over `key`); none when either is 0 or there is no row.
std::optional<Decimal> storedAddedCost(platform::db::ProcedureContext& ctx, const QString& totalsTable,
                                       const QString& keyWhere, const QVariantList& key);

} // namespace qo::server::procvalues
