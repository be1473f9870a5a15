// The real Quillfen on a virtual display: recording comes back once a locked or read-only ledger can be written,
// a second launch raises the first window, and without a display the program says so.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <regex>
#include <thread>

#include "app/recorder/core/recording_lease.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

extern char** environ;

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

// The ids of the mapped windows titled "Quillfen".
std::vector<std::string> quillfenWindows() {
  const test::ProgramRun search = test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
  std::vector<std::string> ids;
  std::size_t at = 0;
  while (at < search.out.size()) {
    const std::size_t end = search.out.find('\n', at);
    const std::string id = search.out.substr(at, end - at);
    if (!id.empty() && test::runProgram({"xwininfo", "-id", id}).out.find("IsViewable") != std::string::npos) {
      ids.push_back(id);
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return ids;
}

std::optional<std::string> oneQuillfenWindow() {
  const auto ids = quillfenWindows();
  if (ids.size() != 1) return std::nullopt;
  return ids.front();
}

// Whether a process holds the recording lock of the ledger PENDREL_DB names.
bool lockHeld() {
  try {
    RecordingLease lease;
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

// Sees, through inotify on the ledger's folder, the recording lock file opened and closed again: a start that
// took the lock and dropped it, however briefly it held it. Nothing of the test may open the file meanwhile.
class LockFileWatch {
 public:
  explicit LockFileWatch(const std::string& ledger)
      : name_(std::filesystem::path(ledger + ".focus.lock").filename().string()),
        fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    EXPECT_GE(::inotify_add_watch(fd_, std::filesystem::path(ledger).parent_path().c_str(),
                                  IN_OPEN | IN_CLOSE_WRITE),
              0);
  }
  ~LockFileWatch() { ::close(fd_); }

  // Whether the lock file was opened and then closed within the patience.
  bool awaitOpenedAndClosed(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool opened = false;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd entry{fd_, POLLIN, 0};
      ::poll(&entry, 1, 100);
      alignas(inotify_event) char buffer[4096];
      const ssize_t size = ::read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) {
          if (event->mask & IN_OPEN) opened = true;
          if ((event->mask & IN_CLOSE_WRITE) && opened) return true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

 private:
  std::string name_;
  int fd_;
};

// A test's own home, ledger and desktop, with a window of another program to record.
class DesktopSession {
 public:
  // Without `welcomeSeen` the ledger's lack of projects brings the welcome screen over the main window.
  explicit DesktopSession(bool welcomeSeen = true) {
    EXPECT_EQ(test::runProgram({program("PendrelCLI"), "init", "--timezone", "UTC"}).status, 0);
    std::filesystem::create_directories(home / "config/velmorrow");
    std::ofstream(home / "config/velmorrow/Quillfen.conf") << "[General]\nhasSeenWelcome=" << (welcomeSeen ? "true" : "false")
                                                          << "\n";
    const auto announced = other_.readLine(20s);
    if (announced) otherWindow = announced->substr(0, announced->find(' '));
  }

  // Reads the week's timeline back with the command-line program.
  std::string timeline() { return test::runProgram({program("PendrelCLI"), "focus", "timeline", "--week"}).out; }

  test::VirtualDisplay display{"1280x800x24", true};
  test::SessionBus bus;
  test::TempFolder home;
  std::string ledger = home / "ledger.db";
  test::ScopedVariable variables[6] = {{"HOME", home.path()},
                                       {"XDG_CONFIG_HOME", home / "config"},
                                       {"XDG_DATA_HOME", home / "data"},
                                       {"XDG_CACHE_HOME", home / "cache"},
                                       {"PENDREL_DB", ledger},
                                       {"QUILLFEN_DEMO", std::optional<std::string>()}};
  std::string otherWindow;

 private:
  test::BackgroundProgram other_{{program("x11_test_window"), "--class", "testapp", "TestApp", "--name", "Alpha"}};
};

TEST(RecoveryEndToEndTest, RecordingStartsWhenTheWindowIsShownAgainAfterTheLedgerCouldNotBeWritten) {
  struct Case {
    const char* what;
    std::function<std::function<void()>(DesktopSession&)> spoil;
  };
  const Case cases[] = {
      {"another writer holds the ledger",
       [](DesktopSession& session) -> std::function<void()> {
         // sqlite3 keeps its exclusive transaction while it waits to read the pipe; the file it writes first
         // says that it holds it.
         const std::string pipe = session.home / "hold";
         const std::string held = session.home / "held";
         ::mkfifo(pipe.c_str(), 0600);
         auto holder = std::make_shared<test::BackgroundProgram>(std::vector<std::string>{
             "sqlite3", session.ledger, "BEGIN EXCLUSIVE;", ".output " + held, ".print held", ".output",
             ".read " + pipe});
         EXPECT_TRUE(test::waitFor<bool>(
             [&]() -> std::optional<bool> {
               std::ifstream file(held);
               std::string line;
               return std::getline(file, line) && line == "held" ? std::optional(true) : std::nullopt;
             },
             20s));
         return [holder]() mutable { holder.reset(); };
       }},
      {"the ledger is read-only",
       [](DesktopSession& session) -> std::function<void()> {
         // The file's mode does not stop the superuser, an immutable file does.
         if (::geteuid() != 0) {
           ::chmod(session.ledger.c_str(), 0444);
           return [ledger = session.ledger] { ::chmod(ledger.c_str(), 0644); };
         }
         EXPECT_EQ(test::runProgram({"chattr", "+i", session.ledger}).status, 0) << "no immutable files here";
         return [ledger = session.ledger] { test::runProgram({"chattr", "-i", ledger}); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopSession session;
    ASSERT_FALSE(session.otherWindow.empty());
    std::function<void()> mend = c.spoil(session);
    // Mended however the case ends, so that the folder can go.
    const std::shared_ptr<void> mendAtTheEnd(nullptr, [&mend](void*) {
      if (mend) mend();
    });

    LockFileWatch lockFile(session.ledger);
    test::BackgroundProgram quillfen({program("Quillfen")});
    // Looked for first: the model's alert about the refused ledger may later bear the same title.
    const auto window = test::waitFor<std::string>(oneQuillfenWindow, 30s);
    ASSERT_TRUE(window) << "no window titled Quillfen";
    // The start takes the recording lock and drops it once the ledger refuses it.
    ASSERT_TRUE(lockFile.awaitOpenedAndClosed(60s)) << "no start took and dropped the lock";
    EXPECT_FALSE(lockHeld());

    std::exchange(mend, nullptr)();
    // Nothing retries by itself: the lock stays free until the window is shown again.
    std::this_thread::sleep_for(2s);
    EXPECT_FALSE(lockHeld());
    // The user puts the window away and brings it back by launching the program again.
    ASSERT_EQ(test::runProgram({"xdotool", "windowminimize", "--sync", *window}).status, 0);
    const test::ProgramRun again = test::runProgram({"timeout", "30", program("Quillfen")});
    EXPECT_EQ(again.status, 0) << again.err;
    ASSERT_TRUE(test::waitFor<bool>([]() -> std::optional<bool> { return lockHeld() ? std::optional(true) : std::nullopt; }, 30s));

    // The other program's window in front, then Quillfen's own: the block closes and reaches the ledger.
    ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", session.otherWindow}).status, 0);
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
    const auto recorded = test::waitFor<bool>(
        [&]() -> std::optional<bool> {
          if (session.timeline().find("TestApp") == std::string::npos) return std::nullopt;
          return true;
        },
        20s);
    EXPECT_TRUE(recorded) << session.timeline();
  }
}

TEST(RecoveryEndToEndTest, ASecondLaunchRaisesTheFirstWindowAndLeavesTheLedgerAlone) {
  // The window is minimized before the welcome screen comes: the screen waits for it, and the window comes back.
  DesktopSession session(false);
  test::BackgroundProgram first({program("Quillfen")});
  const auto window = test::waitFor<std::string>(oneQuillfenWindow, 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  ASSERT_EQ(test::runProgram({"xdotool", "windowminimize", "--sync", *window}).status, 0);
  ASSERT_TRUE(test::waitFor<bool>([]() -> std::optional<bool> {
    return quillfenWindows().empty() ? std::optional(true) : std::nullopt;
  }, 10s));

  // The second launch names a ledger of its own, which it must never open.
  const std::string other = session.home / "other.db";
  test::ScopedVariable ledger("PENDREL_DB", other);
  const test::ProgramRun second = test::runProgram({"timeout", "30", program("Quillfen")});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(test::waitFor<std::string>(oneQuillfenWindow, 10s), window) << "the first window, raised";
  EXPECT_TRUE(test::waitForWindow("Welcome to Quillfen", 10s)) << "the welcome screen, over the restored window";
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(quillfenWindows().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_FALSE(std::filesystem::exists(other + ".focus.lock"));
}

TEST(RecoveryEndToEndTest, WithoutADisplayTheProgramSaysWhyAndEnds) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
        variable.starts_with("QT_QPA_PLATFORM=")) {
      continue;
    }
    environment.push_back(variable);
  }
  test::TempFolder home;
  environment.push_back("PENDREL_DB=" + (home / "ledger.db"));
  test::ProgramOptions options;
  options.environment = environment;
  const test::ProgramRun run = test::runProgram({program("Quillfen")}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Quillfen needs a graphical session: no X11 or Wayland display was found.\n");
  EXPECT_FALSE(std::filesystem::exists(home / "ledger.db"));
}

}  // namespace
}  // namespace pendrel
