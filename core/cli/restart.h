// MCP::ExecutableStamp: the identity of the server's own executable file, and the check that it has not changed.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace pendrel::MCP {

// A file's number, modification time and size; any of them may be unknown.
struct ExecutableStamp {
  std::optional<std::uint64_t> file;
  std::optional<std::timespec> modified;
  std::optional<std::int64_t> size;

  static const std::string restartMessage;

  // The stamp of the file at the path (a symbolic link there is not
  // followed), or nothing when its attributes cannot be read.
  static std::optional<ExecutableStamp> read(const std::string& path);

  // A check that returns restartMessage once the file at the path differs
  // from what it was when the watcher was made (replaced, rewritten, resized,
  // gone), and nothing while it is the same. Without a path, or when the file
  // could not be read now, the check never answers.
  static std::function<std::optional<std::string>()> watcher(const std::optional<std::string>& path);

  friend bool operator==(const ExecutableStamp& a, const ExecutableStamp& b);
};

// The running program's own executable file, symbolic links resolved; nothing
// when the system does not say.
std::optional<std::string> ownExecutablePath();

}  // namespace pendrel::MCP
