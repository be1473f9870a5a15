// FrontWindow: the X11 tests' window, opened on the virtual display for a benchmark to read.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/desktop_probe.h"
#include "tests/support/run_program.h"
#include "tests/support/virtual_display.h"

namespace pendrel::bench {

class FrontWindow {
 public:
  // A window with the WM_CLASS instance and class and the title. A window
  // manager that is still starting can drop the window's request to be
  // shown: a window not shown after a while is opened again.
  FrontWindow(const std::string& instance, const std::string& windowClass, const std::string& title) {
    const std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/x11_test_window", "--class", instance,
                                        windowClass, "--name", title};
    for (int attempt = 0; attempt < 4 && !pid_; ++attempt) {
      program_.emplace(argv);
      if (const auto line = program_->readLine(std::chrono::seconds(5))) {
        unsigned long id = 0;
        pid_t pid = 0;
        std::istringstream(*line) >> id >> pid;
        pid_ = pid;
      }
    }
  }

  // The application the probe sees once the window is in front; nothing
  // when the window did not open or never came to the front.
  std::optional<FrontmostApplication> inFront(DesktopProbe& probe) const {
    if (!pid_) return std::nullopt;
    return test::waitFor<FrontmostApplication>(
        [&]() -> std::optional<FrontmostApplication> {
          // The probe's reading of the installed applications comes back through the event loop.
          QCoreApplication::processEvents();
          auto app = probe.frontmost();
          return app && app->pid == pid_ ? app : std::nullopt;
        },
        std::chrono::seconds(20));
  }

 private:
  std::optional<test::BackgroundProgram> program_;
  std::optional<pid_t> pid_;
};

}  // namespace pendrel::bench
