// The Review page over the busy year with every one of its 2,000 groups unassigned and three chats each, offscreen:
// the first frame after a new snapshot, one search keystroke with its repaint, and the rows' memory beside their records.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>

#include <memory>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/review_page.h"
#include "bench/busy_snapshot.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

struct ShownModel : LedgerModel {
  using LedgerModel::display;
};

// The busy year's snapshot with no project on any group and three chats on each.
Snapshot reviewYear() {
  Snapshot snapshot = Ledger::decodeSnapshot(bench::busyYear());
  int n = 0;
  for (Activity& activity : snapshot.activity) {
    activity.project.reset();
    activity.client.reset();
    activity.sessions = std::vector<AgentChat>{};
    for (int chat = 0; chat < 3; ++chat) {
      char id[40];
      std::snprintf(id, sizeof id, "%08X-0000-4000-8000-%012X", n, chat);
      activity.sessions->push_back({id, activity.lastAt, "Chat " + std::to_string(chat) + " of " + std::to_string(n),
                                    "repo / section", std::nullopt});
    }
    ++n;
  }
  return snapshot;
}

struct Window {
  FocusRecorder recorder;
  ShownModel model;
  std::unique_ptr<Dashboard> dashboard;
  Snapshot snapshot = reviewYear();

  Window() {
    model.setPeriod(Period::custom(Day{2024, 1, 1}, Day{2024, 12, 31}));
    model.display(std::make_shared<Snapshot>(snapshot));
    DashboardViews views;
    views.review = reviewPage;
    dashboard = std::make_unique<Dashboard>(recorder, model, views);
    dashboard->resize(1100, 750);
    dashboard->show();
    // The first show loads the selected period from the (empty) test ledger; the year replaces it afterwards.
    test::processEventsUntil([this] { return !model.busy() && !model.loadingPeriod(); }, 10000);
    model.display(std::make_shared<Snapshot>(snapshot));
    dashboard->showPage(Page::review());
    QCoreApplication::processEvents();
  }
  ActivityList& list() const { return *dashboard->content()->findChild<ActivityList*>(); }
};

void BM_ReviewFirstFrame(benchmark::State& state) {
  test::application();
  Window window;
  for (auto _ : state) {
    state.PauseTiming();
    auto next = std::make_shared<Snapshot>(window.snapshot);
    state.ResumeTiming();
    window.model.display(std::move(next));
    window.dashboard->repaint();
  }
  state.counters["rows"] = window.list().model()->rowCount();
}
BENCHMARK(BM_ReviewFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReviewKeystroke(benchmark::State& state) {
  test::application();
  Window window;
  // Typing a folder's number one digit further, and back: 2,000 rows, then the few that keep.
  const QString texts[] = {"repo-1", "repo-12"};
  std::size_t next = 0;
  for (auto _ : state) {
    window.dashboard->setFilter(texts[next++ % 2]);
    window.dashboard->repaint();
  }
  state.counters["kept"] = window.list().model()->rowCount();
}
BENCHMARK(BM_ReviewKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Bytes the C library's heap holds, whoever asked for them (the app's libraries included).
long long inUse() { return static_cast<long long>(mallinfo2().uordblks); }

// Heap bytes of the list's rows once drawn, over the heap bytes of a plain copy of their records.
void BM_ReviewRowMemory(benchmark::State& state) {
  test::application();
  const Snapshot snapshot = reviewYear();
  const std::vector<Activity> unassigned = snapshot.unassigned();
  double ratio = 0;
  for (auto _ : state) {
    const long long before = inUse();
    auto records = std::make_unique<std::vector<Activity>>(unassigned);
    const long long recordBytes = inUse() - before;
    records.reset();
    const long long start = inUse();
    {
      ActivityList list(false);
      list.activities().setActivities(unassigned, "EUR");
      list.resize(1000, 700);
      list.repaint();
      const long long rowBytes = inUse() - start;
      ratio = static_cast<double>(rowBytes) / static_cast<double>(recordBytes);
    }
  }
  state.counters["rows_over_records"] = ratio;
}
BENCHMARK(BM_ReviewRowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pendrel
