// The resident memory of a process whose snapshot cache has built the busy year's six preset snapshots on worker threads, as the app warms them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "bench/report_year.h"
#include "core/platform/free_memory.h"

namespace pendrel {
namespace {

// The spans of the six presets for a user whose current day is the year's
// last: this week, this month, last week, last month, the quarter, twelve months.
const std::pair<Period::Kind, LedgerRange> presets[] = {
    {Period::Kind::week, {"2024-12-30", "2025-01-06", "Europe/Berlin"}},
    {Period::Kind::month, {"2024-12-01", "2025-01-01", "Europe/Berlin"}},
    {Period::Kind::lastWeek, {"2024-12-23", "2024-12-30", "Europe/Berlin"}},
    {Period::Kind::lastMonth, {"2024-11-01", "2024-12-01", "Europe/Berlin"}},
    {Period::Kind::quarter, {"2024-10-01", "2025-01-01", "Europe/Berlin"}},
    {Period::Kind::last12Months, {"2024-01-01", "2025-01-01", "Europe/Berlin"}}};

// "VmRSS:" (the resident size) or "VmHWM:" (its peak) of /proc/self/status, in MB.
double statusMB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return static_cast<double>(std::stol(line.substr(field.size()))) / 1024;
  }
  return 0;
}

// Each preset built in process by the cache on a thread of its own, as the
// runner's pools do, one after another; the cache alone holds the
// snapshots afterwards. The heaps are set as the app sets them. The resident
// size is the process's: the figure follows the one run.
void BM_ResidentAfterWarming(benchmark::State& state) {
  FreeMemory::keepHeapEndsSmall();
  const std::string ledger = year().path();
  test::TempFolder cache;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    LedgerSnapshots snapshots(
        ledger, cache.path(),
        [](const std::vector<std::string>& arguments) -> std::optional<std::string> {
          return Ledger::runCommand(arguments, std::nullopt, std::nullopt);
        },
        [&](LedgerSnapshots::Priority, std::function<void()> work) { threads.emplace_back(std::move(work)); });
    for (const auto& [kind, range] : presets) {
      std::promise<void> built;
      snapshots.rebuild({Period(kind), range, LedgerSnapshots::Version::of(ledger)},
                        [&](const LedgerSnapshots::Outcome& outcome) {
                          if (outcome.error) state.SkipWithError("a build failed");
                          built.set_value();
                        });
      built.get_future().wait();
    }
    // Each build's thread goes on after it has answered.
    for (std::thread& thread : threads) thread.join();
    state.counters["resident_MB"] = statusMB("VmRSS:");
    state.counters["peak_MB"] = statusMB("VmHWM:");
  }
}
BENCHMARK(BM_ResidentAfterWarming)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pendrel
