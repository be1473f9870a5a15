// ScreenSession: the built Quillfen on a virtual display of its own, over a ledger made with PendrelCLI in a home of
// its own, driven with xdotool and grabbed by the test's own application. Header-only: the support folder's .cpp
// files go into every test program, and most of those do not link Qt.
#pragma once

#include <QGuiApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel::test {

struct ScreenOptions {
  // Xvfb's screen, as its -screen option takes it.
  std::string screen = "1280x800x24";
  // With openbox, which windows need to be activated and dialogs to take the focus.
  bool windowManager = true;
  // QUILLFEN_DEMO's value, or nothing for a real session.
  std::optional<std::string> demo = std::nullopt;
  // Whether Quillfen starts as on a first run, with the welcome screen not yet seen.
  bool firstRun = false;
};

// The top of the sidebar on a grab of the main window: the first row of its dark chrome, below the menu bar.
inline std::optional<int> sidebarTop(const QImage& image) {
  const QColor chrome("#111113");
  for (int y = 0; y < image.height() / 2; ++y) {
    if (image.pixelColor(100, y) == chrome) return y;
  }
  return std::nullopt;
}

// The middle of the sidebar's project row below its top, counted from 0 in the first client's group: rows are 28
// high, 30 apart, 8 below the top; the group's header is 26 high, 8 below the seven pages.
constexpr int sidebarProjectRow(int index) { return 8 + 7 * 30 + 8 + 26 + 14 + 30 * index; }

// Where a grab is taken from: the main window alone, the screen where the window lies (with the menus, popups and
// dialogs over it), or the whole screen.
enum class Grab { window, area, screen };

class ScreenSession {
 public:
  explicit ScreenSession(ScreenOptions options = {})
      : display_(options.screen, options.windowManager),
        windowManager_(options.windowManager),
        home_(std::move(options.demo), options.firstRun) {}

  const ScreenHome& home() const { return home_; }

  // The path of a built program.
  static std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

  // PendrelCLI run with the words, against the session's ledger.
  static ProgramRun cli(std::vector<std::string> words, const ProgramOptions& options = {}) {
    words.insert(words.begin(), program("PendrelCLI"));
    return runProgram(words, options);
  }

  // PendrelCLI's standard output; throws with its standard error when it fails.
  static std::string cliOk(const std::vector<std::string>& words, const ProgramOptions& options = {}) {
    const ProgramRun run = cli(words, options);
    if (run.status != 0) {
      std::string command = "PendrelCLI";
      for (const auto& word : words) command += " " + word;
      throw std::runtime_error(command + " ended with " + std::to_string(run.status) + ": " + run.err);
    }
    return run.out;
  }

  // Each command in turn, as cliOk runs it.
  static void prepare(const std::vector<std::vector<std::string>>& commands) {
    for (const auto& words : commands) cliOk(words);
  }

  // Starts Quillfen with the extra environment variables and waits for its window, which is then activated when
  // a window manager runs; false when no window showed.
  bool start(const std::vector<std::pair<std::string, std::string>>& environment = {},
             std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    {
      std::vector<std::unique_ptr<ScopedVariable>> variables;
      for (const auto& [name, value] : environment) {
        variables.push_back(std::make_unique<ScopedVariable>(name.c_str(), value));
      }
      quillfen_ = std::make_unique<BackgroundProgram>(std::vector<std::string>{program("Quillfen")});
    }
    const auto found = waitForWindow("Quillfen", patience);
    if (!found) return false;
    window_ = *found;
    return !windowManager_ || activate();
  }

  // Ends Quillfen by its pid, as a forced quit would, and waits until it has gone.
  void stop() { quillfen_.reset(); }

  // The main window's id, as xdotool prints it.
  const std::string& window() const { return window_; }

  // Gives the main window the focus again, after a dialog has gone.
  bool activate() const { return xdotool({"windowactivate", "--sync", window_}).status == 0; }

  // The main window's place and size on the screen, its frame left out, as xwininfo measures it.
  std::optional<QRect> geometry() const {
    const ProgramRun info = runProgram({"xwininfo", "-id", window_});
    int values[4];
    const char* patterns[4] = {"Absolute upper-left X: +(-?[0-9]+)", "Absolute upper-left Y: +(-?[0-9]+)",
                               "Width: ([0-9]+)", "Height: ([0-9]+)"};
    for (int i = 0; i < 4; ++i) {
      std::smatch match;
      if (info.status != 0 || !std::regex_search(info.out, match, std::regex(patterns[i]))) return std::nullopt;
      values[i] = std::stoi(match[1]);
    }
    return QRect(values[0], values[1], values[2], values[3]);
  }

  // xdotool with the arguments.
  static ProgramRun xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return runProgram(arguments);
  }

  // Presses the keys one after another ("ctrl+n", "Return"), with the modifiers held on the keyboard cleared.
  static bool keys(std::vector<std::string> names) {
    names.insert(names.begin(), {"key", "--clearmodifiers", "--delay", "150"});
    return xdotool(std::move(names)).status == 0;
  }

  // Types the text into whatever has the focus.
  static bool type(const std::string& text, int delayMs = 40) {
    return xdotool({"type", "--delay", std::to_string(delayMs), text}).status == 0;
  }

  // Clicks the button at a point of the main window, relative to its top left corner.
  bool click(int x, int y, int button = 1) const { return clickIn(window_, x, y, button); }

  // Clicks the button at a point of another window (a sheet, a dialog), relative to its top left corner.
  static bool clickIn(const std::string& window, int x, int y, int button = 1) {
    return xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                    std::to_string(button)})
               .status == 0;
  }

  // Clicks the point of the main window until `happened` holds, looking for a while after each click: a click
  // that came before the window took input, or while a page was being rebuilt, does nothing. False once patience
  // runs out.
  bool clickUntil(int x, int y, const std::function<bool()>& happened, std::chrono::milliseconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    do {
      if (!click(x, y)) return false;
      const auto seen = waitFor<bool>(
          [&]() -> std::optional<bool> { return happened() ? std::optional(true) : std::nullopt; },
          std::chrono::seconds(3));
      if (seen) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  // The window that has the focus when it is another than the main window (a dialog, a menu), waiting for one.
  std::optional<std::string> waitForOtherWindow(std::chrono::milliseconds patience) const {
    return waitFor<std::string>(
        [&]() -> std::optional<std::string> {
          const ProgramRun active = xdotool({"getactivewindow"});
          const std::string id = active.out.substr(0, active.out.find('\n'));
          if (active.status != 0 || id.empty() || id == window_) return std::nullopt;
          return id;
        },
        patience);
  }

  // The ids of Quillfen's shown windows: the main window, dialogs, and menus and popups, which take no focus.
  std::vector<std::string> shownWindows() const {
    const ProgramRun shown = xdotool({"search", "--onlyvisible", "--pid", std::to_string(quillfen_->pid())});
    std::vector<std::string> ids;
    std::istringstream lines(shown.out);
    for (std::string id; std::getline(lines, id);) {
      if (!id.empty()) ids.push_back(id);
    }
    return ids;
  }

  // A shown window of Quillfen's other than the main one (a menu, a popup), waiting for one.
  std::optional<std::string> waitForPopup(std::chrono::milliseconds patience) const {
    return waitFor<std::string>(
        [&]() -> std::optional<std::string> {
          for (const std::string& id : shownWindows()) {
            if (id != window_) return id;
          }
          return std::nullopt;
        },
        patience);
  }

  QImage grab(Grab from = Grab::window) const {
    QScreen* screen = grabber_.primaryScreen();
    if (from == Grab::window) return grabWindow(window_);
    if (from == Grab::screen) return screen->grabWindow(0).toImage();
    const QRect area = geometry().value_or(QRect());
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  }

  // Another window than the main one (a sheet, a dialog), by its id.
  QImage grabWindow(const std::string& window) const {
    return grabber_.primaryScreen()->grabWindow(std::stoul(window)).toImage();
  }

  // Saves the image in the test-artefacts folder.
  static bool save(const QImage& image, const std::string& name) {
    return image.save(QString::fromStdString(artefact(name)));
  }

  // Grabs until the image satisfies `holds` and returns it, or nothing once patience runs out; the last grab is
  // kept as the artefact either way.
  std::optional<QImage> waitUntil(const std::function<bool(const QImage&)>& holds, std::chrono::milliseconds patience,
                                  const std::string& name, Grab from = Grab::window) const {
    QImage last;
    const auto found = waitFor<QImage>(
        [&]() -> std::optional<QImage> {
          last = grab(from);
          return !last.isNull() && holds(last) ? std::optional(last) : std::nullopt;
        },
        patience);
    save(last, name);
    return found;
  }

 private:
  const VirtualDisplay display_;
  const bool windowManager_;
  const ScreenHome home_;
  static inline int argc_ = 1;
  static inline char name_[] = "screen-test";
  static inline char* argv_[] = {name_, nullptr};
  QGuiApplication grabber_{argc_, argv_};
  std::unique_ptr<BackgroundProgram> quillfen_;
  std::string window_;
};

}  // namespace pendrel::test
