// Day speed: splitting a year of instants into local days, local midnights, and day arithmetic.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/engine/base/day.h"
#include "core/engine/base/time_zones.h"

namespace pendrel {
namespace {

constexpr std::int64_t yearStart = 1704067200000;  // 2024-01-01T00:00:00Z
constexpr std::int64_t minute = 60000;
constexpr std::int64_t minutesInYear = 366 * 24 * 60;

void perOperation(benchmark::State& state, std::int64_t count) {
  state.counters["per_op"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
}

// One instant a minute through 2024 (DST changes included), each given its local day.
void BM_SplitYearIntoLocalDays(benchmark::State& state, const char* zoneName) {
  const TimeZone zone = *TimeZone::named(zoneName);
  for (auto _ : state) {
    std::int64_t boundaries = 0;
    Day previous = Day::local(yearStart, zone);
    for (std::int64_t i = 1; i < minutesInYear; ++i) {
      const Day day = Day::local(yearStart + i * minute, zone);
      if (day != previous) ++boundaries;
      previous = day;
    }
    benchmark::DoNotOptimize(boundaries);
  }
  perOperation(state, minutesInYear - 1);
}
BENCHMARK_CAPTURE(BM_SplitYearIntoLocalDays, berlin, "Europe/Berlin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitYearIntoLocalDays, kolkata, "Asia/Kolkata")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitYearIntoLocalDays, utc, "UTC")->Unit(benchmark::kMillisecond);

// The midnight of every day of a year.
void BM_YearOfMidnights(benchmark::State& state) {
  const TimeZone zone = *TimeZone::named("America/Santiago");
  for (auto _ : state) {
    for (Day day{2024, 1, 1}; day.year == 2024; day = day.adding(1)) benchmark::DoNotOptimize(day.midnight(zone));
  }
  perOperation(state, 366);
}
BENCHMARK(BM_YearOfMidnights)->Unit(benchmark::kMicrosecond);

// Parsing, adding and printing days: integer arithmetic only.
void BM_DayArithmetic(benchmark::State& state) {
  for (auto _ : state) {
    Day day = Day::parse("2024-02-28");
    for (int i = 0; i < 1000; ++i) day = day.adding(1);
    benchmark::DoNotOptimize(day.iso());
  }
  perOperation(state, 1000);
}
BENCHMARK(BM_DayArithmetic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pendrel
