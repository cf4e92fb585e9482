// Costs of the exact decimal and of the number texts, the work a grid footer or a report column
// repeats for every row.
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

#include <benchmark/benchmark.h>

using qo::Decimal;
namespace numbers = qo::platform::numbers;

static void DecimalSum(benchmark::State& state) {
    const Decimal step = *Decimal::fromString(QStringLiteral("1234.5678"));
    for (auto _ : state) {
        // A fresh total in each pass keeps the sum bounded: a thousand additions of 1234.5678 end
        // at 1234567.8, which is then dropped.
        Decimal total;
        for (int i = 0; i < 1000; ++i)
            total += step;
        benchmark::DoNotOptimize(total);
    }
    // Counts additions rather than passes, so the reported rate is per addition.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(DecimalSum);

static void DecimalMultiplyRound(benchmark::State& state) {
    const Decimal amount = *Decimal::fromString(QStringLiteral("1000.00"));
    // 1000.00 times 0.19 is 190, so round(2) works on a product whose value it leaves unchanged.
    const Decimal rate = *Decimal::fromString(QStringLiteral("0.19"));
    for (auto _ : state)
        benchmark::DoNotOptimize((amount * rate).round(2));
}
BENCHMARK(DecimalMultiplyRound);

static void DecimalDivide(benchmark::State& state) {
    // 2/3 has no finite decimal expansion, so the quotient has to be cut off somewhere, unlike
    // 1/4, which ends at 0.25.
    const Decimal a(2);
    const Decimal b(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(a / b);
}
BENCHMARK(DecimalDivide);

static void DecimalFromDouble(benchmark::State& state) {
    // No double holds 2.675 exactly; the nearest one lies just below it.
    for (auto _ : state)
        benchmark::DoNotOptimize(Decimal::fromDouble(2.675));
}
BENCHMARK(DecimalFromDouble);

static void FormatAmount(benchmark::State& state) {
    const QLocale ro(QStringLiteral("ro_RO"));
    // The value has a third decimal, for which the pattern has no place.
    const QVariant value(1234567.891);
    const QString pattern = QStringLiteral("##,##0.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(numbers::vbFormat(value, pattern, ro));
}
BENCHMARK(FormatAmount);

static void ParseLocaleNumber(benchmark::State& state) {
    const QLocale ro(QStringLiteral("ro_RO"));
    const QString text = QStringLiteral("1.234.567,89");
    for (auto _ : state)
        benchmark::DoNotOptimize(numbers::parseLocaleNumber(text, ro));
}
BENCHMARK(ParseLocaleNumber);
