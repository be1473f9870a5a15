// One rule resolution per recorder tick: 500 saved and 200 automatic rules against a window title and a tab.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/rule_matcher.h"
#include "bench/rule_configuration.h"

namespace pendrel {
namespace {

using bench::Configuration;

const FocusRule::Sample sample{
    .app = "Google Chrome",
    .appID = "com.google.Chrome",
    .title = "Weekly planning – projekt ñame 1999 and the roadmap draft - Google Chrome",
    .tab = TabAddress::parse("https://docs.example.com/guide/intro"),
    .chromeWindow = "Work",
    .chromeProfile = "Work",
    .chromeProfileID = "Profile 7",
};

void BM_ResolvePrepared(benchmark::State& state) {
  const Configuration configuration;
  RuleMatcher matcher(configuration.saved, configuration.automatic);
  for (auto _ : state) benchmark::DoNotOptimize(matcher.resolve(sample, std::nullopt));
}
BENCHMARK(BM_ResolvePrepared)->Unit(benchmark::kMicrosecond);

void BM_ResolveUnprepared(benchmark::State& state) {
  const Configuration configuration;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FocusRule::resolve(configuration.saved, sample, std::nullopt, configuration.automatic));
  }
}
BENCHMARK(BM_ResolveUnprepared)->Unit(benchmark::kMicrosecond);

// What applying a configuration costs.
void BM_Prepare(benchmark::State& state) {
  const Configuration configuration;
  for (auto _ : state) benchmark::DoNotOptimize(RuleMatcher(configuration.saved, configuration.automatic));
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pendrel
