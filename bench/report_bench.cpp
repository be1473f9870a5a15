// Report reads over the billing year of bench/make_year.py --reports (a day, usage windows, a month's snapshot), and a snapshot's git cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/report_year.h"
#include "core/all/core.h"
#include "core/billing/report_rows.h"
#include "core/billing/summary.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/process.h"

namespace pendrel {
namespace {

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
BENCHMARK_CAPTURE(BM_Report, get_snapshot_month,
                  "get_snapshot", R"({"start": "2024-06-01", "end": "2024-07-01", "with_human_time": true})")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Report, usage_blocks_8784h, "usage_blocks", R"({"hours": 8784})")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Twenty real repositories with one agent group each: what a snapshot pays
// for git (two runs per folder) over an otherwise tiny ledger.
class RepoLedger {
 public:
  RepoLedger() {
    Database db = Schema::open(path_);
    for (int n = 0; n < 20; ++n) {
      const std::string name = std::string("repo").append(std::to_string(n));
      const std::string repo = folder_ / name;
      git({"init", "-q", repo});
      git({"-C", repo, "remote", "add", "origin", std::string("git@github.com:acme/").append(name).append(".git")});
      git({"-C", repo, "-c", "user.name=Bench", "-c", "user.email=bench@example.invalid", "commit", "-q",
           "--allow-empty", "-m", "first"});
      db.execute("INSERT INTO entries (id, kind, at, provider, folder, input) VALUES (?, 'usage', ?, 'codex', ?, 10)",
                 {std::string("u").append(std::to_string(n)), std::int64_t{1717200000000} + n * 60000, repo});
    }
  }
  OperationContext context() const { return {path_, OperationContext::Actor::cli, std::nullopt}; }

 private:
  static void git(const std::vector<std::string>& arguments) {
    Process::Request request;
    request.program = "/usr/bin/git";
    request.arguments = arguments;
    request.environment.removePrefix("GIT_");
    if (Process::run(request).status != 0) {
      std::fprintf(stderr, "git %s failed\n", arguments.front().c_str());
      std::abort();
    }
  }
  test::TempFolder folder_;
  std::string path_ = folder_ / "repos.sqlite3";
};

void BM_SnapshotGit20Repos(benchmark::State& state) {
  static const RepoLedger ledger;
  const OperationContext context = ledger.context();
  const JSON request = JSON::parse(R"({"start": "2024-06-01", "end": "2024-06-02"})");
  for (auto _ : state) benchmark::DoNotOptimize(Core::call("get_snapshot", request, context));
}
BENCHMARK(BM_SnapshotGit20Repos)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole billing year through the engine: the report rows, the CSV export
// and the first report page, each built over every entry of 2024.
constexpr const char* wholeYear = R"({"start": "2024-01-01", "end": "2025-01-01"})";
BENCHMARK_CAPTURE(BM_Report, report_rows_year, "report_rows", wholeYear)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same rows handed over as they are written, as PendrelCLI prints them:
// beside BM_YearEntries, what the rows cost over the entries they stand on.
void BM_ReportRowsWritten(benchmark::State& state) {
  const OperationContext context = year().context();
  ::setenv("PENDREL_NOW", yearEnd, 1);
  const JSON request = JSON::parse(wholeYear);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    Engine::write(Core::operations(), "report_rows", request, context,
                  [&](std::string_view piece) { bytes += piece.size(); });
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportRowsWritten)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Report, export_entries_year, "export_entries", wholeYear)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Report, report_page_year, "report_page",
                  R"({"start": "2024-01-01", "end": "2025-01-01", "limit": 25})")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Where the report rows' time goes, part by part over the same year: the
// entry read they stand on (their yardstick), the bill with its cap months
// summed from the year's entries as the report sums them, pricing every
// entry, building the lines, the report with its sharing, and writing.
class YearParts {
 public:
  YearParts() : db_(Schema::open(year().context().databasePath)) {
    const EntryStore::DayRange range = EntryStore::dayRange(db_, "2024-01-01", "2025-01-01", "month");
    since = range.since;
    until = range.until;
    entries = EntryStore::entries(db_, since, until, EntryStore::cachedRepos());
  }
  Database& db() { return db_; }

  std::int64_t since = 0;
  std::int64_t until = 0;
  std::vector<Entry> entries;

 private:
  Database db_;
};

YearParts& parts() {
  static YearParts instance;
  return instance;
}

void BM_YearEntries(benchmark::State& state) {
  YearParts& year = parts();
  for (auto _ : state) {
    benchmark::DoNotOptimize(EntryStore::entries(year.db(), year.since, year.until, EntryStore::cachedRepos()));
  }
  state.counters["entries"] = static_cast<double>(year.entries.size());
}
BENCHMARK(BM_YearEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearBill(benchmark::State& state) {
  YearParts& year = parts();
  const Catalog catalog(year.db());
  for (auto _ : state) {
    benchmark::DoNotOptimize(Billing::summary(year.db(), year.entries, catalog, EntryStore::cachedRepos(),
                                              Billing::Span{year.since, year.until}));
  }
}
BENCHMARK(BM_YearBill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearPricing(benchmark::State& state) {
  YearParts& year = parts();
  const Catalog catalog(year.db());
  for (auto _ : state) {
    for (const Entry& entry : year.entries) benchmark::DoNotOptimize(catalog.quote(entry));
  }
}
BENCHMARK(BM_YearPricing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearLines(benchmark::State& state) {
  YearParts& year = parts();
  const Catalog catalog(year.db());
  const Billing::StoredTerms stored = Billing::storedTerms(year.db());
  const TimeZone zone = Store::timezone(year.db());
  std::vector<const Entry*> human;
  std::vector<const Entry*> agent;
  for (const Entry& entry : year.entries) {
    if (entry.kind == "human") {
      human.push_back(&entry);
    } else if (entry.kind != "expense" && entry.provider && !entry.provider->empty()) {
      agent.push_back(&entry);
    }
  }
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = ReportRows::lineCount(ReportRows::humanRows(human, zone, stored)) +
            ReportRows::lineCount(ReportRows::agentRows(agent, zone, stored, catalog));
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_YearLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The report before its lines are written: the read, the bill, the lines,
// sharing the invoice amounts out over them and their order. What it takes
// beyond the parts above is the sharing and the sort.
void BM_YearReport(benchmark::State& state) {
  YearParts& year = parts();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ReportRows::report(year.db(), "2024-01-01", "2025-01-01", "month", std::nullopt, std::nullopt));
  }
}
BENCHMARK(BM_YearReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing the year's lines as the document's text, and that text's copy into
// the engine's compact output.
void BM_YearWriting(benchmark::State& state) {
  YearParts& year = parts();
  const ReportRows::Report report =
      ReportRows::report(year.db(), "2024-01-01", "2025-01-01", "month", std::nullopt, std::nullopt);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = report.rows(0, report.order.size()).compactText().size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_YearWriting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
