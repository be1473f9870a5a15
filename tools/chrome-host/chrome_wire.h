// PendrelChromeWire: what the browser extension, the tab hosts and the application agree on.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"
#include "core/platform/uuid.h"

// Every function here may run on any thread. None throws, prints or ends the
// process: a failure is "nothing" (or false), and callers treat every failure
// alike, as no answer.
namespace pendrel::PendrelChromeWire {

// The native-messaging host name, also the stem of the manifest file name.
inline constexpr std::string_view hostName = "com.velmorrow.pendrel.chrome";
// The browser extension's identifier.
inline constexpr std::string_view extensionID = "nbgdjakfehpilcmonbgdjakfehpilcmo";
// Further identifiers under which the extension is published (none).
const std::vector<std::string>& storeExtensionIDs();
// "chrome-extension://<id>/" for extensionID, then for each store identifier.
const std::vector<std::string>& allowedOrigins();
// The largest frame payload, and the largest manifest the host reads.
inline constexpr int maxFrame = 4096;

// One supported Chromium-family browser. `folder` is its data folder relative
// to the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config); it
// is empty for a browser that has no Linux build.
struct Browser {
  std::string name;
  std::vector<std::string> bundleIDs;
  std::string folder;
};

// The supported browsers, in the order every walk over them takes.
const std::vector<Browser>& browsers();
// True when some browser lists the application identifier (exact match).
bool isBrowser(const std::optional<std::string>& bundleID);
// <config>/<folder>/NativeMessagingHosts/<hostName>.json, where <config> is
// $XDG_CONFIG_HOME when it is an absolute path, else home + "/.config".
// Nothing for a browser without a Linux build.
std::optional<std::string> manifest(const Browser& browser, const std::string& home);

// The question which tab is active.
struct Request {
  // Version 1, type "snapshot" and a fresh random id.
  Request();
  Request(std::int64_t version, std::string type, UUID id);

  std::int64_t version;
  std::string type;
  UUID id;

  // Version 1 and type exactly "snapshot".
  bool valid() const;
  JSON toJSON() const;
  // Nothing when a required member is missing or mistyped.
  static std::optional<Request> fromJSON(const JSON& json);
};

// The answer to one question.
struct Reply {
  enum class Status { tab, noTab };

  Reply(std::int64_t version, UUID id, Status status, std::optional<std::string> url = {},
        std::optional<std::string> profile = {});

  std::int64_t version;
  UUID id;
  Status status;
  std::optional<std::string> url;
  std::optional<std::string> profile;

  // True when the answer may be used: version 1, the question's id, and
  // either "no_tab" alone or "tab" with a canonical http(s) address of the
  // form scheme://host[:port]/path and an optional plain profile label.
  bool valid(const Request& question) const;
  JSON toJSON() const;
  // Nothing when a member is missing or mistyped, or the status is unknown.
  static std::optional<Reply> fromJSON(const JSON& json);
};

// The wire texts "tab" and "no_tab".
std::string_view name(Reply::Status status);
std::optional<Reply::Status> parseStatus(std::string_view text);

// The per-user socket folder: "pendrel-chrome" in $XDG_RUNTIME_DIR, else
// $TMPDIR, else /tmp (only absolute paths count). With create, it is made
// with mode 0700 when missing; an existing one is never changed. Nothing
// unless it is a real folder (not a link) of the effective user, mode 0700.
std::optional<std::string> directory(bool create);

// The Unix socket address of a path of at most 103 bytes; nothing otherwise.
std::optional<sockaddr_un> socketPath(const std::string& path);

// Runs body(address as sockaddr*, its length) for bind and connect.
template <class Body>
auto withAddress(const sockaddr_un& address, Body&& body) {
  return body(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(sizeof address));
}

// True when the peer of a connected Unix socket runs under our effective user.
bool localPeer(int fd);

// Seconds on the monotonic clock: the clock of every deadline of the bridge.
double now();

// True when the descriptor is ready for one of the poll events before the
// deadline. A single call never waits more than one second.
bool ready(int fd, short events, double deadline);

// One frame read and decoded before the deadline, or nothing. A failed read
// may leave the descriptor in the middle of a frame.
template <class Message>
std::optional<Message> read(int fd, double deadline);
extern template std::optional<Request> read<Request>(int fd, double deadline);
extern template std::optional<Reply> read<Reply>(int fd, double deadline);

// True when the whole frame went out before the deadline. A message whose
// payload exceeds maxFrame writes nothing. Sockets are written without
// raising SIGPIPE; a failed write may have written part of the frame.
template <class Message>
bool write(const Message& message, int fd, double deadline);
extern template bool write<Request>(const Request& message, int fd, double deadline);
extern template bool write<Reply>(const Reply& message, int fd, double deadline);

}  // namespace pendrel::PendrelChromeWire
