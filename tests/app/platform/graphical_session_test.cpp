// Which environments let the application open a window, checked before Qt is started.
#include "app/platform/graphical_session.h"

#include <gtest/gtest.h>

#include <map>

namespace pendrel {
namespace {

TEST(GraphicalSessionTest, ADisplayMustBeNamedAndAnX11OneMustAnswer) {
  const struct {
    const char* what;
    std::map<std::string, std::string> variables;
    bool x11Answers;
    bool found;
  } table[] = {
      {"nothing named", {}, true, false},
      {"empty names", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true, false},
      {"an X11 display that answers", {{"DISPLAY", ":5"}}, true, true},
      {"an X11 display that does not answer", {{"DISPLAY", ":5"}}, false, false},
      {"a Wayland session", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, true},
      {"xcb asked for under Wayland alone", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, false, false},
      {"wayland asked for with only X11", {{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "wayland"}}, true, false},
      {"a fallback list whose second entry works",
       {{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "wayland;xcb"}}, true, true},
      {"xcb with options", {{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "xcb:nograb"}}, true, true},
      {"a platform without a display server", {{"QT_QPA_PLATFORM", "offscreen"}}, false, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    int asked = 0;
    const bool found = GraphicalSession::found(
        [&](const char* name) -> std::optional<std::string> {
          const auto value = row.variables.find(name);
          if (value == row.variables.end()) return std::nullopt;
          return value->second;
        },
        [&] {
          ++asked;
          return row.x11Answers;
        });
    EXPECT_EQ(found, row.found);
    // The X server is only asked when an X11 display is in question.
    if (!row.variables.contains("DISPLAY")) {
      EXPECT_EQ(asked, 0);
    }
  }
}

}  // namespace
}  // namespace pendrel
