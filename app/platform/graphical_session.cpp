// GraphicalSession: the display check made before the application object exists.
#include "app/platform/graphical_session.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>

namespace pendrel::GraphicalSession {
namespace {

bool named(const Variables& variables, const char* name) {
  const auto value = variables(name);
  return value && !value->empty();
}

// The socket WAYLAND_DISPLAY names, as the Wayland client library finds it: an absolute path as it is, any other
// name in XDG_RUNTIME_DIR; nothing when neither is set.
std::optional<std::string> waylandSocket(const Variables& variables) {
  const auto name = variables("WAYLAND_DISPLAY");
  if (!name || name->empty()) return std::nullopt;
  if (name->front() == '/') return name;
  const auto folder = variables("XDG_RUNTIME_DIR");
  if (!folder || folder->empty()) return std::nullopt;
  return *folder + "/" + *name;
}

bool waylandOpens(const Variables& variables, const WaylandReachable& waylandReachable) {
  const auto socket = waylandSocket(variables);
  return socket && waylandReachable(*socket);
}

// One entry of QT_QPA_PLATFORM, without its options ("xcb:option=value").
bool platformOpens(std::string_view platform, const Variables& variables, const X11Reachable& x11Reachable,
                   const WaylandReachable& waylandReachable) {
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") return named(variables, "DISPLAY") && x11Reachable();
  if (platform.starts_with("wayland")) return waylandOpens(variables, waylandReachable);
  // offscreen, minimal, vnc, linuxfb, eglfs and the like draw without a display server.
  return !platform.empty();
}

}  // namespace

bool found(const Variables& variables, const X11Reachable& x11Reachable, const WaylandReachable& waylandReachable) {
  const auto platforms = variables("QT_QPA_PLATFORM");
  // Qt tries a list "wayland;xcb" in order.
  std::string_view rest = platforms && !platforms->empty() ? std::string_view(*platforms) : "wayland;xcb";
  while (true) {
    const auto end = rest.find(';');
    if (platformOpens(rest.substr(0, end), variables, x11Reachable, waylandReachable)) return true;
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

bool found() {
  return found(
      environment,
      [] {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        XCloseDisplay(display);
        return true;
      },
      [](const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        // A socket file left behind by a compositor that is gone refuses the connection.
        const bool listening = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return listening;
      });
}

}  // namespace pendrel::GraphicalSession
