// The per-user socket folder, socket addresses and the same-user peer check.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/chrome-host/chrome_wire.h"
#include "core/platform/folders.h"

namespace pendrel::PendrelChromeWire {
namespace {

// The longest socket path: the smallest sun_path among the platforms the
// bridge runs on holds 104 bytes, one of them for the terminating zero.
constexpr std::size_t maxSocketPath = 103;

}  // namespace

std::optional<std::string> directory(bool create) {
  std::string folder = joinPath(userTemporaryFolder(), "pendrel-chrome");
  if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) return std::nullopt;
  if (info.st_uid != ::geteuid() || !S_ISDIR(info.st_mode) || (info.st_mode & 0777) != 0700) {
    return std::nullopt;
  }
  return folder;
}

std::optional<sockaddr_un> socketPath(const std::string& path) {
  // An embedded zero would bind a shorter name than the one asked for.
  if (path.size() > maxSocketPath || path.find('\0') != std::string::npos) return std::nullopt;
  sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

bool localPeer(int fd) {
  ucred peer;
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == ::geteuid();
}

}  // namespace pendrel::PendrelChromeWire
