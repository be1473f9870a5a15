// The Diary page offscreen over a generated ledger of 20 projects with an entry every day for two years, at 14 and 70
// days: the time from a reload (of the same entries, or after one changed), or from making the page, until its first
// screen of cards is laid out and painted;
// the time until the cards a few screens ahead are made; the GUI thread's longest stall meanwhile, the old timeline's deletion included;
// and the time to scroll by one step and paint; and the frames of scrolling over a page that holds an entry whose
// summary is one grapheme of 500,000 combining marks.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_entry_card.h"
#include "app/ui/diary/diary_page.h"
#include "app/ui/diary/diary_timeline.h"
#include "bench/gui_stall.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// The entries of `projects` projects for `days` days; the first project's newest summary is `oddSummary` when given.
struct GeneratedLedger {
  explicit GeneratedLedger(int projectCount = 20, int days = 730, const std::string& oddSummary = {}) {
    test::application();
    Database db = Schema::open(path);
    const Day today = Day::local(Values::nowMillis(), TimeZone::utc());
    db.execute("BEGIN");
    for (int p = 0; p < projectCount; ++p) {
      const std::string name = "Project " + std::to_string(p);
      db.execute("INSERT INTO projects(name, kind) VALUES ('" + name + "', 'internal')");
      projects.push_back(Project{name});
      for (int d = 1; d <= days; ++d) {
        db.execute("INSERT INTO diary_entries VALUES ('" + name + "', '" + today.adding(-d).iso() +
                   "', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
                   "'{\"headline\": \"Shipped the importer\", \"summary\": \"Fixed **two** bugs in the parser and "
                   "wrote tests.\\n- one\\n- two\", \"standup\": \"Yesterday I fixed the parser. Today I test it.\", "
                   "\"blockers\": \"Review from Dana\", \"sources\": [{\"title\": \"PR 12\", "
                   "\"url\": \"https://example.com/pr/12\"}]}', '{}')");
      }
    }
    if (!oddSummary.empty()) {
      db.execute("UPDATE diary_entries SET content = json_set(content, '$.summary', '" + oddSummary +
                 "') WHERE project = 'Project 0' AND work_date = '" + today.adding(-1).iso() + "'");
    }
    db.execute("COMMIT");
  }
  test::TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  std::vector<Project> projects;
};

const GeneratedLedger& ledger() {
  static const GeneratedLedger made;
  return made;
}

// Runs the event loop, asking every millisecond, until the condition holds (or a minute passed).
void spinUntil(const std::function<bool()>& condition) { test::processEventsUntil(condition, 60000, 1); }

void spinFor(int milliseconds) {
  test::processEventsUntil([] { return false; }, milliseconds, milliseconds);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A letter followed by 500,000 combining acute accents: one grapheme, as long as a summary may be.
const GeneratedLedger& oddLedger() {
  static const GeneratedLedger made(3, 14, [] {
    std::string summary = "a";
    for (int i = 0; i < 500000; ++i) summary += "\xCC\x81";
    return summary;
  }());
  return made;
}

struct Page {
  explicit Page(int span, const GeneratedLedger& over = ledger())
      : source(over), model({over.path, "UTC", over.projects, {}, [] { return Values::nowMillis(); }}) {
    for (int grown = 14; grown < span; grown += 14) model.showEarlierDays();
    open();
  }
  ~Page() {
    page.reset();
    Ledger::waitForAll();
  }
  void open() {
    DiarySetupSheet::Inputs setup;
    setup.database = source.path;
    setup.projects = source.projects;
    page = std::make_unique<DiaryPage>(setup, model, nullptr);
    page->resize(1100, 900);
    page->show();
  }
  // The first screen of cards is there: laid out, and painted as a frame would paint it.
  void waitForFirstScreen() {
    spinUntil([&] { return !model.loading() && page->timeline() && page->timeline()->findChild<DiaryEntryCard*>(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page->repaint();
  }
  // Every card within reach of the shown part is made.
  bool quiet() { return !model.loading() && page->timeline() && !page->timeline()->making(); }

  const GeneratedLedger& source;
  DiaryPageModel model;
  std::unique_ptr<DiaryPage> page;
};

// Times one change of what the page shows: until the first screen, until the cards a few screens ahead, and the
// longest stall from the change until the old cards are gone too.
template <class Change>
void measure(benchmark::State& state, Page& page, Change change, const std::function<void()>& before = {}) {
  std::vector<double> shown, built, stalls, own;
  for (auto _ : state) {
    if (before) before();
    bench::GuiStall watch;
    QElapsedTimer timer;
    timer.start();
    change();
    page.waitForFirstScreen();
    const double first = timer.nsecsElapsed() / 1e6;
    spinUntil([&] { return page.quiet(); });
    built.push_back(timer.nsecsElapsed() / 1e6);
    // The old timeline leaves in slices after the new one is made.
    spinFor(300);
    stalls.push_back(watch.longest());
    own.push_back(watch.longestOwn());
    shown.push_back(first);
    state.SetIterationTime(first / 1e3);
  }
  state.counters["rows"] = static_cast<double>(page.model.rows().size());
  state.counters["cards"] = static_cast<double>(page.page->timeline()->findChildren<DiaryEntryCard*>().size());
  state.counters["shown_p50_ms"] = median(shown);
  state.counters["built_p50_ms"] = median(built);
  state.counters["stall_p50_ms"] = median(stalls);
  state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
  state.counters["own_stall_p50_ms"] = median(own);
  state.counters["own_stall_max_ms"] = *std::max_element(own.begin(), own.end());
}

void reloadShowsCards(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  spinUntil([&] { return page.quiet(); });
  measure(state, page, [&] { page.model.reload(); });
}
BENCHMARK(reloadShowsCards)->Arg(14)->Arg(70)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A reload after an agent rewrote one project's entry of the newest day, written before the reload is timed.
void reloadAfterAnEntryChanged(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  spinUntil([&] { return page.quiet(); });
  const std::string newest = Day::local(Values::nowMillis(), TimeZone::utc()).adding(-1).iso();
  int revision = 0;
  const auto rewrite = [&] {
    Database db(ledger().path);
    db.execute("UPDATE diary_entries SET content = json_set(content, '$.headline', 'Shipped the importer, take " +
               std::to_string(++revision) + "') WHERE project = 'Project 0' AND work_date = '" + newest + "'");
  };
  measure(state, page, [&] { page.model.reload(); }, rewrite);
}
BENCHMARK(reloadAfterAnEntryChanged)->Arg(14)->Arg(70)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The window makes the page again for each new snapshot, over the loaded state.
void newPageShowsCards(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  spinUntil([&] { return page.quiet(); });
  measure(state, page, [&] { page.open(); });
}
BENCHMARK(newPageShowsCards)->Arg(14)->Arg(70)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One scroll step of 60 pixels down the timeline, laid out and painted.
void scrollFrames(benchmark::State& state, Page& page) {
  spinUntil([&] { return page.quiet(); });
  spinFor(300);
  QScrollBar* bar = page.page->scrollArea()->verticalScrollBar();
  std::vector<double> frames;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    bar->setValue(bar->value() + 60 >= bar->maximum() ? 0 : bar->value() + 60);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page.page->repaint();
    frames.push_back(timer.nsecsElapsed() / 1e6);
    state.SetIterationTime(frames.back() / 1e3);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["frame_p50_ms"] = median(frames);
  state.counters["frame_p99_ms"] = frames[frames.size() * 99 / 100];
  state.counters["frame_max_ms"] = frames.back();
}

void scrollFrame(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  scrollFrames(state, page);
}
BENCHMARK(scrollFrame)->Arg(70)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The same over two weeks whose newest day holds the one-grapheme summary: every frame, the first ones showing
// that entry included, stays under 16 ms.
void scrollFrameOverOneHugeGrapheme(benchmark::State& state) {
  Page page(14, oddLedger());
  scrollFrames(state, page);
}
BENCHMARK(scrollFrameOverOneHugeGrapheme)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace pendrel
