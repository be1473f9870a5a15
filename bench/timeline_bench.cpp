// The Timeline page over the year of bench/make_year.py --reports (150,000 blocks), offscreen in a 1100 × 750
// window: a switch to the busiest week and to the busiest day (command, decoding, layout and the first paint; and the
// same with the command's bytes at hand), the command alone, the week grid's first paint and its repaints, and a
// filter change.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/model/core/decoding.h"
#include "app/ui/timeline/activity_week.h"
#include "bench/percentiles.h"
#include "bench/timeline_window.h"

namespace pendrel {
namespace {

using Clock = std::chrono::steady_clock;
using bench::TimelineWindow;
using bench::TimelineYear;
using bench::timelineYear;
using FocusTimeline::ActivitySpan;

// Argument 0 runs the page's command on the ledger; 1 answers it with the bytes it printed before.
LedgerModel::Runner runner(const benchmark::State& state) {
  return state.range(0) == 0 ? LedgerModel::Runner(Ledger::run) : timelineYear().answering();
}

// From the period before the busiest one, untimed, to the busiest one, timed until its first paint.
void switchTo(benchmark::State& state, ActivitySpan span, const std::string& busiest) {
  TimelineWindow window(runner(state), span, busiest);
  std::vector<double> micros;
  for (auto _ : state) {
    window.page.movePeriod(-1);
    window.settle();
    window.area.repaint();
    const auto start = Clock::now();
    window.page.movePeriod(1);
    window.settle();
    window.area.repaint();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    micros.push_back(elapsed * 1e6);
  }
  bench::reportPercentiles(state, std::move(micros));
  state.counters["bytes"] = double(timelineYear().document(span, busiest).size());
  state.SetLabel(state.range(0) == 0 ? "with the command" : "after the command's bytes");
}

void BM_WeekSwitch(benchmark::State& state) { switchTo(state, ActivitySpan::week, timelineYear().busiestWeek()); }
BENCHMARK(BM_WeekSwitch)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DaySwitch(benchmark::State& state) { switchTo(state, ActivitySpan::day, timelineYear().busiestDay()); }
BENCHMARK(BM_DaySwitch)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page's command alone, as its runner calls it on a pool thread: the busiest day (0) or week (1), its bytes.
void BM_Command(benchmark::State& state) {
  const TimelineYear& year = timelineYear();
  const bool week = state.range(0) == 1;
  const auto arguments =
      FocusTimeline::Period{week ? ActivitySpan::week : ActivitySpan::day,
                            bench::noon(week ? year.busiestWeek() : year.busiestDay()), bench::berlin()}
          .loadArguments();
  std::vector<double> micros;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    bytes = Ledger::runCommand(arguments, std::nullopt, std::nullopt).size();
    micros.push_back(bench::microsSince(start));
  }
  bench::reportPercentiles(state, std::move(micros));
  state.counters["bytes"] = double(bytes);
  state.SetLabel(week ? "week" : "day");
}
BENCHMARK(BM_Command)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The busiest week's grid alone in a window of the page's width; not shown yet.
struct WeekGrid {
  std::vector<DayActivity> days =
      Decoding::decode<WeekTimeline>(timelineYear().document(ActivitySpan::week, timelineYear().busiestWeek()),
                                     Decoding::Keys::verbatim)
          .days;
  ActivityWeekView view{days, DateTexts("en_US", bench::berlin()), bench::noon("2024-12-31"), [](double) {}};

  WeekGrid() { view.resize(1060, 420); }
  std::size_t marks() const {
    std::size_t count = 0;
    for (const WeekColumn* column : view.columns()) count += column->marks().size();
    return count;
  }
};

// Shown, laid out and painted by the platform, its marks worked out for the first time.
void BM_WeekGridFirstPaint(benchmark::State& state) {
  test::application();
  std::vector<double> micros;
  std::size_t marks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto grid = std::make_unique<WeekGrid>();
    state.ResumeTiming();
    const auto start = Clock::now();
    grid->view.show();
    QCoreApplication::processEvents();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.PauseTiming();
    marks = grid->marks();
    grid.reset();
    state.ResumeTiming();
  }
  bench::reportPercentiles(state, std::move(micros));
  state.counters["marks"] = double(marks);
}
BENCHMARK(BM_WeekGridFirstPaint)->Unit(benchmark::kMillisecond);

void BM_WeekGridRepaint(benchmark::State& state) {
  test::application();
  WeekGrid grid;
  grid.view.show();
  QCoreApplication::processEvents();
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    grid.view.repaint();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(BM_WeekGridRepaint)->Unit(benchmark::kMillisecond);

// The busiest day shown, each of the four filters in turn, until the page is painted again.
void BM_FilterChange(benchmark::State& state) {
  TimelineWindow window(timelineYear().answering(), ActivitySpan::day, timelineYear().busiestDay());
  std::vector<double> micros;
  std::size_t next = 1;
  for (auto _ : state) {
    const auto start = Clock::now();
    window.page.setFilter(FocusTimeline::allFilters[next++ % 4]);
    QCoreApplication::processEvents();
    window.area.repaint();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
