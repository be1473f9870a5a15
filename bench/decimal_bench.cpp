// Exact-decimal speed: summing a million money amounts, and the products and quotients of pricing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/engine/base/decimal.h"

namespace pendrel {
namespace {

constexpr std::size_t amountCount = 1000000;

// Amounts as the ledger holds them: two decimals, from cents to thousands.
const std::vector<PyDecimal>& amounts() {
  static const std::vector<PyDecimal> values = [] {
    std::vector<PyDecimal> list;
    list.reserve(amountCount);
    std::uint64_t seed = 88172645463325252u;
    for (std::size_t i = 0; i < amountCount; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      const std::uint64_t cents = seed % 500000;
      list.push_back(*PyDecimal::fromText(std::to_string(cents / 100) + "." +
                                         std::to_string(cents % 100 / 10) + std::to_string(cents % 10)));
    }
    return list;
  }();
  return values;
}

void perAmount(benchmark::State& state, std::size_t count) {
  state.counters["per_op"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_SumMillionAmounts(benchmark::State& state) {
  const auto& values = amounts();
  for (auto _ : state) {
    PyDecimal total;
    for (const auto& amount : values) total += amount;
    benchmark::DoNotOptimize(total);
  }
  perAmount(state, values.size());
}
BENCHMARK(BM_SumMillionAmounts)->Unit(benchmark::kMillisecond);

void BM_ReadMillionAmounts(benchmark::State& state) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < amountCount; ++i) texts.push_back(amounts()[i].description());
  for (auto _ : state) {
    for (const auto& text : texts) benchmark::DoNotOptimize(PyDecimal::fromText(text));
  }
  perAmount(state, texts.size());
}
BENCHMARK(BM_ReadMillionAmounts)->Unit(benchmark::kMillisecond);

// A token count times a per-token price, then the sum over entries.
void BM_PriceTokens(benchmark::State& state) {
  const PyDecimal price = *PyDecimal::fromText("0.000015");
  for (auto _ : state) {
    PyDecimal total;
    for (std::int64_t tokens = 1000; tokens < 101000; ++tokens) total += PyDecimal(tokens) * price;
    benchmark::DoNotOptimize(total);
  }
  perAmount(state, 100000);
}
BENCHMARK(BM_PriceTokens)->Unit(benchmark::kMillisecond);

// Milliseconds to four-decimal hours: a division and a rounding per call.
void BM_HoursText(benchmark::State& state) {
  for (auto _ : state) {
    for (std::int64_t millis = 0; millis < 100000; ++millis) benchmark::DoNotOptimize(PyDecimal::hours(millis * 7919));
  }
  perAmount(state, 100000);
}
BENCHMARK(BM_HoursText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
