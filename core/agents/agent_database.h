// H: how an agent's SQLite file is opened so that reading it neither blocks on a companion file nor adds files beside it.
#pragma once

#include <string>

namespace pendrel::H {

// How a database file is opened read-only.
enum class Opening {
  // With SQLite's locks, beside the agent's own connections.
  shared,
  // As an unchanging file, without locks, journal, write-ahead log or
  // shared-memory file: for a database in write-ahead-log mode whose log is
  // absent (its whole content is in the file, and a shared opening would
  // create the log and the shared-memory file beside it) and for an empty
  // file (a shared opening would delete a log beside it). The file must then
  // be seen unchanged after reading.
  unchanging,
};

// The opening for the file (an absolute path). Throws EngineError naming the
// file when the file or one of its "-journal", "-wal" and "-shm" companions
// that exist is not a regular file (SQLite would open a FIFO and wait on it
// without end), or when a "-wal" has no "-shm" beside it (SQLite would create
// one). A file that cannot be opened gets a shared opening, so that SQLite
// reports it as it does any other.
Opening opening(const std::string& path);

}  // namespace pendrel::H
