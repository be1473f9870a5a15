// Test fixtures for the browser tab bridge: scratch folders, environment, raw frames, other users.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/scoped_variable.h"
#include "core/platform/descriptor.h"

namespace pendrel::bridge_test {

// The account the tests switch to when they need a second user.
inline constexpr uid_t otherUser = 65534;

inline bool isRoot() { return ::geteuid() == 0; }

// A fresh folder under /tmp, removed with everything in it. Short on purpose:
// socket paths must stay below 104 bytes.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/pb-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

using test::ScopedVariable;

// A pipe: first the reading end, then the writing end.
inline std::pair<Descriptor, Descriptor> makePipe() {
  int ends[2];
  ::pipe2(ends, O_CLOEXEC);
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

inline std::pair<Descriptor, Descriptor> makeSocketPair() {
  int ends[2];
  ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// A frame as raw bytes: the native 32-bit length word, then the payload.
inline std::string frameBytes(std::int32_t length, const std::string& payload) {
  std::string bytes(sizeof length, '\0');
  std::memcpy(bytes.data(), &length, sizeof length);
  return bytes + payload;
}
inline std::string frameBytes(const std::string& payload) {
  return frameBytes(static_cast<std::int32_t>(payload.size()), payload);
}

// A scratch folder standing in for $XDG_RUNTIME_DIR, and the place of the
// socket folder in it.
struct ScratchRuntime {
  ScratchFolder base;
  ScopedVariable runtime{"XDG_RUNTIME_DIR", base.path()};
  std::string folder = base / "pendrel-chrome";
};

inline void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Creates the file and its folders, and writes the bytes.
inline void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  writeAll(file.get(), bytes);
}

// Whatever can be read from the descriptor right now, without waiting.
inline std::string pendingBytes(int fd) {
  std::string bytes;
  char buffer[8192];
  for (;;) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 0) != 1 || !(entry.revents & POLLIN)) return bytes;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// Runs the body in a forked child that has become another user (only root
// can) and gives its result.
inline bool runAsOtherUser(const std::function<bool()>& body) {
  pid_t child = ::fork();
  if (child == 0) {
    bool ok = ::setgroups(0, nullptr) == 0 && ::setresgid(otherUser, otherUser, otherUser) == 0 &&
              ::setresuid(otherUser, otherUser, otherUser) == 0 && body();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pendrel::bridge_test
