// The day calendar on the busiest day of bench/make_year.py --reports: decoding the day, building its columns,
// placements and looks, and offscreen at 1100 × 750 a full repaint, a 40-point scroll step and a preview keystroke;
// and opening a recorded block's or a session's detail in the inspector; and the GUI thread while a saved
// always-send rule assigns the past eight weeks' blocks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/timeline/calendar_detail_view.h"
#include "app/ui/timeline/day_calendar_view.h"
#include "bench/gui_stall.h"
#include "bench/percentiles.h"
#include "core/all/core.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/qt_application.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Clock = std::chrono::steady_clock;

// The busiest day of the generated year (most blocks in Europe/Berlin), as the day document the app loads.
class BusiestDay {
 public:
  BusiestDay() {
    Schema::open(path_);
    const auto made =
        test::runProgram({"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/make_year.py", path_, "--reports"});
    if (made.status != 0) {
      std::fprintf(stderr, "make_year.py --reports failed: %s\n", made.err.c_str());
      std::abort();
    }
    const auto busiest = Database(path_).query(
        "SELECT date(started_at / 1000, 'unixepoch', '+1 hour') AS day FROM focus_blocks "
        "GROUP BY day ORDER BY count(*) DESC, day LIMIT 1");
    day_ = *busiest.front()["day"].stringValue();
    const OperationContext context{path_, OperationContext::Actor::cli, std::nullopt};
    document_ = Core::call("get_day", JSON::parse(R"({"day": ")" + day_ + R"(", "with_human_time": true})"), context)
                    .compactText();
  }
  const std::string& path() const { return path_; }
  const std::string& document() const { return document_; }
  std::shared_ptr<const DayActivity> decoded() const {
    return std::make_shared<const DayActivity>(Decoding::decode<DayActivity>(document_, Decoding::Keys::verbatim));
  }

 private:
  test::TempFolder folder_;
  std::string path_ = folder_ / "year.sqlite3";
  std::string day_;
  std::string document_;
};

const BusiestDay& busiest() {
  static const BusiestDay instance;
  return instance;
}

DayCalendar::Model timeline(std::shared_ptr<const DayActivity> day) {
  return DayCalendar::Model(std::move(day), DayCalendar::Editing{}, false, "en_US");
}

void BM_DecodeTheDay(benchmark::State& state) {
  const std::string& document = busiest().document();
  std::size_t rows = 0;
  for (auto _ : state) rows = Decoding::decode<DayActivity>(document, Decoding::Keys::verbatim).blocks.size();
  state.counters["rows"] = double(rows);
  state.counters["bytes"] = double(document.size());
}
BENCHMARK(BM_DecodeTheDay)->Unit(benchmark::kMillisecond);

void BM_ColumnsPlacementsAndLooks(benchmark::State& state) {
  const DayCalendar::Model calendar = timeline(busiest().decoded());
  std::size_t items = 0;
  for (auto _ : state) {
    items = 0;
    for (const DayCalendar::Column& column : calendar.columns()) {
      benchmark::DoNotOptimize(calendar.placements(column));
      for (const DayCalendar::Item& item : column.items) benchmark::DoNotOptimize(calendar.appearance(item));
      items += column.items.size();
    }
  }
  state.counters["items"] = double(items);
}
BENCHMARK(BM_ColumnsPlacementsAndLooks)->Unit(benchmark::kMillisecond);

// The editable calendar of the day in a 1100 × 750 window.
struct Shown {
  Inspector inspector;
  DayCalendarView view{&inspector, DateTexts("en_US", *TimeZone::named("Europe/Berlin"))};

  explicit Shown(DayCalendar::Model calendar) {
    view.resize(1100, 750);
    view.setCalendar(std::move(calendar));
    view.show();
    QCoreApplication::processEvents();
  }
};

void BM_FullRepaint(benchmark::State& state) {
  test::application();
  Shown shown(timeline(busiest().decoded()));
  // Drawn into an image, so that every layer is painted whatever the platform keeps.
  QImage image(shown.view.size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    shown.view.render(&image);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
  test::application();
  Shown shown(timeline(busiest().decoded()));
  QScrollBar& bar = *shown.view.scrollArea()->verticalScrollBar();
  std::vector<double> micros;
  int step = 40;
  for (auto _ : state) {
    if (bar.value() + step > bar.maximum() || bar.value() + step < 0) step = -step;
    const auto start = Clock::now();
    bar.setValue(bar.value() + step);
    shown.view.scrollArea()->viewport()->repaint();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

// A letter more or fewer in the Today panel's search: the preview is filtered again and painted.
void BM_PreviewKeystroke(benchmark::State& state) {
  test::application();
  const auto day = busiest().decoded();
  Shown shown(DayCalendar::Model(day, DayCalendar::Source::you, "", "en_US"));
  const char* queries[] = {"c", "cl", "cli", "cl"};
  std::size_t next = 0;
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    shown.view.setCalendar(DayCalendar::Model(day, DayCalendar::Source::you, queries[next++ % 4], "en_US"));
    shown.view.repaint();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(BM_PreviewKeystroke)->Unit(benchmark::kMillisecond);

// A click on the first item of the kind in your column: the detail built, handed to the shown
// inspector panel at 300 × 750, laid out and painted.
template <typename Kind>
void openDetail(benchmark::State& state) {
  test::application();
  Shown shown(DayCalendar::Model(busiest().decoded(), DayCalendar::Editing{{"Site", "Docs", "Garden"}}, false, "en_US"));
  FocusRecorder recorder;
  InspectorPanel panel(shown.inspector);
  panel.resize(300, 750);
  panel.show();
  const DayCalendar::Column you = shown.view.calendar()->humanColumn(true);
  const auto item = std::find_if(you.items.begin(), you.items.end(),
                                 [](const DayCalendar::Item& one) { return std::holds_alternative<Kind>(one.kind); });
  if (item == you.items.end()) {
    state.SkipWithError("no such item on the busiest day");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    QWidget* detail = calendarDetail(*item, *shown.view.calendar(), shown.view.dateTexts(), recorder, shown.inspector,
                                     &shown.view);
    shown.inspector.show(QString::fromStdString(item->id), "detail", detail);
    panel.repaint();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    shown.inspector.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bench::reportPercentiles(state, std::move(micros));
}

void BM_OpenBlockDetail(benchmark::State& state) { openDetail<DayCalendar::BlockKind>(state); }
BENCHMARK(BM_OpenBlockDetail)->Unit(benchmark::kMillisecond);

void BM_OpenSessionDetail(benchmark::State& state) { openDetail<DayCalendar::SessionKind>(state); }
BENCHMARK(BM_OpenSessionDetail)->Unit(benchmark::kMillisecond);

// The recorder with its saved rules set directly, as if loaded from the ledger.
class RuledRecorder : public FocusRecorder {
 public:
  using FocusRecorder::setRules;
};

constexpr std::int64_t dayMillis = 86'400'000;
constexpr std::int64_t yearEnd = 1'735'689'600'000;  // 2025-01-01T00:00:00Z, where make_year.py's year ends

// The year's last eight weeks of blocks copied, unassigned, to the eight weeks before today, once;
// gives the project the saved rule sends them to.
std::string recentUnassignedBlocks() {
  static const std::string project = [] {
    Database db(busiest().path());
    const std::int64_t shift = Values::nowMillis() / dayMillis * dayMillis - yearEnd;
    db.execute(
        "INSERT INTO focus_blocks SELECT id || '-recent', app_id, app_name, started_at + ?1, ended_at + ?1, 1, NULL, 0 "
        "FROM focus_blocks WHERE started_at >= ?2 AND ended_at < ?3",
        {shift, yearEnd - 56 * dayMillis, yearEnd});
    return *db.query("SELECT name FROM projects ORDER BY name LIMIT 1").front()["name"].stringValue();
  }();
  return project;
}

// A Save with "Always send … here" ticked for the Terminal: the calendar of the busiest day is shown while
// FocusRecorder::assignPastBlocks reads eight week timelines and classifies the Terminal's blocks. A 1-ms
// timer's lateness is the longest step the GUI thread took; every 16 ms a wheel event scrolls the calendar,
// timed as its timer's lateness plus handling the event and the repaint it caused.
void BM_AssignPastBlocksGuiThread(benchmark::State& state) {
  test::application();
  const std::string project = recentUnassignedBlocks();
  const test::ScopedVariable database("PENDREL_DB", busiest().path());
  Shown shown(timeline(busiest().decoded()));
  QWidget& viewport = *shown.view.scrollArea()->viewport();
  QScrollBar& bar = *shown.view.scrollArea()->verticalScrollBar();
  const AlwaysSendTarget terminal =
      AlwaysSendTarget::make("Terminal", "com.apple.Terminal", std::nullopt, std::nullopt, std::nullopt);
  RuledRecorder recorder;
  recorder.setRules({{.id = "rule-1",
                      .field = terminal.field,
                      .keyword = terminal.keyword,
                      .appScope = terminal.appScope,
                      .project = project,
                      .appID = terminal.appID}});
  constexpr auto period = std::chrono::milliseconds(1);
  std::vector<double> steps;
  // Each lateness less the time the GUI thread waited for a CPU meanwhile (bench/gui_stall.h).
  std::vector<double> ownSteps;
  const bench::RunQueueWait runQueue;
  std::vector<double> scrolls;
  std::vector<double> ownScrolls;
  int assigned = 0;
  int delta = -120;
  for (auto _ : state) {
    state.PauseTiming();
    Database(busiest().path()).execute("UPDATE focus_blocks SET project = NULL WHERE id LIKE '%-recent'");
    state.ResumeTiming();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(period);
    auto lastTick = Clock::now();
    long long lastWait = runQueue.nanoseconds();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const auto now = Clock::now();
      const long long waited = runQueue.nanoseconds();
      const double late = std::chrono::duration<double, std::micro>(now - lastTick - period).count();
      steps.push_back(std::max(0.0, late));
      ownSteps.push_back(std::max(0.0, late - double(waited - lastWait) / 1e3));
      lastTick = now;
      lastWait = waited;
    });
    QTimer scroll;
    scroll.setTimerType(Qt::PreciseTimer);
    scroll.setInterval(std::chrono::milliseconds(16));
    auto lastScroll = Clock::now();
    long long lastScrollWait = runQueue.nanoseconds();
    QObject::connect(&scroll, &QTimer::timeout, [&] {
      const auto fired = Clock::now();
      if ((delta < 0 && bar.value() == bar.maximum()) || (delta > 0 && bar.value() == bar.minimum())) delta = -delta;
      const QPointF at(viewport.width() / 2.0, viewport.height() / 2.0);
      QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(&viewport, &wheel);
      viewport.repaint();
      const auto now = Clock::now();
      const long long waited = runQueue.nanoseconds();
      const auto late = fired - lastScroll - scroll.intervalAsDuration();
      scrolls.push_back(std::max(0.0, std::chrono::duration<double, std::micro>(late).count()) +
                        std::chrono::duration<double, std::micro>(now - fired).count());
      ownScrolls.push_back(std::max(0.0, scrolls.back() - double(waited - lastScrollWait) / 1e3));
      lastScroll = fired;
      lastScrollWait = waited;
    });
    tick.start();
    scroll.start();
    QFuture<int> future = recorder.assignPastBlocks(terminal, project, std::nullopt);
    while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    scroll.stop();
    assigned = future.result();
  }
  const auto over16ms = [](const std::vector<double>& micros) {
    return double(std::count_if(micros.begin(), micros.end(), [](double one) { return one > 16'000; }));
  };
  state.counters["assigned"] = assigned;
  state.counters["late_over_16ms"] = over16ms(steps);
  state.counters["own_late_over_16ms"] = over16ms(ownSteps);
  state.counters["own_late_max_us"] = ownSteps.empty() ? 0 : *std::max_element(ownSteps.begin(), ownSteps.end());
  state.counters["scroll_over_16ms"] = over16ms(scrolls);
  state.counters["own_scroll_over_16ms"] = over16ms(ownScrolls);
  state.counters["own_scroll_max_us"] = ownScrolls.empty() ? 0 : *std::max_element(ownScrolls.begin(), ownScrolls.end());
  std::sort(scrolls.begin(), scrolls.end());
  if (!scrolls.empty()) {
    state.counters["scroll_p50_us"] = scrolls[scrolls.size() / 2];
    state.counters["scroll_max_us"] = scrolls.back();
  }
  // The tick's lateness as p50_us, p99_us and max_us.
  bench::reportPercentiles(state, std::move(steps));
}
BENCHMARK(BM_AssignPastBlocksGuiThread)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
