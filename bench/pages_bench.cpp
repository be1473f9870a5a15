// The Overview, Clients, Projects, client and project pages over the busy year's snapshot, offscreen: each page
// shown and painted, and a new snapshot of the same period painted again without moving the page's scroll.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/main/dashboard.h"
#include "bench/busy_snapshot.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/page_views.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

const Page pages[] = {Page::overview(), Page::clients(), Page::projects(), Page::client("Client 1"),
                      Page::project("Project 3")};

// The busy year with the pages' views, the model's period set to its days.
struct Window {
  FocusRecorder recorder;
  ShownModel model;
  std::unique_ptr<Dashboard> dashboard;
  Snapshot snapshot = Ledger::decodeSnapshot(bench::busyYear());

  Window() {
    const DashboardViews views = test::pageBodies();
    model.setPeriod(Period::custom(Day{2024, 1, 1}, Day{2024, 12, 31}));
    model.display(std::make_shared<Snapshot>(snapshot));
    dashboard = std::make_unique<Dashboard>(recorder, model, views);
    dashboard->resize(1100, 750);
    dashboard->show();
    QCoreApplication::processEvents();
  }
  QScrollBar* scroll() const {
    auto* area = qobject_cast<QScrollArea*>(dashboard->content());
    return area ? area->verticalScrollBar() : nullptr;
  }
};

void BM_PageShownAndPainted(benchmark::State& state) {
  test::application();
  Window window;
  const Page& page = pages[state.range(0)];
  for (auto _ : state) {
    state.PauseTiming();
    window.dashboard->showPage(Page::timeline());
    state.ResumeTiming();
    window.dashboard->showPage(page);
    window.dashboard->repaint();
  }
  state.SetLabel(page.title());
}
BENCHMARK(BM_PageShownAndPainted)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_NewSnapshotPainted(benchmark::State& state) {
  test::application();
  Window window;
  const Page& page = pages[state.range(0)];
  window.dashboard->showPage(page);
  // The page's height is known once it is shown and laid out.
  test::processEventsUntil([&] { return window.scroll() && window.scroll()->maximum() > 0; }, 2000);
  if (QScrollBar* bar = window.scroll()) bar->setValue(bar->maximum() / 2);
  const int kept = window.scroll() ? window.scroll()->value() : 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto next = std::make_shared<Snapshot>(window.snapshot);
    state.ResumeTiming();
    window.model.display(std::move(next));
    window.dashboard->repaint();
  }
  if (window.scroll() && window.scroll()->value() != kept) state.SkipWithError("the page's scroll moved");
  state.SetLabel(page.title());
  state.counters["scroll"] = kept;
}
BENCHMARK(BM_NewSnapshotPainted)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pendrel
