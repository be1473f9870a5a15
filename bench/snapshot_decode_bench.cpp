// Decoding the snapshot document of a busy year (20 projects, 2,000 activity groups), its time and peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "app/model/core/ledger.h"
#include "bench/busy_snapshot.h"
#include "bench/heap_counter.h"
#include "core/engine/base/json.h"

namespace pendrel {
namespace {

const std::string& document() {
  static const std::string text = bench::busyYear();
  return text;
}

// The JSON parse alone, the floor under the decode.
void BM_ParseBusyYear(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JSON::parse(document(), true));
}
BENCHMARK(BM_ParseBusyYear)->Unit(benchmark::kMillisecond);

void BM_DecodeBusyYear(benchmark::State& state) {
  const std::string& document = pendrel::document();
  long long worst = 0;
  for (auto _ : state) {
    const long long before = inUse;
    peak = before;
    Snapshot snapshot = Ledger::decodeSnapshot(document);
    worst = std::max(worst, peak - before);
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["document_MB"] = static_cast<double>(document.size()) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(worst) / 1e6;
  state.counters["peak_per_size"] = static_cast<double>(worst) / static_cast<double>(document.size());
}
BENCHMARK(BM_DecodeBusyYear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
