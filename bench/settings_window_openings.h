// Timing the settings window's opening: a new window each time, opened on the stored page and painted.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <vector>

#include "app/ui/settings/settings_window.h"
#include "bench/percentiles.h"

namespace pendrel::bench {

// One sample per iteration, in microseconds; closing each window is left out.
inline std::vector<double> timeWindowOpenings(benchmark::State& state, FocusRecorder& recorder, LedgerModel& model) {
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto window = std::make_unique<SettingsWindow>(recorder, model);
    window->open();
    window->repaint();
    micros.push_back(microsSince(start));
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  return micros;
}

}  // namespace pendrel::bench
