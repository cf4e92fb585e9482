/*
 * Turns loosely typed parameters and stored values into optional dates and decimals, and does the
 * arithmetic on amounts that document procedures share. Missing input travels as nullopt until a
 * caller settles it with orZero or writes it back as Null with stored. Results round half away
 * from zero; spreadAddedCost only picks the weights and leaves the dividing to spread.
 */
#include "server/procedure_values.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/number_text.h"

#include <QDateTime>
#include <QLocale>

namespace qo::server::procvalues {

using platform::db::ProcedureContext;

namespace {

bool isText(const QVariant& v) {
    return v.metaType().id() == QMetaType::QString;
}

} // namespace

std::optional<QDate> dateParameter(const ProcedureContext& ctx, int index) {
    const QVariant v = ctx.in(index);
    if (platform::values::isEmptyOrNull(v) || (isText(v) && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    // Typed dates are taken as they are; what remains is read as text by the default locale.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (const auto day = platform::numbers::parseUserDate(v.toString().trimmed(), QLocale()))
        return day;
    ctx.fail(QStringLiteral("Parametrul %1 nu este o data: '%2'.").arg(index).arg(v.toString()));
}

std::optional<Decimal> numberParameter(const ProcedureContext& ctx, int index) {
    const QVariant v = ctx.in(index);
    if (platform::values::isEmptyOrNull(v) || (isText(v) && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    // Text needs the locale's parser because the separators differ: 1.234 can be over a thousand
    // or a little over one.
    if (isText(v)) {
        if (const auto d = platform::numbers::parseLocaleNumber(v.toString(), QLocale()))
            return d;
    } else if (const auto d = Decimal::fromVariant(v)) {
        return d;
    }
    ctx.fail(QStringLiteral("Parametrul %1 nu este un numar: '%2'.").arg(index).arg(v.toString()));
}

std::optional<Decimal> numberOf(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return std::nullopt;
    return Decimal::fromVariant(value);
}

QVariant stored(const std::optional<Decimal>& value, int scale) {
    if (!value)
        return platform::values::null(QMetaType::fromType<Decimal>());
    return QVariant::fromValue(value->round(scale, Decimal::Rounding::HalfAwayFromZero));
}

std::vector<Decimal> spread(const Decimal& total, const std::vector<Decimal>& weights, int places) {
    std::vector<Decimal> shares;
    if (weights.empty())
        return shares;
    Decimal sum;
    for (const Decimal& w : weights)
        sum += w;
    // Weights that cancel out, such as 5 and -5, also land here; equal shares avoid dividing by
    // zero.
    const bool equal = sum.isZero();
    if (equal)
        sum = Decimal(qint64(weights.size()));
    Decimal given;
    for (const Decimal& w : weights) {
        const Decimal share =
            (total * (equal ? Decimal(1) : w) / sum).round(places, Decimal::Rounding::HalfAwayFromZero);
        shares.push_back(share);
        given += share;
    }
    // Spreading 100.00 over the weights 1, 1, 1 at two places gives 33.33 three times, 99.99 in
    // all; the missing 0.01 makes the first share 33.34.
    shares.front() += total - given;
    return shares;
}

Decimal orZero(const std::optional<Decimal>& value) {
    return value.value_or(Decimal());
}

bool flagParameter(const ProcedureContext& ctx, int index) {
    const auto n = numberParameter(ctx, index);
    return n && !n->isZero();
}

std::optional<Decimal> statisticalValue(const std::optional<Decimal>& rate, const Decimal& cost,
                                        const Decimal& addedLei) {
    if (!rate)
        return std::nullopt;
    // Only the product is rounded: cost 100.10 at rate 4.9765 is 498.14765, stored as 498.15, and
    // an added 10.00 gives 508.15.
    return (cost * *rate).round(2, Decimal::Rounding::HalfAwayFromZero) + addedLei;
}

std::vector<Decimal> spreadAddedCost(const Decimal& amountLei, const std::vector<std::optional<Decimal>>& lei,
                                     const std::vector<Decimal>& nets) {
    std::vector<Decimal> weights;
    weights.reserve(lei.size());
    bool any = false;
    for (const auto& l : lei) {
        weights.push_back(orZero(l));
        any = any || !weights.back().isZero();
    }
    // A single non-zero value keeps the lei weights; lines without one then get 0, apart from the
    // rounding remainder on the first.
    if (!any)
        weights = nets;
    return spread(amountLei, weights, 2);
}

std::optional<Decimal> storedAddedCost(ProcedureContext& ctx, const QString& totalsTable,
                                       const QString& keyWhere, const QVariantList& key) {
    const auto rs = ctx.connection().query(
        QStringLiteral("SELECT Valoare_Transport, Valoare_Transport_Curs FROM ") + totalsTable + keyWhere,
        key);
    if (rs->recordCount() == 0)
        return std::nullopt;
    const Decimal amount = orZero(numberOf(rs->value(0))), rate = orZero(numberOf(rs->value(1)));
    // A missing factor counts as 0, so a half-filled row is treated like an absent one.
    if (amount.isZero() || rate.isZero())
        return std::nullopt;
    return (amount * rate).round(2, Decimal::Rounding::HalfAwayFromZero);
}

} // namespace qo::server::procvalues
