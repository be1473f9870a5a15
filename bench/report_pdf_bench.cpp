// The report PDF of the busiest client's year of bench/make_year.py --reports, at the day and the entry detail.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "app/ui/reports/core/report_strings.h"
#include "app/ui/reports/pdf/report_fonts.h"
#include "app/ui/reports/pdf/report_pdf.h"
#include "app/ui/reports/pdf/report_rendering.h"
#include "app/ui/reports/pdf/report_text_measurer.h"
#include "bench/report_busiest_client.h"

namespace pendrel {
namespace {

// 2025-01-01T00:00:00Z, as the window passes the time of the render.
constexpr std::int64_t generatedAt = 1735689600000;

QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "report-pdf-bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* made = new QGuiApplication(argc, argv);
  return *made;
}

// One iteration is the whole of ReportRendering::make: build, texts, layout and drawing.
void BM_MakeBusiestClientYear(benchmark::State& state) {
  application();
  const ReportData data = ReportData::decode(busiest().bytes);
  ReportOptions options;
  options.detail = static_cast<ReportDetail>(state.range(0));
  options.columns = {ReportOptionalColumn::hours, ReportOptionalColumn::rate, ReportOptionalColumn::amount,
                     ReportOptionalColumn::timeRange};
  qsizetype bytes = 0;
  for (auto _ : state) bytes = ReportRendering::make(data, options, generatedAt).pdf.size();
  const ReportRendering made = ReportRendering::make(data, options, generatedAt);
  const ReportStrings strings(made.document);
  const ReportPdf::ReportTextMeasurer measurer;
  state.counters["rows"] = static_cast<double>(data.rows.size());
  state.counters["pages"] = static_cast<double>(
      ReportPdf::layOut(made.document, strings, ReportPdf::writerPageSize(options.paper, options.orientation), measurer)
          .size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MakeBusiestClientYear)
    ->Arg(static_cast<int>(ReportDetail::day))
    ->Arg(static_cast<int>(ReportDetail::entry))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace pendrel
