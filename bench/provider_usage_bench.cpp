// The provider usage section of five providers with 500 keys and 300 models each, built offscreen for the usage page
// and for a project page, and one card opened.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "app/model/core/snapshot.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/menubar/provider_disclosure.h"
#include "app/ui/menubar/provider_usage_section.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

ProviderUsage::Metrics figures(int i) {
  return {{{"USD", *PyDecimal::fromText(std::to_string(i) + ".125")}, {"EUR", *PyDecimal::fromText("0.004")}},
          {{"Images", PyDecimal(i)}, {"Processing seconds", *PyDecimal::fromText("12.3456")}},
          i % 3 == 0};
}

Snapshot crowded() {
  Snapshot snapshot;
  snapshot.start = "2024-01-01";
  snapshot.endExclusive = "2025-01-01";
  std::vector<ProviderUsage::Account> accounts;
  for (AIProvider provider : allProviders) {
    ProviderUsage::Account account;
    account.provider = provider;
    account.from = "2024-05-01";
    account.until = "2024-06-01";
    account.fetchedAt = 1717243200;
    account.totals = figures(9999);
    account.unassigned = figures(7);
    account.balance = ProviderUsage::Decimals{{"Credits", PyDecimal(25)}};
    for (int i = 0; i < 500; ++i) {
      account.keys.push_back({"key-" + std::to_string(i), "Key " + std::to_string(i),
                              i % 50 == 0 ? std::optional<std::string>("Project " + std::to_string(i % 7))
                                          : std::nullopt,
                              std::nullopt, figures(i)});
    }
    for (int i = 0; i < 300; ++i) {
      account.models.push_back({"model-" + std::to_string(i), "vendor/model-" + std::to_string(i), std::nullopt,
                                std::nullopt, figures(i)});
    }
    accounts.push_back(std::move(account));
  }
  snapshot.providerUsage = std::move(accounts);
  return snapshot;
}

struct Window {
  FocusRecorder recorder;
  LedgerModel model;
  Dashboard dashboard{recorder, model};
  Snapshot snapshot = crowded();
};

void BM_SectionBuilt(benchmark::State& state) {
  test::application();
  Window window;
  const std::optional<std::set<std::string>> projects =
      state.range(0) ? std::optional(std::set<std::string>{"Project 0"}) : std::nullopt;
  for (auto _ : state) {
    std::unique_ptr<QWidget> section(providerUsageSection(window.dashboard, window.snapshot, projects));
    benchmark::DoNotOptimize(section.get());
  }
  state.SetLabel(state.range(0) ? "project page" : "usage page");
}
BENCHMARK(BM_SectionBuilt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CardOpened(benchmark::State& state) {
  test::application();
  Window window;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<QWidget> section(providerUsageSection(window.dashboard, window.snapshot, std::nullopt));
    auto* card = section->findChild<ProviderDisclosure*>();
    state.ResumeTiming();
    card->setOpen(true);
    benchmark::DoNotOptimize(card->content());
  }
}
BENCHMARK(BM_CardOpened)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
