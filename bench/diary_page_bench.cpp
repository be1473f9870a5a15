// The Diary page offscreen over a generated ledger of 20 projects with an entry every day for two years: the time
// from a reload until its cards show, at 14 and 70 days, and the GUI thread's longest stall meanwhile.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <memory>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_page.h"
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

struct GeneratedLedger {
  GeneratedLedger() {
    test::application();
    Database db = Schema::open(path);
    const Day today = Day::local(Values::nowMillis(), TimeZone::utc());
    db.execute("BEGIN");
    for (int p = 0; p < 20; ++p) {
      const std::string name = "Project " + std::to_string(p);
      db.execute("INSERT INTO projects(name, kind) VALUES ('" + name + "', 'internal')");
      projects.push_back(Project{name});
      for (int d = 1; d <= 730; ++d) {
        db.execute("INSERT INTO diary_entries VALUES ('" + name + "', '" + today.adding(-d).iso() +
                   "', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
                   "'{\"headline\": \"Shipped the importer\", \"summary\": \"Fixed **two** bugs in the parser and "
                   "wrote tests.\\n- one\\n- two\", \"standup\": \"Yesterday I fixed the parser. Today I test it.\", "
                   "\"blockers\": \"Review from Dana\", \"sources\": [{\"title\": \"PR 12\", "
                   "\"url\": \"https://example.com/pr/12\"}]}', '{}')");
      }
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

void reloadShowsCards(benchmark::State& state) {
  const int span = static_cast<int>(state.range(0));
  DiaryPageModel model({ledger().path, "UTC", ledger().projects, {}, [] { return Values::nowMillis(); }});
  DiarySetupSheet::Inputs setup;
  setup.database = ledger().path;
  setup.projects = ledger().projects;
  auto page = std::make_unique<DiaryPage>(setup, model, nullptr);
  page->resize(1100, 900);
  page->show();
  for (int grown = 14; grown < span; grown += 14) model.showEarlierDays();
  test::processEventsUntil([&] { return !model.loading() && page->timeline(); });
  double stall = 0;
  for (auto _ : state) {
    bench::GuiStall watch;
    QElapsedTimer timer;
    timer.start();
    model.reload();
    test::processEventsUntil([&] { return !model.loading(); }, 60000);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    stall = std::max(stall, watch.longest());
  }
  state.counters["rows"] = static_cast<double>(model.rows().size());
  state.counters["longest_stall_ms"] = stall;
  page.reset();
  Ledger::waitForAll();
}
BENCHMARK(reloadShowsCards)->Arg(14)->Arg(70)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace pendrel
