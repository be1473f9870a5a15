// Benchmark: the round trip of a read tool call to a running PendrelCLI mcp over its standard input and output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/core/cli/mcp_child.h"
#include "tests/support/temp_folder.h"

namespace {

using pendrel::testing::MCPChild;

constexpr int calls = 1000;

// One server, initialized, then `calls` list_projects calls one after the
// other; reports the median and the 99th percentile of the round trips.
void BM_ReadToolRoundTrip(benchmark::State& state) {
  pendrel::test::TempFolder folder;
  MCPChild server({pendrel::testing::pendrelCLI(), "mcp", "--db", folder / "ledger.sqlite3"});
  server.ask(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {"clientInfo": {"name": "bench"}}})");
  const std::string call =
      R"({"jsonrpc": "2.0", "id": 1, "method": "tools/call", "params": {"name": "list_projects", "arguments": {}}})";
  if (server.ask(call).find(R"("isError": false)") == std::string::npos) {
    state.SkipWithError("list_projects is not offered or fails");
    return;
  }
  std::vector<double> millis;
  millis.reserve(calls);
  for (auto _ : state) {
    for (int i = 0; i < calls; ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(server.ask(call));
      millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(millis.begin(), millis.end());
  state.counters["p50_ms"] = millis[millis.size() / 2];
  state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
  server.closeInput();
  server.wait();
}
BENCHMARK(BM_ReadToolRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
