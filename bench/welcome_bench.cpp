// The welcome screen offscreen, over a model showing the busy year's snapshot and the recorder of this desktop, in a
// home with the three agents' histories: the permissions step entered from the first step and painted (its agent
// detection included), and one tick of its one-second window-title read; the median reported as p50_us.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/settings/welcome_screen.h"
#include "bench/busy_snapshot.h"
#include "bench/percentiles.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

// A home where Codex, Claude Code and OpenCode have history.
struct AgentHome {
  test::TempFolder home;
  test::ScopedVariable variable{"HOME", home.path()};
  test::ScopedVariable config{"XDG_CONFIG_HOME", home / ".config"};
  test::ScopedVariable data{"XDG_DATA_HOME", home / ".local/share"};

  AgentHome() {
    std::filesystem::create_directories(home / ".codex/sessions");
    std::filesystem::create_directories(home / ".claude/projects");
    home.write(".local/share/opencode/opencode.db", "");
  }
};

struct Shown {
  AgentHome agents;
  FocusRecorder recorder;
  ShownModel model;
  WelcomeScreen screen{model, recorder, nullptr};

  Shown() {
    model.display(std::make_shared<Snapshot>(Ledger::decodeSnapshot(bench::busyYear())));
    screen.show();
    QCoreApplication::processEvents();
  }
};

void BM_PermissionsStepShownAndPainted(benchmark::State& state) {
  test::application();
  Shown shown;
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shown.screen.setStep(WelcomeStep::permissions);
    shown.screen.repaint();
    micros.push_back(bench::microsSince(start));
    state.PauseTiming();
    shown.screen.setStep(WelcomeStep::welcome);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportPercentiles(state, micros);
}
BENCHMARK(BM_PermissionsStepShownAndPainted)->Iterations(20)->Unit(benchmark::kMillisecond);

// The timer's tick as the event loop delivers it: the read of the cached answer and, when it is unchanged, nothing else.
void BM_WindowTitlePollTick(benchmark::State& state) {
  test::application();
  Shown shown;
  shown.screen.setStep(WelcomeStep::permissions);
  QCoreApplication::processEvents();
  auto* poll = const_cast<QTimer*>(&shown.screen.permissions()->poll());
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(poll, "timeout", Qt::DirectConnection);
    micros.push_back(bench::microsSince(start));
  }
  bench::reportPercentiles(state, micros);
}
BENCHMARK(BM_WindowTitlePollTick)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pendrel
