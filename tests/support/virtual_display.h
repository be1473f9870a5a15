// VirtualDisplay: an Xvfb display of a test's own, with a window manager when asked, and the folder screenshots go to.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/wait_for.h"

namespace pendrel::test {

// Starts Xvfb on a free display number and points DISPLAY and Qt's platform
// at it for the object's lifetime. No session bus: no tray and no desktop
// appearance, so what is drawn does not depend on the machine's desktop. The
// bus address names nothing rather than being unset, which would have the
// bus library start a bus through the X display.
class VirtualDisplay {
 public:
  // With `windowManager` openbox runs on it, without session management, and
  // the constructor returns once it manages the screen. Throws when either
  // does not start.
  explicit VirtualDisplay(const std::string& screen = "1280x800x24", bool windowManager = false) {
    server_ = std::make_unique<BackgroundProgram>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    const auto number = server_->readLine(std::chrono::seconds(20));
    if (!number) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + *number;
    variables_.push_back(std::make_unique<ScopedVariable>("DISPLAY", name_));
    variables_.push_back(std::make_unique<ScopedVariable>("QT_QPA_PLATFORM", "xcb"));
    variables_.push_back(std::make_unique<ScopedVariable>("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus"));
    if (!windowManager) return;
    // On a loaded machine a window manager that starts beside others now and
    // then never takes the screen: it is started again rather than waited for.
    // Openbox has taken the screen long before its start is over, and a window
    // mapped meanwhile can stay unmanaged until its next event: it is waited
    // for until it runs its start-up command, which it does last.
    for (int attempt = 0; attempt < 3; ++attempt) {
      manager_ = std::make_unique<BackgroundProgram>(std::vector<std::string>{
          "openbox", "--sm-disable", "--startup", "xprop -root -f _PENDREL_WM_STARTED 8s -set _PENDREL_WM_STARTED 1"});
      const auto started = waitFor<bool>(
          []() -> std::optional<bool> {
            const ProgramRun check = runProgram({"xprop", "-root", "_PENDREL_WM_STARTED"});
            if (check.status != 0 || check.out.find("= \"1\"") == std::string::npos) return std::nullopt;
            return true;
          },
          std::chrono::seconds(15));
      if (started) return;
    }
    throw std::runtime_error("openbox did not start");
  }

  // ":N", as DISPLAY holds it.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<BackgroundProgram> server_;
  std::string name_;
  std::vector<std::unique_ptr<ScopedVariable>> variables_;
  std::unique_ptr<BackgroundProgram> manager_;
};

// The path of a file in the build's test-artefacts folder, which is made when missing.
inline std::string artefact(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(PENDREL_BIN_DIR) / ".." / "test-artefacts";
  std::filesystem::create_directories(folder);
  return (folder / name).lexically_normal().string();
}

// Waits for a visible window titled exactly `title` and returns the first one's id, as xdotool prints it.
inline std::optional<std::string> waitForWindow(const std::string& title, std::chrono::milliseconds patience) {
  return waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const ProgramRun search = runProgram({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        if (search.status != 0 || search.out.empty()) return std::nullopt;
        return search.out.substr(0, search.out.find('\n'));
      },
      patience);
}

}  // namespace pendrel::test
