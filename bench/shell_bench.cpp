// The main window over the busy year's snapshot, offscreen: the sidebar's repaint after a new snapshot of the same
// period (its scroll must stay) and a page change with its paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/sidebar.h"
#include "bench/busy_snapshot.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

// The model showing what the bench gives it.
struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

// The busy year, with the model's period set to its days so that every page shows its body.
struct Window {
  FocusRecorder recorder;
  ShownModel model;
  std::unique_ptr<Dashboard> dashboard;
  Snapshot snapshot = Ledger::decodeSnapshot(bench::busyYear());

  Window() {
    model.setPeriod(Period::custom(Day{2024, 1, 1}, Day{2024, 12, 31}));
    model.display(std::make_shared<Snapshot>(snapshot));
    dashboard = std::make_unique<Dashboard>(recorder, model);
    dashboard->resize(1100, 750);
    dashboard->show();
    QCoreApplication::processEvents();
  }
};

void BM_SidebarAfterANewSnapshot(benchmark::State& state) {
  test::application();
  Window window;
  Sidebar& sidebar = *window.dashboard->sidebar();
  QScrollBar& scroll = *sidebar.list()->verticalScrollBar();
  scroll.setValue(scroll.maximum() / 2);
  const int kept = scroll.value();
  for (auto _ : state) {
    state.PauseTiming();
    auto next = std::make_shared<Snapshot>(window.snapshot);
    state.ResumeTiming();
    window.model.display(std::move(next));
    sidebar.repaint();
  }
  if (scroll.value() != kept) state.SkipWithError("the sidebar's scroll moved");
  state.counters["scroll"] = scroll.value();
}
BENCHMARK(BM_SidebarAfterANewSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PageChangePainted(benchmark::State& state) {
  test::application();
  Window window;
  const Page pages[] = {Page::review(), Page::clients(), Page::projects(), Page::project("Project 3"),
                        Page::client("Client 1"), Page::overview()};
  std::size_t next = 0;
  for (auto _ : state) {
    window.dashboard->showPage(pages[next++ % std::size(pages)]);
    window.dashboard->repaint();
  }
}
BENCHMARK(BM_PageChangePainted)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pendrel
