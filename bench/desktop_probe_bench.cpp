// One desktop read of a recorder tick (the application in front, its window title, idle time) on a virtual X display.
// The tick has 5 ms at the 99th percentile; the counters show this read's share.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "app/platform/x11_desktop_probe.h"
#include "bench/front_window.h"
#include "bench/percentiles.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

using namespace pendrel;

// A few hundred installed applications, as on a desktop, in place of this machine's.
class Applications {
 public:
  Applications() {
    for (int i = 0; i < 300; ++i) {
      data_.write("applications/org.example.App" + std::to_string(i) + ".desktop",
                  "[Desktop Entry]\nType=Application\nName=App " + std::to_string(i) + "\nExec=app" +
                      std::to_string(i) + " %U\nStartupWMClass=App" + std::to_string(i) + "\n");
    }
  }

 private:
  test::TempFolder data_;
  test::ScopedVariable dataHome_{"XDG_DATA_HOME", data_.path()};
  test::ScopedVariable dataDirs_{"XDG_DATA_DIRS", data_ / "none"};
};

void DesktopProbeRead(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "desktop-probe-bench";
  static char* argv[] = {name, nullptr};
  const QCoreApplication application(argc, argv);
  // The window manager finds its theme through the real data folders.
  const test::VirtualDisplay display("1280x800x24", true);
  const Applications applications;
  const bench::FrontWindow window("app150", "App150", "Quarterly report \u2014 Editor");
  X11DesktopProbe probe;
  const auto front = window.inFront(probe);
  if (!front || front->id != "org.example.App150") {
    state.SkipWithError("the window never came to the front");
    return;
  }

  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto app = probe.frontmost();
    const auto title = app ? probe.focusedTitle(*app) : std::nullopt;
    const auto idle = probe.idleMilliseconds();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(title);
    benchmark::DoNotOptimize(idle);
    QCoreApplication::processEvents();
  }
  bench::reportPercentiles(state, std::move(micros));
}
BENCHMARK(DesktopProbeRead)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The look-up the probe builds on the GUI thread when it first meets a
// window, and again every few minutes.
void DesktopIdentitiesBuild(benchmark::State& state) {
  const Applications applications;
  for (auto _ : state) {
    const DesktopIdentities identities(InstalledMacApp::catalog());
    benchmark::DoNotOptimize(identities.identify({}));
  }
}
BENCHMARK(DesktopIdentitiesBuild)->Unit(benchmark::kMillisecond);

}  // namespace
