// The report reader over the busiest client's year of bench/make_year.py --reports, and money written 10,000 times.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/model/core/decoding.h"
#include "app/ui/reports/core/report_strings.h"
#include "bench/report_busiest_client.h"

namespace pendrel {
namespace {

void BM_DecodeBusiestClientYear(benchmark::State& state) {
  const BusiestClient& client = busiest();
  for (auto _ : state) benchmark::DoNotOptimize(ReportData::decode(client.bytes));
  state.counters["rows"] = static_cast<double>(client.rows);
  state.counters["bytes"] = static_cast<double>(client.bytes.size());
}
BENCHMARK(BM_DecodeBusiestClientYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes read whole as a tree first, as a faulty document is read for its message.
void BM_DecodeBusiestClientYearTree(benchmark::State& state) {
  const BusiestClient& client = busiest();
  for (auto _ : state) benchmark::DoNotOptimize(Decoding::decode<ReportData>(client.bytes, Decoding::Keys::snakeCase));
}
BENCHMARK(BM_DecodeBusiestClientYearTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes through the JSON parser alone: the share of the decode that reads no member.
void BM_ParseBusiestClientYear(benchmark::State& state) {
  const BusiestClient& client = busiest();
  for (auto _ : state) benchmark::DoNotOptimize(Decoding::parse(client.bytes));
}
BENCHMARK(BM_ParseBusiestClientYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration is 10,000 amounts of one report's strings, each of another size and sign.
void BM_FormatMoney10000(benchmark::State& state) {
  const ReportStrings strings(static_cast<ReportLanguage>(state.range(0)), "EUR");
  std::vector<PyDecimal> amounts;
  for (int i = 0; i < 10000; ++i) {
    amounts.push_back(*PyDecimal::fromText((i % 3 == 0 ? "-" : "") + std::to_string(i * 37 % 100000) + "." +
                                           std::to_string(10 + i % 90)));
  }
  std::size_t length = 0;
  for (auto _ : state) {
    for (const PyDecimal& amount : amounts) length += strings.formatMoney(amount).size();
  }
  benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_FormatMoney10000)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
