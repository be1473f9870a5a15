// The runner's own cost on project list: a direct engine call, the in-process grammar, and Ledger::run's thread hops.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdlib>
#include <string>

#include "app/runner/ledger_runner.h"
#include "core/all/core.h"
#include "bench/bench_ledger.h"

namespace pendrel {
namespace {

// A ledger of 20 projects, named by PENDREL_DB for the commands; made once.
const bench::BenchLedger& ledger() {
  static const bench::BenchLedger instance = [] {
    std::string seed = "INSERT INTO clients VALUES ('Acme');";
    for (int i = 0; i < 20; ++i) {
      seed += "INSERT INTO projects VALUES ('Project " + std::to_string(i) + "', 'Acme', 'billable');";
    }
    return bench::BenchLedger(seed);
  }();
  ::setenv("PENDREL_DB", instance.path().c_str(), 1);
  return instance;
}

void BM_DirectEngineCall(benchmark::State& state) {
  const OperationContext context{ledger().path(), OperationContext::Actor::cli, std::nullopt};
  for (auto _ : state) benchmark::DoNotOptimize(Core::call("list_projects", context));
}
BENCHMARK(BM_DirectEngineCall)->Unit(benchmark::kMillisecond);

// Parse, engine call and output bytes on the calling thread.
void BM_RunCommand(benchmark::State& state) {
  ledger();
  for (auto _ : state) benchmark::DoNotOptimize(Ledger::runCommand({"project", "list"}, std::nullopt, std::nullopt));
}
BENCHMARK(BM_RunCommand)->Unit(benchmark::kMillisecond);

// The same through the interactive pool, delivered back on the application's thread.
void BM_LedgerRun(benchmark::State& state) {
  ledger();
  static int argc = 1;
  static char name[] = "runner_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  QObject receiver;
  for (auto _ : state) {
    QEventLoop loop;
    std::string bytes;
    Ledger::run({"project", "list"}, std::nullopt, std::nullopt, &receiver, [&](const Ledger::Outcome& outcome) {
      bytes = outcome.bytes();
      loop.quit();
    });
    loop.exec();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_LedgerRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
