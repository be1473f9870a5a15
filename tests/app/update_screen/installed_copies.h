// Installed copies of Quillfen on a virtual display: their main window and process, their version, and their end.
#pragma once

#include <signal.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <optional>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel::test {

// The folders and the ledger (ledger.db) the copies use, all in `temp`, for the object's lifetime.
class CopyHome {
 public:
  explicit CopyHome(const TempFolder& temp)
      : variables_{{"HOME", temp.path()},
                   {"XDG_CONFIG_HOME", temp / "config"},
                   {"XDG_DATA_HOME", temp / "data"},
                   {"XDG_CACHE_HOME", temp / "cache"},
                   {"XDG_RUNTIME_DIR", std::optional<std::string>()},
                   {"PENDREL_DB", temp / "ledger.db"},
                   {"QUILLFEN_DEMO", std::optional<std::string>()}} {}

 private:
  const ScopedVariable variables_[7];
};

struct QuillfenWindow {
  unsigned long id = 0;
  pid_t pid = 0;
};

// The mapped window titled "Quillfen" of a process other than `previous`. (A
// new client's window may well get the id its predecessor had.)
inline std::optional<QuillfenWindow> quillfenWindow(pid_t previous) {
  const ProgramRun search = runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
  if (search.status != 0 || search.out.empty()) return std::nullopt;
  const std::string id = search.out.substr(0, search.out.find('\n'));
  const ProgramRun info = runProgram({"xwininfo", "-id", id});
  const ProgramRun owner = runProgram({"xdotool", "getwindowpid", id});
  if (info.status != 0 || info.out.find("IsViewable") == std::string::npos || owner.status != 0) return std::nullopt;
  const auto pid = static_cast<pid_t>(std::stol(owner.out));
  if (pid == previous) return std::nullopt;
  return QuillfenWindow{std::stoul(id), pid};
}

// What the install's Quillfen --version prints.
inline std::string versionOf(const std::string& install) {
  const ProgramRun run = runProgram({install + "/bin/Quillfen", "--version"});
  return run.status == 0 ? run.out : "failed: " + run.err;
}

// Ends a copy that is no child of the test by its process id and waits until it has gone.
inline void quitCopy(pid_t pid) {
  ::kill(pid, SIGTERM);
  waitFor<bool>([&]() -> std::optional<bool> { return ::kill(pid, 0) != 0 ? std::optional(true) : std::nullopt; },
                std::chrono::seconds(30));
}

// The window's grab once it has drawn its dark sidebar (a window just mapped
// is still black), saved as the artefact `name`.
inline QImage screenshot(const QuillfenWindow& window, const std::string& name) {
  const auto grab = [&] { return QGuiApplication::primaryScreen()->grabWindow(window.id).toImage(); };
  const auto drawn = waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = grab();
        if (image.isNull() || image.pixelColor(100, 400) != QColor("#111113")) return std::nullopt;
        return image;
      },
      std::chrono::seconds(20));
  EXPECT_TRUE(drawn) << name << " was never drawn";
  const QImage image = drawn.value_or(grab());
  EXPECT_TRUE(image.save(QString::fromStdString(artefact(name))));
  return image;
}

}  // namespace pendrel::test
