// The settings window over the busy year's snapshot, offscreen: opened on each page and painted, and each page
// switched to from another and painted; 20 times each, the median reported as p50_us.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/settings_tab.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/settings/settings_window.h"
#include "bench/busy_snapshot.h"
#include "bench/percentiles.h"
#include "bench/settings_window_openings.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

struct Shown {
  FocusRecorder recorder;
  ShownModel model;

  Shown() { model.display(std::make_shared<Snapshot>(Ledger::decodeSnapshot(bench::busyYear()))); }
};

QString page(int index) {
  const std::string_view raw = SettingsSections::rawValue(SettingsSections::all[static_cast<std::size_t>(index)]);
  return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

void BM_SettingsOpenedAndPainted(benchmark::State& state) {
  test::application();
  Shown shown;
  SettingsTab::shared().set(page(static_cast<int>(state.range(0))));
  bench::reportPercentiles(state, bench::timeWindowOpenings(state, shown.recorder, shown.model));
  state.SetLabel(page(static_cast<int>(state.range(0))).toStdString());
}
BENCHMARK(BM_SettingsOpenedAndPainted)->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_PageSwitchedAndPainted(benchmark::State& state) {
  test::application();
  Shown shown;
  const int target = static_cast<int>(state.range(0));
  SettingsTab::shared().set(page((target + 1) % 4));
  SettingsWindow window(shown.recorder, shown.model);
  window.open();
  QCoreApplication::processEvents();
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SettingsTab::shared().set(page(target));
    window.repaint();
    micros.push_back(bench::microsSince(start));
    state.PauseTiming();
    SettingsTab::shared().set(page((target + 1) % 4));
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportPercentiles(state, micros);
  state.SetLabel(page(target).toStdString());
}
BENCHMARK(BM_PageSwitchedAndPainted)->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
