// The Reports page's model over the busiest client of bench/make_year.py --reports: a month's preview after an
// option change or a period change that fetches, the longest stall of the GUI thread meanwhile, the GUI thread's own
// parts of a year's arrival (opening its preview, freeing the rows it replaces), and the longest stall of the GUI
// thread during the year's PDF export.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/reports/report_model.h"
#include "app/ui/reports/report_preview.h"
#include "bench/gui_stall.h"
#include "bench/offscreen_app.h"
#include "bench/report_busiest_client.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using bench::waitFor;

QApplication& application() { return bench::application("report-model-bench"); }

// 2025-01-01T00:00:00Z: the end of the generated year.
constexpr std::int64_t now = 1735689600000;

// The model on the busiest client with the period and detail given, its first preview shown. The save dialog
// answers at once, after telling `asked`.
struct Opened {
  Opened(const std::string& start, const std::string& end, ReportDetail detail = ReportDetail::day) {
    application();
    const std::string client = *ReportData::decode(busiest().bytes).client;
    ReportModel::Services services = ReportModel::standardServices();
    services.clock = [] { return now; };
    services.settings = std::make_unique<QSettings>(QString::fromStdString(folder / "settings.conf"), QSettings::IniFormat);
    services.languages = {"en"};
    services.chooseDestination = [this](const ReportModel::SaveRequest&) {
      if (asked) asked();
      return std::optional(QString::fromStdString(folder / "report.pdf"));
    };
    Snapshot snapshot;
    snapshot.timezone = "Europe/Berlin";
    snapshot.clients = {client};
    model = std::make_unique<ReportModel>(std::move(services));
    model->configure(snapshot, 1);
    model->setCustom(start, end);
    ReportOptions options = model->options();
    options.detail = detail;
    model->setOptions(options);
    waitFor([this] { return model->preview() && !model->loading() && !model->updating(); });
  }
  test::TempFolder folder;
  std::unique_ptr<ReportModel> model;
  std::function<void()> asked;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One iteration: a title change until its new preview is shown, the 150 ms pause included. The counter
// "stall_ms" is the longest the GUI thread went without serving its 1 ms timer meanwhile (document load included).
void BM_OptionChangeShowsMonthPreview(benchmark::State& state) {
  Opened opened("2024-03-01", "2024-03-31");
  ReportModel& model = *opened.model;
  double stall = 0;
  int edit = 0;
  for (auto _ : state) {
    ReportOptions options = model.options();
    options.title = "Report " + std::to_string(++edit);
    bench::GuiStall watch;
    model.setOptions(options);
    waitFor([&] { return !model.updating(); });
    stall = std::max(stall, watch.longest());
  }
  state.counters["stall_ms"] = stall;
  state.counters["rows"] = static_cast<double>(model.data()->rows.size());
}
BENCHMARK(BM_OptionChangeShowsMonthPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// One iteration: a period change, which fetches the client's rows through the runner and decodes them, until the
// new preview is shown; the period is the month or the year, its last day moved back and forth so each one fetches.
void BM_PeriodChangeFetchesAndShowsPreview(benchmark::State& state) {
  const bool year = state.range(0) != 0;
  const std::string start = year ? "2024-01-01" : "2024-03-01";
  const std::string ends[] = {year ? "2024-12-31" : "2024-03-31", year ? "2024-12-30" : "2024-03-30"};
  Opened opened(start, ends[0]);
  ReportModel& model = *opened.model;
  double stall = 0;
  int change = 0;
  for (auto _ : state) {
    bench::GuiStall watch;
    model.setCustom(start, ends[++change % 2]);
    waitFor([&] { return !model.loading() && !model.updating(); });
    stall = std::max(stall, watch.longest());
  }
  state.counters["stall_ms"] = stall;
  state.counters["rows"] = static_cast<double>(model.data()->rows.size());
}
BENCHMARK(BM_PeriodChangeFetchesAndShowsPreview)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(6);

// One iteration: the year's preview document opened from its PDF, which the model does on the GUI thread once a
// rendering arrives.
void BM_OpenYearPreview(benchmark::State& state) {
  Opened opened("2024-01-01", "2024-12-31");
  const QByteArray& pdf = opened.model->rendering()->pdf;
  for (auto _ : state) ReportPreview preview(pdf);
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_OpenYearPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// One iteration: a year's decoded rows freed, as the GUI thread does when a new fetch replaces them.
void BM_FreeYearRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<ReportData>(ReportData::decode(busiest().bytes));
    state.ResumeTiming();
    data.reset();
  }
  state.counters["rows"] = static_cast<double>(busiest().rows);
}
BENCHMARK(BM_FreeYearRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// One iteration: Ctrl+E's export of the year's PDF at the detail given (2 day, 4 entry), from the call until the
// file is written. With "pending" a title change has not rendered yet, so the document must be made anew; without
// it the preview's is current. Medians over the iterations of the GUI thread's longest stall (bench/gui_stall.h):
// "to_dialog_ms" from the call until the save dialog is asked for, "stall_ms" until the file is written, and the
// same less the thread's waits for a CPU ("own_ms").
void BM_ExportYearPdf(benchmark::State& state) {
  Opened opened("2024-01-01", "2024-12-31", static_cast<ReportDetail>(state.range(0)));
  const bool pending = state.range(1) != 0;
  ReportModel& model = *opened.model;
  LedgerModel ledger;
  std::vector<double> toDialog, whole, own;
  int edit = 0;
  for (auto _ : state) {
    if (pending) {
      ReportOptions options = model.options();
      options.title = "Year " + std::to_string(++edit);
      model.setOptions(options);
    }
    ledger.setNotice(std::nullopt);
    bench::GuiStall watch;
    opened.asked = [&] { toDialog.push_back(watch.longest()); };
    model.exportPDF(ledger);
    waitFor([&] { return ledger.notice() || ledger.error(); });
    whole.push_back(watch.longest());
    own.push_back(watch.longestOwn());
    state.PauseTiming();
    waitFor([&] { return !model.updating(); });
    state.ResumeTiming();
  }
  state.counters["to_dialog_ms"] = median(toDialog);
  state.counters["stall_ms"] = median(whole);
  state.counters["own_ms"] = median(own);
  state.counters["pages"] = model.pageCount();
}
BENCHMARK(BM_ExportYearPdf)->ArgNames({"detail", "pending"})->Args({2, 1})->Args({4, 0})->Args({4, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace pendrel
