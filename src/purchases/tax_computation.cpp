/*
 * Computes the tax amounts of one document line after a rate has changed. Compute_Line_Taxes reads
 * the cells it needs through the callback, turns each into an exact decimal with Tax_Operand, and
 * returns the results as a list without writing to the grid itself. A missing operand travels
 * through the helpers as an empty optional, so a sum or percentage built on it is absent too, not
 * zero.
 */
#include "purchases/tax_computation.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/numbers/number_text.h"

#include <QLocale>

namespace qo::purchases {

namespace {

// round(amount x percent / 100); none when an operand is missing or the result does not fit.
std::optional<Decimal> percentOf(const std::optional<Decimal>& amount,
                                 const std::optional<Decimal>& percent) {
    if (!amount || !percent)
        return std::nullopt;
    try {
        // A tie goes to the even digit: 50.50 at 5 percent gives 2.525, which becomes 2.52.
        return (*amount * *percent / Decimal(100)).round(2, Decimal::Rounding::HalfEven);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<Decimal> sum(std::initializer_list<std::optional<Decimal>> terms) {
    Decimal total;
    try {
        for (const auto& t : terms) {
            // One missing term voids the whole sum; counting it as zero would give a VAT on too
            // small a base.
            if (!t)
                return std::nullopt;
            total += *t;
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    return total;
}

} // namespace

std::optional<Decimal> Tax_Operand(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QString)
        return platform::numbers::parseLocaleNumber(value.toString(), QLocale());
    try {
        return Decimal::fromVariant(value);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QList<TaxCell> Compute_Line_Taxes(int changedColumn, const LineCell& cell) {
    namespace col = tax_column;
    auto operand = [&cell](int column) { return Tax_Operand(cell(column)); };
    QList<TaxCell> out;
    auto put = [&out](int column, const std::optional<Decimal>& value) {
        // The value is handed back either way, so the caller can use it in the next step.
        if (value)
            out.append({column, *value});
        return value;
    };
    const auto lei = operand(col::Valoare_Lei);
    switch (changedColumn) {
    case col::Proc_Taxe: {
        // The cell still holds the old duty, so the new one is carried on in the variable.
        // Example: 1000 lei at 10 percent gives a duty of 100; with other taxes of 50, the VAT at
        // 19 percent on 1150 is 218.50.
        auto duty = put(col::Valoare_Taxe, percentOf(lei, operand(col::Proc_Taxe)));
        if (!duty)
            duty = operand(col::Valoare_Taxe);
        put(col::Valoare_TVA,
            percentOf(sum({lei, operand(col::Valoare_Altele), duty}), operand(col::Proc_TVA)));
        break;
    }
    case col::Proc_Altele: {
        auto others = put(col::Valoare_Altele, percentOf(lei, operand(col::Proc_Altele)));
        if (!others)
            others = operand(col::Valoare_Altele);
        put(col::Valoare_TVA,
            percentOf(sum({lei, operand(col::Valoare_Taxe), others}), operand(col::Proc_TVA)));
        break;
    }
    case col::Proc_TVA:
        put(col::Valoare_TVA, percentOf(sum({lei, operand(col::Valoare_Taxe), operand(col::Valoare_Altele)}),
                                        operand(col::Proc_TVA)));
        break;
    default:
        break;
    }
    return out;
}

} // namespace qo::purchases
