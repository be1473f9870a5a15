// The tab host: manifest checks, its listening socket and the relay of one exchange at a time.
#include "tools/chrome-host/host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/engine/base/error.h"
#include "core/platform/unicode.h"
#include "tools/chrome-host/chrome_wire.h"
#include "core/platform/descriptor.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"

namespace pendrel::PendrelChromeHost {
namespace {

namespace Wire = PendrelChromeWire;

constexpr int standardInput = 0;
constexpr int standardOutput = 1;
constexpr std::size_t maxOrigins = 4;
constexpr int backlog = 4;

// The host's view of a native-messaging manifest: its "allowed_origins" only.
struct Manifest {
  std::vector<std::string> allowedOrigins;

  static std::optional<Manifest> fromJSON(const JSON& json) {
    const JSON::Array* list = json["allowed_origins"].arrayValue();
    if (!list) return std::nullopt;
    Manifest manifest;
    for (const JSON& entry : *list) {
      auto text = entry.stringValue();
      if (!text) return std::nullopt;
      manifest.allowedOrigins.push_back(*text);
    }
    return manifest;
  }
};

bool isExtensionOrigin(const std::string& text) {
  static const auto pattern = unicode::Regex::fixed(R"(\Achrome-extension://[a-p]{32}/\z)");
  return pattern.search(text);
}

// "s-" + process id + "-" + the first 8 digits of a fresh UUID.
std::string socketName() { return "s-" + std::to_string(::getpid()) + "-" + UUID::random().text().substr(0, 8); }

// One question from the connection to the browser, and the first answer that
// passes the checks against it back, all before one deadline.
void exchange(int connection) {
  if (!Wire::localPeer(connection)) return;
  double deadline = Wire::now() + exchangeSeconds;
  auto question = Wire::read<Wire::Request>(connection, deadline);
  if (!question || !question->valid()) return;
  if (!Wire::write(*question, standardOutput, deadline)) return;
  while (auto answer = Wire::read<Wire::Reply>(standardInput, deadline)) {
    if (answer->valid(*question)) {
      Wire::write(*answer, connection, deadline);
      return;
    }
  }
}

void relay(int listener, const std::function<bool()>& authorized) {
  pollfd watched[2] = {{standardInput, POLLIN, 0}, {listener, POLLIN, 0}};
  for (;;) {
    int n = ::poll(watched, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    // Between exchanges the browser may only send late answers; anything
    // unreadable means the connection to it is broken.
    if ((watched[0].revents & POLLIN) && !Wire::read<Wire::Reply>(standardInput, Wire::now() + drainSeconds)) {
      return;
    }
    if (watched[1].revents & POLLIN) {
      if (!authorized()) return;
      Descriptor connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
      if (connection.valid()) exchange(connection.get());
    }
  }
}

}  // namespace

bool manifestAllows(const std::string& origin, const std::string& path) {
  auto bytes = readRegularFile(path, static_cast<std::size_t>(Wire::maxFrame));
  if (!bytes) return false;
  std::optional<Manifest> manifest;
  try {
    manifest = Manifest::fromJSON(JSON::parse(*bytes));
  } catch (const EngineError&) {
    return false;
  }
  if (!manifest || manifest->allowedOrigins.empty() || manifest->allowedOrigins.size() > maxOrigins) return false;
  bool allows = false;
  for (const auto& entry : manifest->allowedOrigins) {
    if (!isExtensionOrigin(entry)) return false;
    allows = allows || entry == origin || entry == origin + "/";
  }
  return allows;
}

bool registered(const std::string& origin, const std::string& home) {
  for (const auto& browser : Wire::browsers()) {
    auto path = Wire::manifest(browser, home);
    if (path && manifestAllows(origin, *path)) return true;
  }
  return false;
}

void serve(const std::string& directory, const std::function<bool()>& authorized) {
  std::string path = joinPath(directory, socketName());
  auto address = Wire::socketPath(path);
  if (!address) return;
  // Non-blocking, so that a connection that vanished after poll cannot block accept.
  Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener.valid()) return;
  if (Wire::withAddress(*address, [&](const sockaddr* a, socklen_t n) { return ::bind(listener.get(), a, n); }) != 0) {
    return;
  }
  if (::chmod(path.c_str(), 0600) == 0 && ::listen(listener.get(), backlog) == 0) relay(listener.get(), authorized);
  ::unlink(path.c_str());
}

}  // namespace pendrel::PendrelChromeHost
