// The tray panel over a busy day of a real ledger: 3,000 blocks in 40 projects and 50 agent rows, from showing the
// panel to its sections laid out and drawn, through both of its commands on the ledger pool.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/menubar/quick_view.h"
#include "bench/offscreen_app.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr std::int64_t hour = 3'600'000;

// Today's blocks, as the panel shows them: up to the last twelve and a half hours since midnight (UTC).
struct Day {
  std::int64_t first;
  std::int64_t step;
};

Day today() {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t first = std::max(now - now % (24 * hour) + 1000, now - 25 * hour / 2);
  return {first, std::max<std::int64_t>((now - first) / 3000, 2)};
}

std::string uuid(int i) {
  char text[37];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", i);
  return text;
}

// A ledger of the busy day, made once; PENDREL_DB points the in-process commands at it.
const std::string& busyLedger() {
  static const test::TempFolder folder;
  static const std::string path = [] {
    const std::string ledger = folder / "ledger.sqlite3";
    ::setenv("PENDREL_DB", ledger.c_str(), 1);
    const Day day = today();
    Ledger::runCommand({"init", "--timezone", "UTC"}, std::nullopt, std::nullopt);
    for (int p = 0; p < 40; ++p) {
      Ledger::runCommand({"project", "add", "P" + std::to_string(p), "--kind", "internal"}, std::nullopt, std::nullopt);
    }
    // The recorder hands blocks over in batches of at most 1,000.
    for (int batch = 0; batch < 3; ++batch) {
      std::string blocks = "[";
      for (int i = batch * 1000; i < (batch + 1) * 1000; ++i) {
        const std::int64_t start = day.first + i * day.step;
        blocks += (i % 1000 ? "," : "") + std::string(R"({"id":")") + uuid(i) +
                  R"(","app_id":"org.example.Editor","app_name":"Editor","started_at":)" + std::to_string(start) +
                  R"(,"ended_at":)" + std::to_string(start + day.step - 1) + R"(,"closed":true,"match":{"project":"P)" +
                  std::to_string(i % 40) + R"(","field":"app","keyword":"Editor"}})";
      }
      Ledger::runCommand({"focus", "record"}, blocks + "]", std::nullopt);
    }
    Database db = Schema::open(ledger);
    for (int a = 0; a < 50; ++a) {
      db.execute("INSERT INTO entries (id, kind, at, provider, folder, input) VALUES (?, 'usage', ?, ?, ?, 1000)",
                 {uuid(10'000 + a), day.first + a, std::string(a % 2 ? "codex" : "claude"),
                  "/home/person/work/repo-" + std::to_string(a)});
    }
    return ledger;
  }();
  return path;
}

void BM_PanelShown(benchmark::State& state) {
  bench::application("quick-view-panel-bench");
  busyLedger();
  FocusRecorder recorder;
  LedgerModel model;
  for (auto _ : state) {
    MenuBarQuickView view(recorder, model, {});
    view.show();
    bench::waitFor([&] { return view.day().has_value(); });
    // The usage command started once the day arrived; its answer is posted, then laid out.
    Ledger::waitForAll();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.grab());
    if (view.day()->blocks.size() != 3000) state.SkipWithError(("the day loaded " + std::to_string(view.day()->blocks.size()) + " blocks").c_str());
  }
}
BENCHMARK(BM_PanelShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pendrel
