// The cost of one engine call on an existing ledger, in process and as a whole PendrelCLI run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/all/core.h"
#include "core/engine/engine.h"
#include "bench/bench_ledger.h"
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
