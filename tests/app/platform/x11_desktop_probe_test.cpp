// The X11 desktop probe on a virtual display of its own: the application in front, titles, idle time, activations and failures.
#include "app/platform/x11_desktop_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSignalSpy>
#include <filesystem>
#include <sstream>

#include "app/platform/window_titles.h"
#include "core/platform/app_identity.h"
#include "tests/app/qt_application.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::ScopedVariable;

// A window of another process, gone with the object.
class TestWindow {
 public:
  explicit TestWindow(std::vector<std::string> options) : program_(withProgram(std::move(options))) {
    const auto line = program_.readLine(20s);
    if (!line) throw std::runtime_error("the test window did not open");
    std::istringstream(*line) >> id >> pid;
  }

  unsigned long id = 0;
  pid_t pid = 0;

 private:
  static std::vector<std::string> withProgram(std::vector<std::string> options) {
    options.insert(options.begin(), std::string(PENDREL_BIN_DIR) + "/x11_test_window");
    return options;
  }
  test::BackgroundProgram program_;
};

// The test's own connection, for changing what the windows carry.
class Connection {
 public:
  Connection() : display(XOpenDisplay(nullptr)) {
    if (!display) throw std::runtime_error("no display");
  }
  ~Connection() { XCloseDisplay(display); }

  void setProperty(unsigned long window, const char* name, const char* type, const std::optional<std::string>& bytes) {
    const Atom property = XInternAtom(display, name, False);
    if (bytes) {
      XChangeProperty(display, window, property, XInternAtom(display, type, False), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
    } else {
      XDeleteProperty(display, window, property);
    }
    XSync(display, False);
  }

  Display* display;
};

// Installed applications of the test's own, named in German; a virtual
// display with a window manager when asked for, started first, since the
// window manager finds its theme through the real data folders.
class ProbeTest : public ::testing::Test {
 protected:
  explicit ProbeTest(bool managed = false)
      : display(managed ? std::optional<test::VirtualDisplay>(std::in_place, "1280x800x24", true) : std::nullopt) {
    test::application();
  }

  void install(const std::string& file, const std::string& keys) {
    data.write("applications/" + file, "[Desktop Entry]\nType=Application\n" + keys);
  }

  // The title of the active window when it is the process's.
  static std::optional<std::string> titleOf(X11DesktopProbe& probe, pid_t pid) {
    return probe.focusedTitle({"", "", pid});
  }

  std::optional<FrontmostApplication> waitForFront(X11DesktopProbe& probe, std::optional<pid_t> pid) {
    return test::waitFor<FrontmostApplication>(
        [&]() -> std::optional<FrontmostApplication> {
          QCoreApplication::processEvents();
          auto front = probe.frontmost();
          if (!front || front->pid != pid) return std::nullopt;
          return front;
        },
        10s);
  }

  std::optional<test::VirtualDisplay> display;
  test::TempFolder data;
  ScopedVariable dataHome{"XDG_DATA_HOME", data.path()};
  ScopedVariable dataDirs{"XDG_DATA_DIRS", data / "none"};
  ScopedVariable language{"LC_ALL", "de_DE.UTF-8"};
  ScopedVariable wayland{"WAYLAND_DISPLAY", nullptr};
  ScopedVariable session{"XDG_SESSION_TYPE", nullptr};
};

class ManagedProbeTest : public ProbeTest {
 protected:
  ManagedProbeTest() : ProbeTest(true) {}
};

TEST_F(ManagedProbeTest, NamesTheActiveApplicationAndSignalsEachChange) {
  install("org.example.Fenpad.desktop", "Name=Fenpad\nName[de]=Fenblock\nStartupWMClass=Fenpad\n");
  install("org.example.Gtk.desktop", "Name=Gtk App\n");
  X11DesktopProbe probe;
  ASSERT_EQ(probe.unavailableReason(), std::nullopt);
  QSignalSpy activations(&probe, &DesktopProbe::activated);

  struct Case {
    std::vector<std::string> options;
    std::string id;
    std::string name;
  };
  const Case cases[] = {
      {{"--class", "fenpad", "Fenpad"}, "org.example.Fenpad", "Fenblock"},
      {{"--class", "gtk-app", "Gtk-app", "--application-id", "org.example.Gtk"}, "org.example.Gtk", "Gtk App"},
      {{"--class", "Fenpad", "Other"}, "org.example.Fenpad", "Fenblock"},
      {{"--class", "slack", "Slack"}, "com.tinyspeck.slackmacgap", "Slack"},
      {{"--class", "tool", "Tool"}, "Tool", "Tool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    activations.clear();
    TestWindow window(c.options);
    const auto front = waitForFront(probe, window.pid);
    ASSERT_TRUE(front);
    EXPECT_EQ(*front, (FrontmostApplication{c.id, c.name, window.pid}));
    EXPECT_TRUE(activations.count() > 0 || activations.wait(5000));
  }

  // A window that names no process: its class tells its application, and so whose title it shows.
  {
    TestWindow window({"--class", "fenpad", "Fenpad", "--no-pid", "--name", "Notes"});
    const auto front = waitForFront(probe, std::nullopt);
    EXPECT_EQ(front, (FrontmostApplication{"org.example.Fenpad", "Fenblock", std::nullopt}));
    ASSERT_TRUE(front);
    EXPECT_EQ(probe.focusedTitle(*front), "Notes");
    EXPECT_EQ(probe.focusedTitle({"org.example.Gtk", "Gtk App", std::nullopt}), std::nullopt) << "another application";
    EXPECT_EQ(probe.focusedTitle({"org.example.Fenpad", "Fenblock", window.pid}), std::nullopt) << "a process asks";
    EXPECT_EQ(WindowTitles::readFocusedTitle(probe, *front).result(), "Notes");
  }
  // One without any class.
  {
    TestWindow window({"--name", "nameless"});
    EXPECT_EQ(test::waitFor<bool>(
                  [&]() -> std::optional<bool> {
                    return titleOf(probe, window.pid) == "nameless" ? std::optional(true) : std::nullopt;
                  },
                  10s),
              true);
    EXPECT_EQ(probe.frontmost(), std::nullopt);
  }
}

TEST_F(ManagedProbeTest, ListsTheProcessesOfAnApplicationsWindows) {
  X11DesktopProbe probe;
  const std::string slack(AppIdentity::slack);
  EXPECT_EQ(probe.runningProcesses(slack), std::vector<pid_t>());
  TestWindow first({"--class", "slack", "Slack"});
  TestWindow other({"--class", "tool", "Tool"});
  TestWindow second({"--class", "Slack", "Slack", "--name", "general - Acme HQ - Slack"});
  TestWindow nameless({"--class", "slack", "Slack", "--no-pid"});
  const auto listed = test::waitFor<std::vector<pid_t>>(
      [&]() -> std::optional<std::vector<pid_t>> {
        QCoreApplication::processEvents();
        auto processes = probe.runningProcesses(slack);
        if (!processes || processes->size() < 2) return std::nullopt;
        return processes;
      },
      10s);
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, (std::vector<pid_t>{first.pid, second.pid}));
  EXPECT_EQ(probe.runningProcesses("Tool"), std::vector<pid_t>{other.pid});
}

TEST_F(ManagedProbeTest, LeavesOutItsOwnWindowsAndKnowsProgramsByTheirExecutable) {
  install("org.example.Window.desktop",
          "Name=Test window\nExec=" + std::string(PENDREL_BIN_DIR) + "/x11_test_window --class %u\n");
  X11DesktopProbe probe;
  TestWindow window({"--class", "unlisted", "Unlisted"});
  EXPECT_EQ(waitForFront(probe, window.pid),
            (FrontmostApplication{"org.example.Window", "Test window", window.pid}));

  // A window of this very process, announced as such, is nobody in front.
  Connection own;
  const Window mine = XCreateSimpleWindow(own.display, DefaultRootWindow(own.display), 0, 0, 50, 50, 0, 0, 0);
  XClassHint hint{const_cast<char*>("quillfen"), const_cast<char*>("Quillfen")};
  XSetClassHint(own.display, mine, &hint);
  const long self = getpid();
  XChangeProperty(own.display, mine, XInternAtom(own.display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&self), 1);
  XStoreName(own.display, mine, "mine");
  XMapWindow(own.display, mine);
  XSync(own.display, False);
  ASSERT_EQ(test::waitFor<bool>(
                [&]() -> std::optional<bool> {
                  return titleOf(probe, getpid()) == "mine" ? std::optional(true) : std::nullopt;
                },
                10s),
            true);
  EXPECT_EQ(probe.frontmost(), std::nullopt);
}

TEST_F(ManagedProbeTest, ReadsTitlesOfTheProcessInFrontAsUTF8) {
  X11DesktopProbe probe;
  TestWindow window({"--class", "fenpad", "Fenpad", "--wm-name", "Caf\xe9 menu"});
  ASSERT_TRUE(waitForFront(probe, window.pid));
  EXPECT_EQ(titleOf(probe, window.pid), "Café menu") << "WM_NAME in Latin-1 when there is no _NET_WM_NAME";
  EXPECT_EQ(titleOf(probe, window.pid + 1), std::nullopt) << "another process asks";
  EXPECT_EQ(WindowTitles::readFocusedTitle(probe, {"", "", window.pid}).result(), "Café menu");

  struct Case {
    std::optional<std::string> netName;
    std::optional<std::string> wmName;
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {"Notes \xe2\x80\x94 draft", "old", "Notes — draft"},
      {"Bad \xff\xfe bytes \xe2\x80", std::nullopt, "Bad \uFFFD\uFFFD bytes \uFFFD"},
      {"", "ignored", ""},
      {std::nullopt, "", ""},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  Connection test;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netName.value_or("(none)") + " / " + c.wmName.value_or("(none)"));
    test.setProperty(window.id, "_NET_WM_NAME", "UTF8_STRING", c.netName);
    test.setProperty(window.id, "WM_NAME", "STRING", c.wmName);
    EXPECT_EQ(titleOf(probe, window.pid), c.title);
  }
}

TEST_F(ManagedProbeTest, IdleTimeStartsAgainWithInput) {
  X11DesktopProbe probe;
  std::this_thread::sleep_for(600ms);
  const auto before = probe.idleMilliseconds();
  ASSERT_TRUE(before);
  EXPECT_GE(*before, 500);
  ASSERT_EQ(test::runProgram({"xdotool", "mousemove_relative", "--", "7", "5"}).status, 0);
  const auto after = probe.idleMilliseconds();
  ASSERT_TRUE(after);
  EXPECT_LT(*after, *before);
  EXPECT_LT(*after, 400);
}

TEST_F(ProbeTest, WithoutAWindowManagerTheInputFocusDecides) {
  display.emplace();
  install("org.example.Fenpad.desktop", "Name=Fenpad\nStartupWMClass=Fenpad\n");
  X11DesktopProbe probe;
  // Focus on a window inside the test window: its top-level client counts.
  TestWindow window({"--class", "fenpad", "Fenpad", "--name", "Plain X", "--focus-child"});
  EXPECT_EQ(waitForFront(probe, window.pid), (FrontmostApplication{"org.example.Fenpad", "Fenpad", window.pid}));
  EXPECT_EQ(titleOf(probe, window.pid), "Plain X");

  // A stale active window from a window manager gone: no answer, no end.
  Connection test;
  const long gone = 0x3ffffe;
  XChangeProperty(test.display, DefaultRootWindow(test.display), XInternAtom(test.display, "_NET_ACTIVE_WINDOW", False),
                  XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&gone), 1);
  XSync(test.display, False);
  EXPECT_EQ(probe.frontmost(), std::nullopt);
  EXPECT_EQ(titleOf(probe, window.pid), std::nullopt);
  EXPECT_EQ(probe.unavailableReason(), std::nullopt);
}

TEST_F(ProbeTest, ALostServerEndsTheAnswersNotTheProgram) {
  display.emplace();
  X11DesktopProbe probe;
  ASSERT_TRUE(probe.idleMilliseconds());
  display.reset();
  EXPECT_EQ(probe.frontmost(), std::nullopt);
  EXPECT_EQ(probe.idleMilliseconds(), std::nullopt);
  EXPECT_EQ(titleOf(probe, 1), std::nullopt);
  EXPECT_EQ(probe.unavailableReason(), std::string(X11DesktopProbe::noDisplayReason));
}

TEST_F(ProbeTest, SaysWhyItCannotSeeTheDesktop) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* session;
    std::string_view reason;
  };
  const Case cases[] = {
      {nullptr, nullptr, "x11", X11DesktopProbe::noDisplayReason},
      {":4711", nullptr, nullptr, X11DesktopProbe::noDisplayReason},
      {nullptr, "wayland-0", nullptr, X11DesktopProbe::waylandReason},
      {":4711", "", "wayland", X11DesktopProbe::waylandReason},
  };
  for (const Case& c : cases) {
    ScopedVariable display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
        session("XDG_SESSION_TYPE", c.session);
    X11DesktopProbe probe;
    EXPECT_EQ(probe.unavailableReason(), std::string(c.reason));
    EXPECT_FALSE(probe.authorized());
    EXPECT_EQ(probe.frontmost(), std::nullopt);
    EXPECT_EQ(titleOf(probe, getpid()), std::nullopt);
    EXPECT_EQ(probe.idleMilliseconds(), std::nullopt);
    EXPECT_EQ(probe.runningProcesses(std::string(AppIdentity::slack)), std::nullopt);
  }
  // Under XWayland the X11 windows can be seen.
  display.emplace();
  ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
  EXPECT_TRUE(X11DesktopProbe().authorized());
  EXPECT_EQ(X11DesktopProbe::waylandReason,
            "Activity recording needs an X11 display. This is a Wayland session without one, so Quillfen can’t see "
            "which window is in front.");
}

}  // namespace
}  // namespace pendrel
