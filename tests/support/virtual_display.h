// VirtualDisplay: an Xvfb display of a test's own, with a window manager when asked, named in DISPLAY while it lives.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/wait_for.h"

namespace pendrel::test {

class VirtualDisplay {
 public:
  // Xvfb picks a free display number itself and writes it out once it
  // accepts clients. With `windowManager` openbox runs on it, without
  // session management, and the constructor returns once it manages the
  // screen. Throws when either does not start.
  explicit VirtualDisplay(bool windowManager = false, const std::string& screen = "1280x800x24") {
    server_ = std::make_unique<BackgroundProgram>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    const auto number = server_->readLine(std::chrono::seconds(20));
    if (!number) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + *number;
    variable_ = std::make_unique<ScopedVariable>("DISPLAY", name_);
    if (!windowManager) return;
    manager_ = std::make_unique<BackgroundProgram>(std::vector<std::string>{"openbox", "--sm-disable"});
    const auto managed = waitFor<bool>(
        []() -> std::optional<bool> {
          const ProgramRun check = runProgram({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
          if (check.status != 0 || check.out.find("window id") == std::string::npos) return std::nullopt;
          return true;
        },
        std::chrono::seconds(20));
    if (!managed) throw std::runtime_error("openbox did not start");
  }

  // ":N", as DISPLAY holds it.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<BackgroundProgram> server_;
  std::string name_;
  std::unique_ptr<ScopedVariable> variable_;
  std::unique_ptr<BackgroundProgram> manager_;
};

}  // namespace pendrel::test
