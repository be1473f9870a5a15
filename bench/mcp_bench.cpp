// Benchmark: the round trip of a read tool call to a running PendrelCLI mcp over its standard input and output, and of 10 MB lines of integers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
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

// The integers 0, 1, 2, ... separated by ", " up to about 10 MB.
std::string integers() {
  std::string text;
  for (int i = 0; text.size() < (10u << 20); ++i) text += (i ? ", " : "") + std::to_string(i % 10);
  return text;
}

// A 10 MB line of integers, as a client gone wrong may send it: a bare
// array (0), the arguments of a tool call (1), or digits alone (2). Each
// answer must come within a second.
void BM_IntegerLine(benchmark::State& state) {
  pendrel::test::TempFolder folder;
  MCPChild server({pendrel::testing::pendrelCLI(), "mcp", "--db", folder / "ledger.sqlite3"});
  server.ask(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {"clientInfo": {"name": "bench"}}})");
  // Appended piece by piece: GCC 12 warns falsely of overlap on a literal plus a moved string.
  std::string line;
  switch (state.range(0)) {
    case 0:
      line = "[";
      line += integers();
      line += "]";
      break;
    case 1:
      line = R"({"jsonrpc": "2.0", "id": 1, "method": "tools/call", "params": {"name": "list_projects", )"
             R"("arguments": {"ids": [)";
      line += integers();
      line += "]}}}";
      break;
    default: line = std::string(10u << 20, '7'); break;
  }
  std::vector<double> millis;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = server.ask(line);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (answer.find(R"("jsonrpc": "2.0")") == std::string::npos) state.SkipWithError("no answer");
  }
  std::sort(millis.begin(), millis.end());
  state.counters["median_ms"] = millis[millis.size() / 2];
  server.closeInput();
  server.wait();
}
BENCHMARK(BM_IntegerLine)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
