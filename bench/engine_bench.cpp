// The cost of one engine call on an existing ledger, in process and as a whole PendrelCLI run, and on a new one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/all/core.h"
#include "core/engine/engine.h"
#include "bench/bench_ledger.h"
#include "bench/percentiles.h"
#include "tests/support/run_program.h"

namespace pendrel {
namespace {

// A ledger with a few projects, created once and removed at exit.
const bench::BenchLedger& ledger() {
  static const bench::BenchLedger instance("INSERT INTO clients VALUES ('Acme'), ('Me');"
                                           "INSERT INTO projects VALUES ('Atlas', 'Acme', 'billable'),"
                                           " ('Garden', 'Me', 'personal'), ('Notes', 'Me', 'internal')");
  return instance;
}

// A read operation of the usual size: one query, a small JSON result.
const std::vector<EngineOperation> benchOperations = {
    {"read_projects", "Projects in name order.", Effect::read,
     [](const JSON&, Database& db, const OperationContext&) {
       JSON::Array projects;
       for (const auto& row : db.query("SELECT name, client, kind FROM projects ORDER BY name")) {
         projects.push_back(row.object());
       }
       return JSON(std::move(projects));
     }},
};

// Open, schema, migrations, handler and close: everything one call costs.
void BM_EngineCallRead(benchmark::State& state) {
  static const OperationTable table = Engine::table({&benchOperations});
  const OperationContext context{ledger().path(), OperationContext::Actor::cli, std::nullopt};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::call(table, "read_projects", JSON::object(), context));
  }
}
BENCHMARK(BM_EngineCallRead)->Unit(benchmark::kMillisecond);

// Runs a program to its end, its output read and dropped; returns its status.
int runQuietly(const std::vector<std::string>& argv) {
  test::ProgramOptions options;
  options.keepOutput = false;
  return test::runProgram(argv, options).status;
}

int runPendrelCLI(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runQuietly(argv);
}

// The whole process: start, table, open, schema, migrations, handler, printing, exit.
void BM_ProgramCallRead(benchmark::State& state) {
  const std::string operation = "list_projects";
  if (!Core::operation(operation)) {
    state.SkipWithError("list_projects is not in the operation table yet");
    return;
  }
  for (auto _ : state) {
    if (runPendrelCLI({"--db", ledger().path(), "call", operation}) != 0) state.SkipWithError("the call failed");
  }
}
BENCHMARK(BM_ProgramCallRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// `project list` on a ledger it creates (the schema, its migrations and the
// first settings in one commit) beside the same command on an existing ledger,
// alternated in one run: the medians in milliseconds and their ratio. The new
// ledgers go where temporary files go, which is a disk unless TMPDIR names
// memory: the commit's syncs are what a new ledger waits on.
void BM_ProgramOnNewLedger(benchmark::State& state) {
  const test::TempFolder folder;
  std::vector<double> fresh;
  std::vector<double> existing;
  const auto millis = [&](const std::string& ledgerPath) {
    const auto start = std::chrono::steady_clock::now();
    if (runPendrelCLI({"--db", ledgerPath, "project", "list"}) != 0) state.SkipWithError("project list failed");
    return bench::microsSince(start) / 1000;
  };
  for (auto _ : state) {
    for (int round = 0; round < 9; ++round) {
      fresh.push_back(millis(folder / ("ledger" + std::to_string(round) + ".sqlite3")));
      existing.push_back(millis(ledger().path()));
    }
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["new_ms"] = median(fresh);
  state.counters["existing_ms"] = median(existing);
  state.counters["new_over_existing"] = median(fresh) / median(existing);
}
BENCHMARK(BM_ProgramOnNewLedger)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under every command: the program starts, builds its table, prints and exits.
void BM_ProgramApiSchema(benchmark::State& state) {
  for (auto _ : state) {
    if (runPendrelCLI({"api", "schema"}) != 0) state.SkipWithError("api schema failed");
  }
}
BENCHMARK(BM_ProgramApiSchema)->Unit(benchmark::kMillisecond)->UseRealTime();

// What any program costs to start and end on this machine, for comparison.
void BM_ProcessFloor(benchmark::State& state) {
  for (auto _ : state) {
    if (runQuietly({"/bin/true"}) != 0) state.SkipWithError("/bin/true failed");
  }
}
BENCHMARK(BM_ProcessFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
