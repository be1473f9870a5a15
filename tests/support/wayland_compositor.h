// WaylandCompositor: a headless Weston of a test's own, the only display its programs can reach, and its screenshots.
#pragma once

#include <QImage>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"

namespace pendrel::test {

// Starts Weston with its headless back end in a private runtime folder and, for
// the object's lifetime, points WAYLAND_DISPLAY at it while DISPLAY and Qt's
// platform choice are unset, so a program started meanwhile sees a Wayland
// session without X11. Pixman drawing and the debug protocols make screenshots
// possible without a GPU. Throws when the compositor does not start.
class WaylandCompositor {
 public:
  explicit WaylandCompositor(int width = 1400, int height = 900) {
    variables_.push_back(std::make_unique<ScopedVariable>("XDG_RUNTIME_DIR", runtime_.path()));
    server_ = std::make_unique<BackgroundProgram>(std::vector<std::string>{
        "weston", "--backend=headless-backend.so", "--use-pixman", "--debug", "--idle-time=0",
        "--socket=" + socket_, "--width=" + std::to_string(width), "--height=" + std::to_string(height)});
    const std::string path = runtime_ / socket_;
    const auto listening = waitFor<bool>(
        [&]() -> std::optional<bool> {
          return std::filesystem::exists(path) ? std::optional(true) : std::nullopt;
        },
        std::chrono::seconds(20));
    if (!listening) throw std::runtime_error("weston did not start");
    variables_.push_back(std::make_unique<ScopedVariable>("WAYLAND_DISPLAY", socket_));
    variables_.push_back(std::make_unique<ScopedVariable>("DISPLAY", nullptr));
    variables_.push_back(std::make_unique<ScopedVariable>("QT_QPA_PLATFORM", nullptr));
  }

  // The whole output as it is now; a null image when the shot failed.
  QImage screenshot() const {
    // The screenshot client writes a time-stamped file into its working folder.
    const TempFolder shots;
    if (runProgram({"sh", "-c", "cd \"$1\" && exec weston-screenshooter", "sh", shots.path()}).status != 0) return {};
    for (const auto& entry : std::filesystem::directory_iterator(shots.path())) {
      return QImage(QString::fromStdString(entry.path().string()));
    }
    return {};
  }

 private:
  TempFolder runtime_;
  const std::string socket_ = "wayland-test";
  std::vector<std::unique_ptr<ScopedVariable>> variables_;
  std::unique_ptr<BackgroundProgram> server_;
};

}  // namespace pendrel::test
