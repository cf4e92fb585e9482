#pragma once

#include "platform/numbers/decimal.h"

#include <QString>
#include <optional>

namespace qo::platform::db {
class Connection;
}

namespace qo::documents {

// The rate of a currency on a date as the common database's Return_Curs gives it (the currency and the
// date as typed). None when the call fails or gives no rate above 0: a document is never valued at a
// rate of 0.
std::optional<Decimal> lookUpRate(platform::db::Connection& common, const QString& currency,
                                  const QString& dateText);

// The same, raising the call's failure instead of swallowing it.
std::optional<Decimal> lookUpRateOrRaise(platform::db::Connection& common, const QString& currency,
                                         const QString& dateText);
// What the user reads when a currency has no rate on a date.
QString missingRateMessage(const QString& currency, const QString& dateText);

} // namespace qo::documents
