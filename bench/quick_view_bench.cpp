// The tray panel's figures over a busy day: 3,000 blocks and 50 agent rows decoded, and the 30-second recomputation.
#include <benchmark/benchmark.h>

#include <string>

#include "app/model/core/timeline_records.h"
#include "app/ui/menubar/core/quick_view_times.h"
#include "app/ui/menubar/core/usage_windows.h"

namespace {

using namespace pendrel;

constexpr double start = 1'700'000'000'000.0;

std::string busyDay() {
  std::string text = R"({"day":"2023-11-14","day_start":0,"day_end":1,"blocks":[)";
  for (int i = 0; i < 3000; ++i) {
    if (i) text += ",";
    text += R"({"id":"b)" + std::to_string(i) + R"(","app_name":"Editor","app_id":"org.example.Editor","closed":)" +
            (i == 2999 ? "false" : "true") + R"(,"ignored":false,"project":"P)" + std::to_string(i % 40) +
            R"(","started_at":)" + std::to_string(start + i * 20'000.0) + R"(,"ended_at":)" +
            std::to_string(start + i * 20'000.0 + 19'000) + R"(,"time_source":"automatic"})";
  }
  text += R"(],"agents":[)";
  for (int i = 0; i < 50; ++i) {
    if (i) text += ",";
    text += R"({"provider":"agent)" + std::to_string(i % 7) + R"(","project":"P)" + std::to_string(i) +
            R"(","tokens":12345,"runtime_millis":60000})";
  }
  return text + "]}";
}

void DecodeBusyDay(benchmark::State& state) {
  const std::string text = busyDay();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Decoding::decode<DayActivity>(text, Decoding::Keys::verbatim));
  }
}
BENCHMARK(DecodeBusyDay)->Unit(benchmark::kMillisecond);

// What the panel recomputes every 30 seconds from the loaded day.
void RecomputeBusyDay(benchmark::State& state) {
  const std::optional<DayActivity> day = Decoding::decode<DayActivity>(busyDay(), Decoding::Keys::verbatim);
  const double now = start + 3000 * 20'000.0;
  for (auto _ : state) {
    const auto times = QuickView::projectTimes(day, now);
    benchmark::DoNotOptimize(QuickView::barWidths(times, 312));
    benchmark::DoNotOptimize(QuickView::barHelp(times));
    benchmark::DoNotOptimize(QuickView::agentTimes(day));
    benchmark::DoNotOptimize(QuickView::currentBlock(*day));
  }
}
BENCHMARK(RecomputeBusyDay)->Unit(benchmark::kMicrosecond);

}  // namespace
