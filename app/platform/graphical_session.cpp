// GraphicalSession: the display check made before the application object exists.
#include "app/platform/graphical_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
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

// Whether a compositor on the socket at this path answers a wl_display.sync within the patience. A socket file
// left behind refuses the connection; a compositor that hangs takes it and never answers, and would hold Qt's
// start for good.
bool compositorAnswers(const std::string& path, std::chrono::milliseconds patience) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The request in the wire form, host byte order: object 1 (the display), opcode 0 (sync) in a message of 12
  // bytes, and the id of the new callback. Any event back is an answer: the callback's done, or delete_id.
  const std::uint32_t sync[3] = {1, 12u << 16, 2};
  bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                  ::send(fd, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::uint32_t header[2] = {};
  std::size_t got = 0;
  while (answered && got < sizeof header) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      answered = false;
      break;
    }
    const ssize_t read = ::recv(fd, reinterpret_cast<char*>(header) + got, sizeof header - got, 0);
    answered = read > 0;
    if (answered) got += static_cast<std::size_t>(read);
  }
  ::close(fd);
  return answered && (header[0] == 1 || header[0] == 2);
}

}  // namespace

std::optional<Choice> platform(const Variables& variables, const X11Reachable& x11Reachable,
                               const WaylandReachable& waylandReachable) {
  const auto platforms = variables("QT_QPA_PLATFORM");
  // Qt tries a list "wayland;xcb" in order.
  std::string_view rest = platforms && !platforms->empty() ? std::string_view(*platforms) : "wayland;xcb";
  for (bool first = true;; first = false) {
    const auto end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    if (platformOpens(entry, variables, x11Reachable, waylandReachable)) return Choice{std::string(entry), first};
    if (end == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(end + 1);
  }
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<Choice> platform() {
  return platform(
      environment,
      [] {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        XCloseDisplay(display);
        return true;
      },
      [](const std::string& path) { return compositorAnswers(path, std::chrono::seconds(2)); });
}

}  // namespace pendrel::GraphicalSession
