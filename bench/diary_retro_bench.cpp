// The Diary page's month list offscreen under a client filter, over a generated ledger of 20 projects (10 of them the
// client's) with an entry every day and a retrospective of every month, quarter and year for two years: the time
// from a reload until the cards and their statistics show, and the GUI thread's longest stall meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_page.h"
#include "app/ui/diary/diary_retro_card.h"
#include "app/ui/diary/diary_retro_rows.h"
#include "bench/gui_stall.h"
#include "core/diary/diary_period.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr const char* retroContent =
    R"({"headline": "A month of parser work", "summary": "Rewrote the **parser** and shipped two releases.",
        "highlights": "- Parser rewritten\n- Two releases", "shipped": "The importer",
        "sections": [{"title": "Waiting on", "text": "Review from Dana"}],
        "sources": [{"title": "PR 12", "url": "https://example.com/pr/12"}]})";

// Made once, on first use, for every benchmark of the program.
struct RetroLedger {
  test::TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  std::vector<Project> projects;

  static const RetroLedger& shared() {
    static const RetroLedger made;
    return made;
  }

  RetroLedger() {
    test::application();
    Database db = Schema::open(path);
    const Day today = Day::local(Values::nowMillis(), TimeZone::utc());
    db.execute("BEGIN");
    db.execute("INSERT INTO clients(name) VALUES ('Acme'), ('Globex')");
    for (int p = 0; p < 20; ++p) {
      const std::string name = "Project " + std::to_string(p);
      const std::string client = p % 2 ? "Globex" : "Acme";
      db.execute("INSERT INTO projects(name, kind, client) VALUES (?, 'billable', ?)", {name, client});
      projects.push_back(Project{name, client});
    }
    // A day's entry for every project on each of the last 730 days.
    db.execute(
        "WITH RECURSIVE back(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM back WHERE n < 730) "
        "INSERT INTO diary_entries SELECT p.name, date(?, '-' || back.n || ' days'), "
        "'{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
        "'{\"headline\": \"Shipped it\", \"summary\": \"Done.\"}', '{}' FROM projects p, back",
        {today.iso()});
    // Every period of the two years, for each project and combined.
    std::vector<std::string> keys;
    for (const auto kind : DiaryPeriod::allKinds) {
      const auto last = DiaryPeriod::containing(kind, today);
      for (auto period = DiaryPeriod::containing(kind, today.adding(-730)); !(last < period); period = period.next()) {
        keys.push_back(period.key());
      }
    }
    for (const auto& key : keys) {
      db.execute("INSERT INTO diary_retros (project, period, revision, content, written_at, complete) "
                 "SELECT name, ?, 1, ?, 1, 1 FROM projects",
                 {key, retroContent});
      db.execute("INSERT INTO diary_retros (project, period, revision, content, written_at, complete) "
                 "VALUES (NULL, ?, 1, ?, 1, 1)",
                 {key, retroContent});
    }
    db.execute("COMMIT");
  }
};

// From picking Months, under the client filter Acme, until the list is laid out and painted.
void monthsUnderAClientShow(benchmark::State& state) {
  const RetroLedger& generated = RetroLedger::shared();
  DiaryPageModel model({generated.path, "UTC", generated.projects, {"Acme", "Globex"}, [] { return Values::nowMillis(); }});
  model.setClient("Acme");
  DiarySetupSheet::Inputs setup;
  setup.database = generated.path;
  setup.projects = generated.projects;
  auto page = std::make_unique<DiaryPage>(setup, model, nullptr);
  page->resize(1100, 900);
  page->show();
  const auto settled = [&] { return !model.loading(); };
  double stall = 0;
  for (auto _ : state) {
    model.setScale(DiaryScale::days);
    test::processEventsUntil(settled, 60000);
    bench::GuiStall watch;
    QElapsedTimer shown;
    shown.start();
    model.setScale(DiaryScale::months);
    test::processEventsUntil(settled, 60000);
    QApplication::processEvents();
    state.SetIterationTime(shown.nsecsElapsed() / 1e9);
    stall = std::max(stall, watch.longest());
  }
  state.counters["rows"] = static_cast<double>(model.retroRows().size());
  state.counters["cards"] = static_cast<double>(page->retroList()->findChildren<DiaryRetroCard*>().size());
  state.counters["stats"] = static_cast<double>(model.retroStats().size());
  state.counters["longest_stall_ms"] = stall;
  page.reset();
  Ledger::waitForAll();
}
BENCHMARK(monthsUnderAClientShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The ledger part alone: the retrospectives, every work date and 500 statistics, on the calling thread.
void monthsUnderAClientLoad(benchmark::State& state) {
  const DiaryPageLoad::Request request{RetroLedger::shared().path, 14, std::nullopt, Values::nowMillis(), DiaryPeriod::Kind::month,
                                       "Acme"};
  for (auto _ : state) {
    const auto loaded = DiaryPageLoad::load(request);
    if (loaded.error) state.SkipWithError(loaded.error->c_str());
    benchmark::DoNotOptimize(loaded.retroStats);
  }
}
BENCHMARK(monthsUnderAClientLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace pendrel
