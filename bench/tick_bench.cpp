// One whole recorder tick on a virtual X display: the window in front, its title, idle time, 500 rules and the session.
// The GUI thread must never stutter: the goal is under 5 ms at the 99th percentile.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>

#include "app/platform/x11_desktop_probe.h"
#include "app/recorder/focus_recorder.h"
#include "bench/front_window.h"
#include "bench/percentiles.h"
#include "bench/rule_configuration.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

using namespace pendrel;
using namespace std::chrono_literals;

class BenchRecorder : public FocusRecorder {
 public:
  using FocusRecorder::FocusRecorder;
  using FocusRecorder::sampleNow;
  using FocusRecorder::setAutoRules;
  using FocusRecorder::setEnabled;
  using FocusRecorder::publishKeepDetails;
  using FocusRecorder::setRules;
  using FocusRecorder::useClocks;
};

void RecorderTick(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "tick-bench";
  static char* argv[] = {name, nullptr};
  const QCoreApplication application(argc, argv);
  // Blocks the ticks close and checkpoint are delivered to a ledger of the benchmark's own.
  const test::TempFolder folder;
  const test::ScopedVariable ledger{"PENDREL_DB", folder / "ledger.sqlite3"};
  const test::VirtualDisplay display("1280x800x24", true);
  // The title holds none of the rules' keywords as a whole word, so every tick tests them all.
  const bench::FrontWindow window("editor", "Editor", "Weekly planning \u2014 projekt ñame 1999 and the roadmap draft");
  auto owned = std::make_unique<X11DesktopProbe>();
  const auto front = window.inFront(*owned);
  if (!front) {
    state.SkipWithError("the window never came to the front");
    return;
  }
  BenchRecorder recorder(std::move(owned));

  // Each tick is a second later than the one before, so the session credits,
  // extends and checkpoints its block as it does while the user works.
  std::chrono::nanoseconds uptime{0};
  const auto start = std::chrono::system_clock::now();
  recorder.useClocks({[&] { return start + uptime; }, [&] { return uptime; }});
  const bench::Configuration configuration;
  recorder.setRules(configuration.saved);
  recorder.setAutoRules(configuration.automatic);
  recorder.publishKeepDetails(true);
  recorder.setEnabled(true);

  std::vector<double> micros;
  for (auto _ : state) {
    uptime += 1s;
    const auto began = std::chrono::steady_clock::now();
    recorder.sampleNow();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
    QCoreApplication::processEvents();
  }
  if (recorder.status().label() != "Tracking Editor") state.SkipWithError(("the tick saw " + recorder.status().label()).c_str());
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(RecorderTick)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
