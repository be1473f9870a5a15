// SessionBusCheck: the bus socket found and the authentication's first answer awaited with a deadline.
#include "app/platform/session_bus_check.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pendrel::SessionBusCheck {
namespace {

using Clock = std::chrono::steady_clock;

// The value of `key` in the "key=value" pairs after the transport ("path=/run/user/7/bus,guid=..."), its %XX
// escapes undone.
std::optional<std::string> value(std::string_view pairs, std::string_view key) {
  while (!pairs.empty()) {
    const std::size_t end = pairs.find(',');
    const std::string_view pair = pairs.substr(0, end);
    pairs = end == std::string_view::npos ? std::string_view() : pairs.substr(end + 1);
    if (!pair.starts_with(key) || pair.size() <= key.size() || pair[key.size()] != '=') continue;
    const std::string_view escaped = pair.substr(key.size() + 1);
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
      if (escaped[i] == '%' && i + 2 < escaped.size()) {
        const char digits[3] = {escaped[i + 1], escaped[i + 2], '\0'};
        text += static_cast<char>(std::strtol(digits, nullptr, 16));
        i += 2;
      } else {
        text += escaped[i];
      }
    }
    return text;
  }
  return std::nullopt;
}

// Milliseconds left until the deadline, at least 0.
int left(Clock::time_point deadline) {
  const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return rest > 0 ? static_cast<int>(rest) : 0;
}

bool await(int fd, short events, Clock::time_point deadline) {
  pollfd wait{fd, events, 0};
  int ready = 0;
  do {
    ready = ::poll(&wait, 1, left(deadline));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

std::optional<std::string> socket(const GraphicalSession::Variables& variables) {
  if (const auto address = variables("DBUS_SESSION_BUS_ADDRESS"); address && !address->empty()) {
    std::string_view entries = *address;
    // The bus library takes the first entry it can use.
    const std::string_view first = entries.substr(0, entries.find(';'));
    if (!first.starts_with("unix:")) return std::nullopt;
    const std::string_view pairs = first.substr(5);
    if (auto path = value(pairs, "path")) return path;
    if (auto abstract = value(pairs, "abstract")) return std::string(1, '\0') + *abstract;
    return std::nullopt;
  }
  const auto runtime = variables("XDG_RUNTIME_DIR");
  if (!runtime || runtime->empty()) return std::nullopt;
  return *runtime + "/bus";
}

bool answers(const std::string& path, std::chrono::milliseconds patience) {
  const Clock::time_point deadline = Clock::now() + patience;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return true;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
  bool answered = true;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EAGAIN ||
      errno == EINPROGRESS) {
    // A NUL byte, then the authentication as this user; the daemon answers OK or REJECTED with a line.
    char uid[16];
    std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(::getuid()));
    std::string hello(1, '\0');
    hello += "AUTH EXTERNAL ";
    for (const char* digit = uid; *digit; ++digit) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*digit));
      hello += hex;
    }
    hello += "\r\n";
    char reply[64];
    answered = await(fd, POLLOUT, deadline) &&
               ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(hello.size()) &&
               await(fd, POLLIN, deadline) && ::recv(fd, reply, sizeof reply, 0) > 0;
  }
  ::close(fd);
  return answered;
}

bool leaveSilentBus(std::chrono::milliseconds patience) {
  const auto path = socket(GraphicalSession::environment);
  if (!path || answers(*path, patience)) return false;
  // An address that names no socket: the bus library gives up at once, as with no bus.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillfen-silent-bus", 1);
  return true;
}

}  // namespace pendrel::SessionBusCheck
