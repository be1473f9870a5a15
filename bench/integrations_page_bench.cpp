// The Integrations page over the busy year with 20 Chrome profiles and 5 provider accounts, offscreen: switched to
// and painted (20 times, the median as p50_us); and the longest the GUI thread went without its 1 ms timer while
// a gh that answers after a second is asked (stall_ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/settings_tab.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/settings/settings_window.h"
#include "bench/busy_snapshot.h"
#include "bench/gui_stall.h"
#include "bench/offscreen_app.h"
#include "bench/percentiles.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

struct ShownRecorder : FocusRecorder {
  using FocusRecorder::setChromeProfileCatalog;
  using FocusRecorder::setChromeProfileClients;
  using FocusRecorder::setReady;
};

// A gh first on PATH that says it is signed in after a second; Chrome's Local State with 20 profiles.
struct Home {
  test::TempFolder folder;
  Home() {
    folder.write("bin/gh", "#!/bin/sh\nsleep 1\n[ \"$1\" = api ] && echo octo\nexit 0\n", 0755);
    ::setenv("PATH", (folder / "bin:" + std::getenv("PATH")).c_str(), 1);
    std::string profiles;
    for (int index = 0; index < 20; ++index) {
      profiles += (index ? ", " : "") + std::string("\"Profile ") + std::to_string(index) + "\": {\"name\": \"" +
                  (index % 2 ? "Work" : "Client " + std::to_string(index)) + "\"}";
    }
    ::setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    folder.write(".config/google-chrome/Local State", "{\"profile\": {\"info_cache\": {" + profiles + "}}}");
  }
};

Home& home() {
  static Home made;
  return made;
}

struct Shown {
  ShownRecorder recorder;
  ShownModel model;

  Shown() {
    auto snapshot = std::make_shared<Snapshot>(Ledger::decodeSnapshot(bench::busyYear()));
    snapshot->providerUsage = std::vector<ProviderUsage::Account>{};
    for (const AIProvider provider : allProviders) {
      ProviderUsage::Account account;
      account.provider = provider;
      account.fetchedAt = 1765876320;
      for (int key = 0; key < 40; ++key) account.keys.push_back({"k" + std::to_string(key), "Key " + std::to_string(key)});
      snapshot->providerUsage->push_back(std::move(account));
    }
    model.display(std::move(snapshot));
    ChromeProfile::Catalog catalog;
    std::map<std::string, std::string> clients;
    for (int index = 0; index < 20; ++index) {
      const std::string id = "Profile " + std::to_string(index);
      catalog.profiles.push_back({id, index % 2 ? "Work" : "Client " + std::to_string(index), {}});
      if (index % 3 == 0) clients[id] = "Acme";
    }
    recorder.setChromeProfileCatalog(std::move(catalog));
    recorder.setChromeProfileClients(std::move(clients));
    recorder.setReady(true);
  }
  ~Shown() { Ledger::waitForAll(); }
};

// The settings window over `shown`, open on General and drawn, so that turning to Integrations makes the page anew.
std::unique_ptr<SettingsWindow> openOnGeneral(Shown& shown) {
  SettingsTab::shared().set("General");
  auto window = std::make_unique<SettingsWindow>(shown.recorder, shown.model);
  window->open();
  QCoreApplication::processEvents();
  return window;
}

void BM_IntegrationsShownAndPainted(benchmark::State& state) {
  home();
  test::application();
  Shown shown;
  const auto window = openOnGeneral(shown);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SettingsTab::shared().set("Integrations");
    window->repaint();
    micros.push_back(bench::microsSince(start));
    state.PauseTiming();
    SettingsTab::shared().set("General");
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportPercentiles(state, micros);
}
BENCHMARK(BM_IntegrationsShownAndPainted)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_GuiWhileGitHubAnswers(benchmark::State& state) {
  home();
  test::application();
  Shown shown;
  const auto window = openOnGeneral(shown);
  std::vector<double> stalls;
  for (auto _ : state) {
    // The page is made and drawn first (gh takes a second); the watch covers only the wait for its answer.
    SettingsTab::shared().set("Integrations");
    window->repaint();
    QCoreApplication::processEvents();
    bench::GuiStall watch;
    bench::waitFor([&] { return shown.model.gitHubStatus() == GitHubStatus::connected; });
    stalls.push_back(watch.longest());
    state.PauseTiming();
    SettingsTab::shared().set("General");
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_GuiWhileGitHubAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
