// The diary set-up sheet offscreen over the year of bench/make_year.py --reports, in a home of its own with a fake
// systemctl and agent: the time from opening the sheet for a project until its routine shows, and the GUI thread's
// longest stall while a scheduled save installs the job or while the login shell seeks the agent.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/ui/diary/diary_setup_sheet.h"
#include "bench/gui_stall.h"
#include "bench/report_year.h"
#include "core/engine/ledger/database.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// The home every sheet runs in: systemctl logs and succeeds, Codex and Claude lie in ~/.local/bin, and the login
// profile takes a while before it puts that folder on the path, as a busy one does.
struct Home {
  Home() {
    test::application();
    folder.write("bin/systemctl", "#!/bin/sh\necho \"$*\" >> \"" + (folder / "calls") + "\"\n", 0755);
    folder.write(".local/bin/codex", "#!/bin/sh\n", 0755);
    folder.write(".local/bin/claude", "#!/bin/sh\n", 0755);
    folder.write(".profile", "sleep 0.2\nPATH=\"$HOME/.local/bin:$PATH\"\n");
    cli = folder.write("app/PendrelCLI", "#!/bin/sh\n", 0755);
    ::setenv("HOME", folder.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (folder / ".local/state").c_str(), 1);
    ::setenv("PATH", ((folder / "bin") + ":" + std::getenv("PATH")).c_str(), 1);
    Database db(year().path());
    for (const Row& row : db.query("SELECT name FROM projects ORDER BY name")) {
      Project project;
      project.name = *row["name"].text();
      projects.push_back(project);
    }
  }
  test::TempFolder folder;
  std::string cli;
  std::vector<Project> projects;
};

const Home& home() {
  static const Home made;
  return made;
}

// A sheet for the ledger's project at `index`, not yet shown; `locate` stands in for the agent search when given.
std::unique_ptr<DiarySetupSheet> sheet(std::size_t index,
                                       std::function<std::optional<std::string>(DiaryAgent)> locate = {}) {
  DiarySetupSheet::Inputs inputs;
  inputs.database = year().path();
  inputs.projects = home().projects;
  inputs.project = home().projects.at(index).name;
  inputs.cli = home().cli;
  if (locate) inputs.locate = std::move(locate);
  return std::make_unique<DiarySetupSheet>(std::move(inputs));
}

// The agent found at once, so that only the ledger is waited for.
std::optional<std::string> found(DiaryAgent agent) {
  return home().folder / (agent == DiaryAgent::codex ? ".local/bin/codex" : ".local/bin/claude");
}

bool settled(const DiarySetupSheet& sheet) { return !sheet.busy() && !sheet.locating(); }

// Runs the event loop for a while, so that the layout and painting a change posted are done before the next step is
// timed: the condition above holds as soon as a result lands, before what it changed is laid out and drawn.
void drawn() {
  QElapsedTimer idle;
  idle.start();
  test::processEventsUntil([&] { return idle.elapsed() >= 100; });
}

// The first project's sheet shown and loaded, in a mode, and drawn.
std::unique_ptr<DiarySetupSheet> shownIn(DiarySetupMode mode) {
  auto opened = sheet(0, found);
  opened->show();
  test::processEventsUntil([&] { return settled(*opened); });
  opened->setMode(mode);
  drawn();
  return opened;
}

// The GUI thread's longest stall over the iterations: as timed, and less its waits for a CPU (bench/gui_stall.h).
struct Stalls {
  double wall = 0;
  double own = 0;
  void report(benchmark::State& state) const {
    state.counters["stall_ms"] = wall;
    state.counters["own_stall_ms"] = own;
  }
};

// Starts the work and spins the event loop until it is done: the time taken is the iteration's, and `stall` keeps
// the GUI thread's longest stall. False when the work did not end within `limit` milliseconds.
bool timed(benchmark::State& state, Stalls& stall, const std::function<void()>& start,
           const std::function<bool()>& done, int limit = 20000) {
  bench::GuiStall watch;
  QElapsedTimer since;
  since.start();
  start();
  const bool ended = test::processEventsUntil(done, limit);
  state.SetIterationTime(since.nsecsElapsed() / 1e9);
  stall.wall = std::max(stall.wall, watch.longest());
  stall.own = std::max(stall.own, watch.longestOwn());
  return ended;
}

// One iteration: the sheet made and shown until the project's routine is loaded and drawn; polled every 5 ms.
void BM_OpenShowsRoutine(benchmark::State& state) {
  home();
  Stalls stall;
  for (auto _ : state) {
    std::unique_ptr<DiarySetupSheet> opened;
    const bool loaded = timed(
        state, stall,
        [&] {
          opened = sheet(0, found);
          opened->show();
        },
        [&] { return !opened->busy(); });
    if (!loaded) state.SkipWithError("the routine did not load");
    test::processEventsUntil([&] { return settled(*opened); });
  }
  stall.report(state);
}
BENCHMARK(BM_OpenShowsRoutine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// One iteration: a scheduled save, which stores the routine and installs the job through systemctl, until done.
// "save_call_ms" is the longest the call itself held the GUI thread (checking the form and drawing it busy).
void BM_ScheduledSave(benchmark::State& state) {
  home();
  Stalls stall;
  double saveCall = 0;
  for (auto _ : state) {
    // The scheduled steps are laid out and drawn as they would be long before anyone presses "Turn on"; choosing
    // the mode is timed on its own below.
    auto opened = shownIn(DiarySetupMode::quillfen);
    QElapsedTimer call;
    const auto save = [&] {
      call.start();
      opened->save(true);
      saveCall = std::max(saveCall, double(call.nsecsElapsed()) / 1e6);
    };
    if (!timed(state, stall, save, [&] { return !opened->busy(); }) || opened->error())
      state.SkipWithError(opened->error().value_or("the save did not end").c_str());
  }
  stall.report(state);
  state.counters["save_call_ms"] = saveCall;
}
BENCHMARK(BM_ScheduledSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// One iteration: the scheduled mode chosen on a loaded sheet, its steps laid out and drawn; the time is the 100 ms
// watched, the figure the GUI thread's longest stall.
void BM_ChooseScheduledMode(benchmark::State& state) {
  home();
  Stalls stall;
  for (auto _ : state) {
    auto opened = shownIn(DiarySetupMode::prompt);
    timed(state, stall, [&] { opened->setMode(DiarySetupMode::quillfen); }, [] { return false; }, 100);
  }
  stall.report(state);
}
BENCHMARK(BM_ChooseScheduledMode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// One iteration: another agent chosen, sought through the account's login shell and its slow profile, until found;
// on a project the saves leave without a job, whose tool would be taken without a search.
void BM_AgentSearch(benchmark::State& state) {
  home();
  auto opened = sheet(1);
  opened->show();
  test::processEventsUntil([&] { return settled(*opened); });
  Stalls stall;
  int change = 0;
  for (auto _ : state) {
    const DiaryAgent agent = ++change % 2 ? DiaryAgent::claude : DiaryAgent::codex;
    if (!timed(state, stall, [&] { opened->setAgent(agent); }, [&] { return !opened->locating(); }) ||
        opened->executable().empty())
      state.SkipWithError("the agent was not found");
  }
  stall.report(state);
}
BENCHMARK(BM_AgentSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The yardstick for the stalls above: the longest gap of the same timer over 300 ms of an idle event loop, which is
// the machine's scheduling alone.
void BM_IdleLoop(benchmark::State& state) {
  home();
  Stalls stall;
  for (auto _ : state) {
    QElapsedTimer idle;
    timed(state, stall, [&] { idle.start(); }, [&] { return idle.elapsed() >= 300; });
  }
  stall.report(state);
}
BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace pendrel
