// The main window's actions, offscreen: the period and "Add" menus opened and painted over the busy year, and the
// CSV of a whole generated year (bench/make_year.py) put on disk once the export command has printed it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/main/csv_export_panel.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/page_actions.h"
#include "app/ui/main/period_menu.h"
#include "bench/busy_snapshot.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/qt_application.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

// The busy year shown on the page of its third project, with the window's own header actions.
struct Window {
  FocusRecorder recorder;
  ShownModel model;
  std::unique_ptr<Dashboard> dashboard;

  Window() {
    const auto year = std::make_shared<Snapshot>(Ledger::decodeSnapshot(bench::busyYear()));
    model.setPeriod(Period::custom(Day{2024, 1, 1}, Day{2024, 12, 31}));
    model.display(year);
    DashboardViews views;
    views.pageActions = pageActions;
    views.periodMenu = periodMenu;
    dashboard = std::make_unique<Dashboard>(recorder, model, views);
    dashboard->resize(1100, 750);
    dashboard->show();
    // The window's first showing loads the period from the (empty) default ledger: the year is shown again
    // once that is over, so no page is rebuilt while the menus are timed.
    while (model.loadingPeriod() || model.busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    model.display(year);
    dashboard->showPage(Page::project("Project 3"));
    QCoreApplication::processEvents();
  }
};

// Clicks the header's menu button and waits until its menu is painted, then closes it.
void BM_MenuOpens(benchmark::State& state, const char* button) {
  test::application();
  Window window;
  auto* pill = window.dashboard->content()->findChild<PillButton*>(button);
  if (!pill) {
    state.SkipWithError("no such menu button");
    return;
  }
  QMenu* menu = pill->findChild<QMenu*>();
  int entries = 0;
  for (auto _ : state) {
    pill->click();
    menu->repaint();
    entries = int(menu->actions().size());
    state.PauseTiming();
    menu->hide();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["entries"] = entries;
}
BENCHMARK_CAPTURE(BM_MenuOpens, period, "period-menu")
    ->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_MenuOpens, add, "add-menu")
    ->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The export of the generated year, printed once by the command; a ledger the script filled before may be
// named in PENDREL_YEAR_LEDGER instead.
const std::string& yearCSV() {
  static const test::TempFolder folder;
  static const std::string csv = [] {
    std::string ledger;
    if (const char* given = std::getenv("PENDREL_YEAR_LEDGER"); given && *given) {
      ledger = given;
    } else {
      ledger = folder / "year.sqlite3";
      Schema::open(ledger);
      const auto run = test::runProgram({"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/make_year.py", ledger});
      if (run.status != 0) {
        std::fprintf(stderr, "make_year.py failed: %s\n", run.err.c_str());
        std::abort();
      }
    }
    ::setenv("PENDREL_DB", ledger.c_str(), 1);
    return Ledger::runCommand({"export", "--start=2024-01-01", "--end=2025-01-01"}, std::nullopt, std::nullopt);
  }();
  return csv;
}

// From the command's end to the file on disk: the whole write, replacing the last one.
void BM_YearCSVOnDisk(benchmark::State& state) {
  const std::string& csv = yearCSV();
  const test::TempFolder out;
  const QString path = QString::fromStdString(out / "Quillfen-2024-01-01.csv");
  for (auto _ : state) writeExport(path, csv);
  state.counters["bytes"] = double(std::filesystem::file_size(path.toStdString()));
}
BENCHMARK(BM_YearCSVOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pendrel
