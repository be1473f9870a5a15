// Quillfen's start on the year of bench/make_year.py: a cold start to a mapped main window, and how late the GUI
// thread's timer runs during the first ten seconds.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program/pendrel_app.h"
#include "app/program/pendrel_lifecycle.h"
#include "app/ui/main/main_window.h"
#include "bench/gui_stall.h"
#include "bench/percentiles.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros (Bool, Status, None) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pendrel {
namespace {

using Clock = std::chrono::steady_clock;

// The display, the home folder and the generated year, made once for both benchmarks. A ledger the script
// filled before may be named in PENDREL_YEAR_LEDGER instead.
struct Setting {
  test::VirtualDisplay display{"1600x1000x24"};
  test::TempFolder home;
  std::string ledger = home / "year.sqlite3";
  std::vector<std::unique_ptr<test::ScopedVariable>> variables;

  Setting() {
    if (const char* given = std::getenv("PENDREL_YEAR_LEDGER"); given && *given) ledger = given;
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"HOME", home.path()},
                                      {"XDG_CONFIG_HOME", home / "config"},
                                      {"XDG_DATA_HOME", home / "data"},
                                      {"XDG_CACHE_HOME", home / "cache"},
                                      {"PENDREL_DB", ledger}}) {
      variables.push_back(std::make_unique<test::ScopedVariable>(name, value));
    }
    if (std::getenv("PENDREL_YEAR_LEDGER")) return;
    const std::string cli = std::string(PENDREL_BIN_DIR) + "/PendrelCLI";
    if (test::runProgram({cli, "client", "list"}).status != 0 ||
        test::runProgram({"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/make_year.py", ledger}).status != 0) {
      std::fprintf(stderr, "the year ledger could not be made\n");
      std::abort();
    }
  }
};

Setting& setting() {
  static Setting made;
  return made;
}

// Waits for a top-level window titled "Quillfen" to be mapped; false when none is within the patience.
bool awaitQuillfenMapped(Display* display, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (Clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify) continue;
      char* name = nullptr;
      const bool ours = XFetchName(display, event.xmap.window, &name) && name && std::string(name) == "Quillfen";
      if (name) XFree(name);
      if (ours) return true;
    }
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    ::poll(&socket, 1, 5);
  }
  return false;
}

// From the program's start to its main window mapped on the display, a new process each time; the snapshot
// cache is warm after the first round, as it is for every start but a user's first.
void ColdStartToMappedWindow(benchmark::State& state) {
  setting();
  Display* display = XOpenDisplay(nullptr);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::optional<test::BackgroundProgram> quillfen(std::in_place,
                                                    std::vector<std::string>{std::string(PENDREL_BIN_DIR) + "/Quillfen"});
    if (!awaitQuillfenMapped(display, std::chrono::seconds(30))) {
      state.SkipWithError("no main window within 30 s");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.SetIterationTime(micros.back() / 1e6);
    quillfen.reset();
    XSync(display, True);
  }
  XCloseDisplay(display);
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(ColdStartToMappedWindow)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

double threadCpuMillis() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The application built in this process as the program builds it, its window shown, and a 10-ms timer on the
// GUI thread for ten seconds: how much later than due each tick came is how long the thread was held up.
void GuiThreadLatenessFirstTenSeconds(benchmark::State& state) {
  setting();
  static int argc = 1;
  static char name[] = "app-start-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    auto* made = new QApplication(argc, argv);
    QApplication::setOrganizationName("velmorrow");
    QApplication::setApplicationName("Quillfen");
    return made;
  }();
  constexpr auto period = std::chrono::milliseconds(10);
  std::vector<double> lateness;
  // Ticks held up for more than 50 ms, and when (ms after the window was asked for) the longest ended.
  int heldUp = 0;
  double longest = 0;
  double longestAt = 0;
  // The most CPU the GUI thread itself used between two ticks: what the application computed, apart from waits
  // for a CPU or for the display server.
  double longestCpu = 0;
  // The longest lateness less the time the GUI thread waited for a CPU meanwhile: the hold the application
  // decides, on a machine that other processes load.
  double longestOwn = 0;
  const bench::RunQueueWait runQueue;
  for (auto _ : state) {
    PendrelLifecycle lifecycle;
    PendrelApp app(lifecycle);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(period);
    auto last = Clock::now();
    const auto shown = last;
    double lastCpu = threadCpuMillis();
    long long lastWait = runQueue.nanoseconds();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const auto now = Clock::now();
      const double cpu = threadCpuMillis();
      longestCpu = std::max(longestCpu, cpu - lastCpu);
      lastCpu = cpu;
      const long long waited = runQueue.nanoseconds();
      const double late = std::max(0.0, std::chrono::duration<double, std::micro>(now - last - period).count());
      longestOwn = std::max(longestOwn, late / 1e3 - double(waited - lastWait) / 1e6);
      lastWait = waited;
      lateness.push_back(late);
      if (late > 50'000) ++heldUp;
      if (late > longest) {
        longest = late;
        longestAt = std::chrono::duration<double, std::milli>(now - shown).count();
      }
      last = now;
    });
    tick.start();
    app.openWindow("main");
    QTimer::singleShot(std::chrono::seconds(10), application, &QCoreApplication::quit);
    QApplication::exec();
    tick.stop();
    app.mainWindow().hide();
    // The model's and recorder's work ends before the next round starts.
    QFuture<void> finished = lifecycle.recorder().finish();
    while (!finished.isFinished()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  bench::reportPercentiles(state, std::move(lateness));
  state.counters["over_50ms"] = heldUp;
  state.counters["longest_at_ms"] = longestAt;
  state.counters["longest_cpu_ms"] = longestCpu;
  state.counters["longest_own_ms"] = longestOwn;
}
BENCHMARK(GuiThreadLatenessFirstTenSeconds)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace pendrel
