// The report built from the busiest client's year of bench/make_year.py --reports at every detail, and both CSV files.
#include <benchmark/benchmark.h>

#include "app/model/core/display_format.h"
#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/report_csv.h"
#include "bench/report_busiest_client.h"

namespace pendrel {
namespace {

const ReportData& data() {
  static const ReportData decoded = ReportData::decode(busiest().bytes);
  return decoded;
}

// Everything shown: both people, all expenses, every column, grouped by project.
ReportOptions everything(ReportDetail detail) {
  ReportOptions options;
  options.detail = detail;
  options.billableOnly = false;
  options.expenses = ReportExpenses::all;
  for (ReportOptionalColumn column : allCases<ReportOptionalColumn>()) options.columns.insert(column);
  return options;
}

ReportDocument built(ReportDetail detail) {
  return ReportBuilder::build(data(), everything(detail), 0, [](std::string_view id) { return providerName(id); });
}

// Argument: the detail, totals (0) through entry (4).
void BM_BuildBusiestClientYear(benchmark::State& state) {
  const ReportDetail detail = static_cast<ReportDetail>(state.range(0));
  data();
  for (auto _ : state) benchmark::DoNotOptimize(built(detail));
  state.SetLabel(std::string(name(detail)));
  state.counters["rows"] = static_cast<double>(data().rows.size());
}
BENCHMARK(BM_BuildBusiestClientYear)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration writes both files: the report lines at entry detail and the raw rows.
void BM_BothCSVFilesOfBusiestClientYear(benchmark::State& state) {
  const ReportDocument document = built(ReportDetail::entry);
  const ReportStrings strings(document);
  std::size_t length = 0;
  for (auto _ : state) {
    length += ReportCSV::report(document, strings, ReportCSVSeparator::comma).size();
    length += ReportCSV::raw(data(), ReportCSVSeparator::comma).size();
  }
  benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_BothCSVFilesOfBusiestClientYear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
