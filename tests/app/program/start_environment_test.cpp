// The real Quillfen started where a server does not answer: a Wayland socket without a compositor (one line and
// exit 1, or X11 when there is one) and a session bus that keeps silent (the window shows all the same).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/silent_socket.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

// The main window's X11 id once it is shown; nothing when it never is.
std::optional<std::string> mainWindowShown() {
  return test::waitFor<std::string>(
      []() -> std::optional<std::string> {
        const test::ProgramRun search = test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
        if (search.status != 0 || search.out.empty()) return std::nullopt;
        return search.out;
      },
      60s);
}

// A socket file as a compositor that ended leaves it: bound, with nobody listening.
void leftBehindSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// A home of the test's own, a Wayland name whose socket has no compositor behind it (the X11 tests name it too),
// and one whose socket takes connections and never answers, as a compositor that hangs.
class StartEnvironmentTest : public ::testing::Test {
 protected:
  StartEnvironmentTest() { leftBehindSocket(runtime / "wayland-0"); }

  test::TempFolder home;
  test::TempFolder runtime;
  const test::SilentSocket silentCompositor{runtime / "wayland-silent"};
  test::ScopedVariable variables[9] = {{"HOME", home.path()},
                                       {"XDG_CONFIG_HOME", home / "config"},
                                       {"XDG_DATA_HOME", home / "data"},
                                       {"XDG_CACHE_HOME", home / "cache"},
                                       {"PENDREL_DB", home / "ledger.db"},
                                       {"XDG_RUNTIME_DIR", runtime.path()},
                                       {"XDG_SESSION_TYPE", "wayland"},
                                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus"},
                                       {"QUILLFEN_DEMO", std::optional<std::string>()}};
};

TEST_F(StartEnvironmentTest, WithoutX11TheProgramSaysWhyInOneLineAndEnds) {
  test::ScopedVariable display("DISPLAY", nullptr), platform("QT_QPA_PLATFORM", nullptr);
  // The socket left behind, a name with no socket at all, and a compositor that never answers.
  for (const char* name : {"wayland-0", "wayland-7", "wayland-silent"}) {
    SCOPED_TRACE(name);
    test::ScopedVariable wayland("WAYLAND_DISPLAY", name);
    const test::ProgramRun run = test::runProgram({program("Quillfen")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Quillfen needs a graphical session: no X11 or Wayland display was found.\n");
  }
}

TEST_F(StartEnvironmentTest, WithX11TheProgramOpensItsWindowThere) {
  test::VirtualDisplay display;
  test::ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
  ASSERT_EQ(test::runProgram({program("PendrelCLI"), "init", "--timezone", "UTC"}).status, 0);
  for (const char* name : {"wayland-0", "wayland-silent"}) {
    SCOPED_TRACE(name);
    test::ScopedVariable wayland("WAYLAND_DISPLAY", name);
    {
      test::BackgroundProgram quillfen({program("Quillfen")});
      EXPECT_TRUE(mainWindowShown()) << "the main window never showed on X11";
      EXPECT_TRUE(test::isRunning(quillfen.pid()));
    }
    // Ended, its window goes before the next start looks for one.
    EXPECT_TRUE(test::waitFor<bool>(
        []() -> std::optional<bool> {
          if (test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"}).status == 0) {
            return std::nullopt;
          }
          return true;
        },
        30s));
  }
}

TEST_F(StartEnvironmentTest, ASilentSessionBusHoldsNothingUp) {
  test::VirtualDisplay display;
  ASSERT_EQ(test::runProgram({program("PendrelCLI"), "init", "--timezone", "UTC"}).status, 0);
  // Every call on it would wait for an answer that never comes.
  const test::SilentSocket bus(home / "bus");
  test::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "bus"));
  test::BackgroundProgram quillfen({program("Quillfen")});
  EXPECT_TRUE(mainWindowShown()) << "the main window never showed";
  EXPECT_TRUE(test::isRunning(quillfen.pid())) << "it runs as the first instance";
}

}  // namespace
}  // namespace pendrel
