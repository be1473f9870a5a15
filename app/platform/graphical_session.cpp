// GraphicalSession: the display check made before the application object exists.
#include "app/platform/graphical_session.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace pendrel::GraphicalSession {
namespace {

bool named(const Variables& variables, const char* name) {
  const auto value = variables(name);
  return value && !value->empty();
}

// One entry of QT_QPA_PLATFORM, without its options ("xcb:option=value").
bool platformOpens(std::string_view platform, const Variables& variables, const X11Reachable& x11Reachable) {
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") return named(variables, "DISPLAY") && x11Reachable();
  if (platform.starts_with("wayland")) return named(variables, "WAYLAND_DISPLAY");
  // offscreen, minimal, vnc, linuxfb, eglfs and the like draw without a display server.
  return !platform.empty();
}

}  // namespace

bool found(const Variables& variables, const X11Reachable& x11Reachable) {
  const auto platforms = variables("QT_QPA_PLATFORM");
  if (!platforms || platforms->empty()) {
    return named(variables, "WAYLAND_DISPLAY") || (named(variables, "DISPLAY") && x11Reachable());
  }
  // Qt tries a list "wayland;xcb" in order.
  std::string_view rest = *platforms;
  while (true) {
    const auto end = rest.find(';');
    if (platformOpens(rest.substr(0, end), variables, x11Reachable)) return true;
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

bool found() {
  return found(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
      },
      [] {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        XCloseDisplay(display);
        return true;
      });
}

}  // namespace pendrel::GraphicalSession
