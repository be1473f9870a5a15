// One rule resolution per recorder tick: 500 saved and 200 automatic rules against a window title and a tab.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/rule_matcher.h"

namespace pendrel {
namespace {

// A configuration of the size a busy ledger reaches, in which no saved rule
// matches the sample, so every tick makes both passes.
struct Configuration {
  std::vector<FocusRule> saved;
  std::vector<FocusRule> automatic;

  Configuration() {
    const char* fields[] = {"app", "window", "domain", "url"};
    for (int i = 0; i < 500; ++i) {
      const std::string n = std::to_string(i);
      FocusRule rule{.id = "rule-" + n, .field = fields[i % 4], .keyword = {}, .project = "Project " + n};
      switch (i % 4) {
        case 0:
          rule.keyword = "Application " + n;
          if (i % 8 == 0) rule.appID = "com.example.app" + n;
          break;
        case 1:
          rule.keyword = "Ticket ÄB-" + n + " review";
          if (i % 3 == 0) rule.appScope = "Editor " + n;
          break;
        case 2:
          rule.keyword = "site" + n + ".example.org";
          break;
        case 3:
          rule.keyword = "https://docs.example.com/space" + n;
          if (i % 2 == 0) rule.chromeProfileID = "Profile " + n;
          break;
      }
      saved.push_back(rule);
    }
    for (int i = 0; i < 200; ++i) {
      const std::string n = std::to_string(i);
      automatic.push_back(
          {.id = "auto-" + n, .field = "window", .keyword = "Projekt Ñame " + n, .project = "Projekt Ñame " + n,
           .automatic = "project"});
    }
  }
};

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
