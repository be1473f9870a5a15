// MCP::ExecutableStamp: reading a file's stamp, watching it, and finding the program's own file.
#include "core/cli/restart.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace pendrel::MCP {

const std::string ExecutableStamp::restartMessage =
    "Quillfen was updated after this connection started, so this MCP server is out of date. Restart the agent "
    "session (or reconnect the Quillfen MCP server) and try again.";

std::optional<ExecutableStamp> ExecutableStamp::read(const std::string& path) {
  struct stat attributes {};
  if (lstat(path.c_str(), &attributes) != 0) return std::nullopt;
  return ExecutableStamp{static_cast<std::uint64_t>(attributes.st_ino), attributes.st_mtim,
                         static_cast<std::int64_t>(attributes.st_size)};
}

bool operator==(const ExecutableStamp& a, const ExecutableStamp& b) {
  const auto sameTime = [](const std::optional<std::timespec>& x, const std::optional<std::timespec>& y) {
    if (!x || !y) return !x && !y;
    return x->tv_sec == y->tv_sec && x->tv_nsec == y->tv_nsec;
  };
  return a.file == b.file && a.size == b.size && sameTime(a.modified, b.modified);
}

std::function<std::optional<std::string>()> ExecutableStamp::watcher(const std::optional<std::string>& path) {
  const auto never = [] { return std::optional<std::string>(); };
  if (!path) return never;
  const auto start = read(*path);
  if (!start) return never;
  return [path = *path, start = *start]() -> std::optional<std::string> {
    const auto now = read(path);
    if (now && *now == start) return std::nullopt;
    return restartMessage;
  };
}

std::optional<std::string> ownExecutablePath() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // A full buffer may have cut the path short.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace pendrel::MCP
