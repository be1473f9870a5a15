// Which environments let the application open a window, checked before Qt is started.
#include "app/platform/graphical_session.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/scoped_variable.h"
#include "tests/support/silent_socket.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wayland_compositor.h"

namespace pendrel {
namespace {

TEST(GraphicalSessionTest, ADisplayMustBeNamedAndAnswer) {
  const std::map<std::string, std::string> wayland{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/7"}};
  const auto with = [&wayland](std::map<std::string, std::string> more) {
    more.insert(wayland.begin(), wayland.end());
    return more;
  };
  const struct {
    const char* what;
    std::map<std::string, std::string> variables;
    bool x11Answers;
    bool compositorListens;
    bool found;
  } table[] = {
      {"nothing named", {}, true, true, false},
      {"empty names", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true, true, false},
      {"an X11 display that answers", {{"DISPLAY", ":5"}}, true, false, true},
      {"an X11 display that does not answer", {{"DISPLAY", ":5"}}, false, false, false},
      {"a Wayland session", wayland, false, true, true},
      {"a Wayland socket without a compositor", wayland, false, false, false},
      {"a Wayland socket without a compositor beside X11", with({{"DISPLAY", ":5"}}), true, false, true},
      {"a Wayland name without a runtime folder", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, true, false},
      {"a Wayland socket named by its path", {{"WAYLAND_DISPLAY", "/tmp/wl/wayland-1"}}, false, true, true},
      {"xcb asked for under Wayland alone", with({{"QT_QPA_PLATFORM", "xcb"}}), false, true, false},
      {"wayland asked for with only X11", {{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "wayland"}}, true, true, false},
      {"wayland asked for without a compositor", with({{"QT_QPA_PLATFORM", "wayland"}}), true, false, false},
      {"a fallback list whose second entry works",
       with({{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "wayland;xcb"}}), true, false, true},
      {"xcb with options", {{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "xcb:nograb"}}, true, true, true},
      {"a platform without a display server", {{"QT_QPA_PLATFORM", "offscreen"}}, false, false, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    int x11Asked = 0;
    std::vector<std::string> sockets;
    const auto chosen = GraphicalSession::platform(
        [&](const char* name) -> std::optional<std::string> {
          const auto value = row.variables.find(name);
          if (value == row.variables.end()) return std::nullopt;
          return value->second;
        },
        [&] {
          ++x11Asked;
          return row.x11Answers;
        },
        [&](const std::string& socket) {
          sockets.push_back(socket);
          return row.compositorListens;
        });
    EXPECT_EQ(chosen.has_value(), row.found);
    // Each server is only asked when its display is in question, and the socket is found as the client library does.
    if (!row.variables.contains("DISPLAY")) {
      EXPECT_EQ(x11Asked, 0);
    }
    for (const std::string& socket : sockets) {
      EXPECT_TRUE(socket == "/run/user/7/wayland-0" || socket == "/tmp/wl/wayland-1") << socket;
    }
  }
}

TEST(GraphicalSessionTest, QtIsToldOfAFallbackOnlyWhenItWouldNotTakeItFirst) {
  const struct {
    const char* platforms;
    bool compositorAnswers;
    std::optional<std::string> name;
    bool first;
  } table[] = {
      {"", true, "wayland", true},
      {"", false, "xcb", false},
      {"wayland;xcb:nograb", false, "xcb:nograb", false},
      {"xcb:nograb", false, "xcb:nograb", true},
      {"wayland", false, std::nullopt, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.platforms) + (row.compositorAnswers ? " with a compositor" : " without one"));
    const std::map<std::string, std::string> variables{
        {"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "/tmp/wl/wayland-1"}, {"QT_QPA_PLATFORM", row.platforms}};
    const auto chosen = GraphicalSession::platform(
        [&](const char* name) -> std::optional<std::string> {
          const auto value = variables.find(name);
          if (value == variables.end()) return std::nullopt;
          return value->second;
        },
        [] { return true; }, [&](const std::string&) { return row.compositorAnswers; });
    ASSERT_EQ(chosen.has_value(), row.name.has_value());
    if (!chosen) continue;
    EXPECT_EQ(chosen->name, *row.name);
    EXPECT_EQ(chosen->first, row.first);
  }
}

// The real check on real sockets: a compositor that answers, and one that takes the connection and keeps silent.
TEST(GraphicalSessionTest, ACompositorMustAnswerARoundTrip) {
  const test::ScopedVariable display("DISPLAY", nullptr), platform("QT_QPA_PLATFORM", "wayland");
  {
    const test::WaylandCompositor weston;
    const auto chosen = GraphicalSession::platform();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "wayland");
  }
  const test::TempFolder runtime;
  const test::SilentSocket silent(runtime / "wayland-silent");
  const test::ScopedVariable wayland("WAYLAND_DISPLAY", runtime / "wayland-silent");
  EXPECT_FALSE(GraphicalSession::platform());
}

}  // namespace
}  // namespace pendrel
