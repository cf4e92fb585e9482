/*
 * Asks a stored procedure for a currency's rate and accepts it only above 0. The plain lookup
 * wraps the raising one and turns its errors into none, so a caller that must tell a failed call
 * from a missing rate needs the raising one.
 */
#include "documents/exchange_rate.h"

#include "platform/core/error.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"

namespace qo::documents {

std::optional<Decimal> lookUpRateOrRaise(platform::db::Connection& common, const QString& currency,
                                         const QString& dateText) {
    platform::db::Command command(common, QStringLiteral("Return_Curs"),
                                  platform::db::CommandKind::StoredProcedure);
    command.refreshParameters();
    command.setValue(1, currency);
    command.setValue(2, dateText);
    // Parameter 3 brings back the rate. It goes in as 0, so a call that leaves it untouched ends
    // as no rate.
    command.setValue(3, 0);
    command.execute();
    const std::optional<Decimal> rate = Decimal::fromVariant(command.value(3));
    // A result that does not convert to a decimal is treated like 0 or a negative rate.
    if (rate && *rate > Decimal())
        return rate;
    return std::nullopt;
}

std::optional<Decimal> lookUpRate(platform::db::Connection& common, const QString& currency,
                                  const QString& dateText) {
    try {
        return lookUpRateOrRaise(common, currency, dateText);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString missingRateMessage(const QString& currency, const QString& dateText) {
    return QStringLiteral("Nu exista curs de schimb pentru ") + currency + QStringLiteral(" la data ") +
           dateText;
}

} // namespace qo::documents
