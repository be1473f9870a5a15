// Report reads over the billing year of bench/make_year.py --reports: one day, and usage windows over a year.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/all/core.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2025-01-01T00:00:00Z, the end of the generated year.
constexpr const char* yearEnd = "1735689600000";

class ReportYear {
 public:
  ReportYear() {
    Schema::open(path_);
    const auto made =
        test::runProgram({"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/make_year.py", path_, "--reports"});
    if (made.status != 0) {
      std::fprintf(stderr, "make_year.py --reports failed: %s\n", made.err.c_str());
      std::abort();
    }
  }
  OperationContext context() const { return {path_, OperationContext::Actor::cli, std::nullopt}; }

 private:
  test::TempFolder folder_;
  std::string path_ = folder_ / "year.sqlite3";
};

const ReportYear& year() {
  static const ReportYear instance;
  return instance;
}

// Each call opens its ledger connection, as every caller's does.
void BM_Report(benchmark::State& state, const char* operation, const char* params) {
  const OperationContext context = year().context();
  ::setenv("PENDREL_NOW", yearEnd, 1);
  const JSON request = JSON::parse(params);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = Core::call(operation, request, context).compactText().size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_Report, get_day, "get_day", R"({"day": "2024-06-12", "with_human_time": true})")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Report, usage_blocks_8784h, "usage_blocks", R"({"hours": 8784})")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace pendrel
