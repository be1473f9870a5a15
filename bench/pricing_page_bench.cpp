// The settings window opened on the Pricing page of a large ledger (300 clients, 1,000 billable projects, 2,000
// models), offscreen, and one keystroke in the model search with the list in view repainted; the medians of the
// iterations are reported as p50_us.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>

#include <chrono>
#include <memory>
#include <vector>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/settings_tab.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/settings/pendrel_settings.h"
#include "app/ui/settings/pricing_page.h"
#include "app/ui/settings/pricing_token_prices.h"
#include "app/ui/settings/settings_window.h"
#include "bench/percentiles.h"
#include "bench/settings_window_openings.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

std::string numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %04d", prefix, n);
  return text;
}

std::shared_ptr<Snapshot> largeLedger() {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->currency = "EUR";
  snapshot->selfClient = "Me";
  BillingTermsListing listing;
  for (int i = 0; i < 300; ++i) {
    snapshot->clients.push_back(numbered("Client", i));
    listing.clients.push_back({snapshot->clients.back(), "120", i % 2 ? "time" : "usage", "60", "1.25", "900"});
  }
  for (int i = 0; i < 1000; ++i) {
    Project project;
    project.name = numbered("Project", i);
    project.client = snapshot->clients[static_cast<std::size_t>(i % 300)];
    project.kind = "billable";
    snapshot->projects.push_back(project);
    if (i % 2) listing.projects.push_back({project.name, "150", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  }
  listing.usdExchangeRate = "0.92";
  snapshot->billingTerms = listing;
  const char* providers[] = {"claude", "codex", "opencode", "amp", "droid", "cline", "goose", "kilo", "qwen", "gemini"};
  for (int i = 0; i < 2000; ++i) {
    ModelPrice price{providers[i % 10], numbered(i % 3 ? "gpt-model" : "claude-model", i), std::nullopt,
                     std::nullopt};
    if (i % 4 == 0) price.openrouterModel = "vendor/" + price.model;
    snapshot->models.push_back(price);
  }
  std::sort(snapshot->models.begin(), snapshot->models.end(), [](const ModelPrice& a, const ModelPrice& b) {
    return std::tie(a.provider, a.model) < std::tie(b.provider, b.model);
  });
  for (int i = 0; i < 20; ++i) snapshot->subscriptions.plans.push_back({numbered("Plan", i), "20", "OpenAI"});
  snapshot->subscriptions.monthlyTotal = "400";
  snapshot->apiPricesFetchedAt = 1765203150;
  return snapshot;
}

struct Shown {
  FocusRecorder recorder;
  ShownModel model;
  Shown() {
    test::application();
    model.display(largeLedger());
    SettingsTab::shared().set("Pricing");
  }
};

void BM_PricingPageShown(benchmark::State& state) {
  Shown shown;
  bench::reportPercentiles(state, bench::timeWindowOpenings(state, shown.recorder, shown.model));
}
BENCHMARK(BM_PricingPageShown)->Iterations(20)->Unit(benchmark::kMillisecond);

// Each keystroke adds a letter to the search or takes the last one away, as typing and correcting does.
void BM_ModelSearchKeystroke(benchmark::State& state) {
  Shown shown;
  SettingsWindow window(shown.recorder, shown.model);
  window.open();
  QCoreApplication::processEvents();
  auto* page = qobject_cast<PricingPage*>(window.page()->content());
  QLineEdit* search = page->tokenPrices()->searchField();
  window.scrollArea()->ensureWidgetVisible(search, 0, 0);
  window.repaint();
  const QString typed = QStringLiteral("claude-model 01");
  std::vector<double> micros;
  int length = 0;
  bool adding = true;
  for (auto _ : state) {
    if (length == typed.size()) adding = false;
    if (length == 0) adding = true;
    length += adding ? 1 : -1;
    const auto start = std::chrono::steady_clock::now();
    search->setText(typed.left(length));
    window.repaint();
    micros.push_back(bench::microsSince(start));
  }
  bench::reportPercentiles(state, micros);
}
BENCHMARK(BM_ModelSearchKeystroke)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
