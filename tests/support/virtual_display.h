// VirtualDisplay: an Xvfb display of the test's own, and the folder screenshots are saved to.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"

namespace pendrel::test {

// Starts Xvfb on a free display number and points DISPLAY and Qt's platform
// at it for the object's lifetime. No session bus: no tray and no desktop
// appearance, so what is drawn does not depend on the machine's desktop. The
// bus address names nothing rather than being unset, which would have the
// bus library start a bus through the X display.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen)
      : xvfb_({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}),
        number_(xvfb_.readLine(std::chrono::seconds(20))),
        display_("DISPLAY", number_ ? std::optional<std::string>(":" + *number_) : std::nullopt),
        platform_("QT_QPA_PLATFORM", "xcb"),
        bus_("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus") {}

  bool started() const { return number_.has_value(); }

 private:
  BackgroundProgram xvfb_;
  std::optional<std::string> number_;
  ScopedVariable display_;
  ScopedVariable platform_;
  ScopedVariable bus_;
};

// The path of a file in the build's test-artefacts folder, which is made when missing.
inline std::string artefact(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(PENDREL_BIN_DIR) / ".." / "test-artefacts";
  std::filesystem::create_directories(folder);
  return (folder / name).lexically_normal().string();
}

}  // namespace pendrel::test
