// Quillfen's start to a usable main window (shown, the period loaded and the imports done, so its sheets take
// input) while the keyring does not answer, paired round by round with a start while it does.
// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFuture>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "app/platform/keyring_calls.h"
#include "app/program/pendrel_app.h"
#include "app/program/pendrel_lifecycle.h"
#include "app/ui/main/main_window.h"
#include "bench/offscreen_app.h"
#include "bench/percentiles.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Clock = std::chrono::steady_clock;

// The keyring on a private bus, a home of the benchmark's own and the ledger there, made once.
struct Setting {
  test::Keyring keyring;
  test::TempFolder home;
  std::optional<test::ScopedVariable> variables[4];

  Setting() {
    keyring.SetUp();
    variables[0].emplace("XDG_CONFIG_HOME", home / "config");
    variables[1].emplace("XDG_CACHE_HOME", home / "cache");
    variables[2].emplace("PENDREL_DB", home / "ledger.sqlite3");
    variables[3].emplace("QUILLFEN_DEMO", std::nullopt);
  }
};

Setting& setting() {
  static Setting* made = new Setting;
  return *made;
}

// From asking for the main window to its model being done with the start, the keyring stopped or not.
double startToUsable(bool silentKeyring) {
  std::optional<test::Stopped> stopped;
  if (silentKeyring) stopped.emplace(test::secretServiceProcess());
  const auto start = Clock::now();
  double micros = 0;
  {
    PendrelLifecycle lifecycle;
    PendrelApp app(lifecycle);
    app.openWindow("main");
    const LedgerModel& model = lifecycle.ledger();
    bench::waitFor([&] { return model.snapshot() && !model.busy() && !model.loadingPeriod(); });
    micros = bench::microsSince(start);
    app.mainWindow().hide();
    QFuture<void> finished = lifecycle.recorder().finish();
    while (!finished.isFinished()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  // The next round starts with no keyring call of this one still waiting.
  stopped.reset();
  bench::waitFor([] { return !KeyringCalls::silent(); });
  return micros;
}

// Each round a start with the keyring answering, then one with it stopped: the iteration time is the latter, and
// the counters give both and what the silent keyring added in the same round.
void StartToUsableWindowWithASilentKeyring(benchmark::State& state) {
  bench::application("keyring-start-bench");
  setting();
  // The first start makes the ledger; it counts for neither.
  startToUsable(false);
  std::vector<double> normal;
  std::vector<double> silent;
  std::vector<double> added;
  for (auto _ : state) {
    normal.push_back(startToUsable(false));
    silent.push_back(startToUsable(true));
    added.push_back(silent.back() - normal.back());
    state.SetIterationTime(silent.back() / 1e6);
  }
  std::sort(normal.begin(), normal.end());
  std::sort(added.begin(), added.end());
  state.counters["normal_p50_us"] = normal[normal.size() / 2];
  state.counters["added_p50_us"] = added[added.size() / 2];
  state.counters["added_max_us"] = added.back();
  bench::reportPercentiles(state, std::move(silent));
}
BENCHMARK(StartToUsableWindowWithASilentKeyring)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
