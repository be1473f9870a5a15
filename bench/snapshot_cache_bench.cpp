// The snapshot cache over a busy year's snapshots: a look-up from the slot file, a request, and memory held for seven slots.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "bench/busy_snapshot.h"
#include "bench/heap_counter.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A real ledger in Europe/Berlin whose seven slots hold the busy year's
// document, each for its own days, built through the cache itself.
struct Warmed {
  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
  std::string cache = folder / "cache";
  long long documentBytes = 0;

  Warmed() { Ledger::runCommand({"--db", ledger, "init", "--timezone", "Europe/Berlin"}, std::nullopt, std::nullopt); }

  // The busy year's document for a build's argument vector.
  static std::string document(const std::vector<std::string>& arguments) {
    JSON document = bench::busyYearDocument();
    document.set("start", arguments.at(5));
    document.set("end_exclusive", arguments.at(7));
    document.set("database", arguments.at(1));
    return document.pythonText(2, false) + "\n";
  }

  // A cache whose builds run at once on the calling thread.
  LedgerSnapshots snapshots() {
    return LedgerSnapshots(
        ledger, cache,
        [this](const std::vector<std::string>& arguments) -> std::optional<std::string> {
          std::string text = document(arguments);
          documentBytes += static_cast<long long>(text.size());
          return text;
        },
        [](LedgerSnapshots::Priority, const std::function<void()>& work) { work(); });
  }

  static std::vector<Period> slots() {
    std::vector<Period> periods(Period::presets().begin(), Period::presets().end());
    periods.push_back(Period::custom({2024, 1, 1}, {2024, 12, 31}));
    return periods;
  }

  // Builds every slot; the documents' total size is counted anew.
  void warm(LedgerSnapshots& snapshots) {
    documentBytes = 0;
    for (const Period& period : slots()) {
      snapshots.rebuild(snapshots.request(period, "UTC"), [](const LedgerSnapshots::Outcome& outcome) {
        benchmark::DoNotOptimize(outcome.get());
      });
    }
  }
};

Warmed& warmed() {
  static Warmed* const ledger = [] {
    auto* made = new Warmed;
    LedgerSnapshots snapshots = made->snapshots();
    made->warm(snapshots);
    return made;
  }();
  return *ledger;
}

// The look-up of a fresh cache, which must read and decode the slot file.
void BM_CachedFromSlotFile(benchmark::State& state) {
  Warmed& ledger = warmed();
  for (auto _ : state) {
    state.PauseTiming();
    LedgerSnapshots snapshots = ledger.snapshots();
    const auto request = snapshots.request(Period::Kind::last12Months, "UTC");
    state.ResumeTiming();
    auto found = snapshots.cached(request);
    if (!found) state.SkipWithError("the slot file did not load");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_CachedFromSlotFile)->Unit(benchmark::kMillisecond);

// The ledger's zone read with a short time-out and the two stamps.
void BM_Request(benchmark::State& state) {
  LedgerSnapshots snapshots = warmed().snapshots();
  for (auto _ : state) benchmark::DoNotOptimize(snapshots.request(Period::Kind::week, "UTC"));
}
BENCHMARK(BM_Request)->Unit(benchmark::kMicrosecond);

// The heap a cache holds once all seven slots are built, against the size
// of the seven documents.
void BM_MemoryOfSevenSlots(benchmark::State& state) {
  Warmed& ledger = warmed();
  long long held = 0;
  for (auto _ : state) {
    const long long before = inUse;
    {
      LedgerSnapshots snapshots = ledger.snapshots();
      ledger.warm(snapshots);
      held = inUse - before;
    }
  }
  state.counters["documents_MB"] = static_cast<double>(ledger.documentBytes) / 1e6;
  state.counters["held_MB"] = static_cast<double>(held) / 1e6;
  state.counters["held_per_documents"] = static_cast<double>(held) / static_cast<double>(ledger.documentBytes);
}
BENCHMARK(BM_MemoryOfSevenSlots)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pendrel
