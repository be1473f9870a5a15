// H: the checks of an agent's database file and its companions that decide how it is opened.
#include "core/agents/agent_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/agents/harness_files.h"
#include "core/agents/log_files.h"
#include "core/engine/base/error.h"

namespace pendrel::H {
namespace {

// The header byte that says which journal the file uses; 2 is a write-ahead log.
constexpr off_t readVersionOffset = 19;

EngineError notRegular(const std::string& path) { return EngineError::invalid(name(path) + " is not a regular file"); }

// Whether the companion exists; throws when it does and is no regular file
// (links followed: a link to one is read as SQLite reads it). A name that
// cannot be looked up, such as one too long, is absent to SQLite as well.
bool companion(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  if (!Log::isRegularFileFollowing(path)) throw notRegular(path);
  return true;
}

}  // namespace

Opening opening(const std::string& path) {
  // Not blocking: the file itself may be a FIFO.
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) return Opening::shared;
  struct stat info {};
  unsigned char version = 0;
  const bool regular = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode);
  const bool read = regular && ::pread(file, &version, 1, readVersionOffset) == 1;
  ::close(file);
  if (!regular) throw notRegular(path);

  // A journal is only looked at, but SQLite opens it when it is there.
  companion(path + "-journal");
  const bool log = companion(path + "-wal");
  const bool memory = companion(path + "-shm");
  if (info.st_size == 0) return Opening::unchanging;
  if (log) {
    if (!memory) throw EngineError::invalid(name(path) + " has a write-ahead log without its shared-memory file");
    return Opening::shared;
  }
  return read && version == 2 ? Opening::unchanging : Opening::shared;
}

}  // namespace pendrel::H
