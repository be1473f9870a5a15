// SpillDatabase: a private SQLite file in the import's spill folder for the state one read cannot keep in memory.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"

namespace pendrel::AgentLogs {

// About how much of one file's state a reader keeps in memory, for each kind
// of state, before the rest goes to its SpillDatabase.
inline constexpr std::size_t heldBytes = std::size_t{32} << 20;

// The folder of the spill files: "pendrel-spill-<uid>" in the temporary
// folder SQLite would pick (SQLITE_TMPDIR, TMPDIR, then /var/tmp, /usr/tmp or
// /tmp, the first that is a folder this process may write).
std::string spillFolder();

// Removes the files that spills of processes no longer running left in the
// spill folder: a process killed between making a file and unlinking it
// leaves it there, empty. A sync calls it first. Answers how many it removed;
// a folder that is missing, or is not a private folder of this user, is left
// alone.
std::size_t removeLeftSpills();

// For SQLite's "database or disk is full" met while `file` was read (a
// reader writes nothing but its spill files), the message that the file is
// deferred for a full spill folder, naming the folder and the file; nothing
// for any other error.
std::optional<std::string> spillFolderFull(const std::exception& error, std::string_view file);

// The state a reader keeps for one file grows with the file's records; past
// a bound it moves here. The file, and every other temporary file SQLite
// makes for it (a sort that outgrows its memory), is made on first use in
// spillFolder(), named after this process, and unlinked at once, so it is
// gone when the connection closes, whether the read ended or threw. A
// process killed between making a file and unlinking it leaves it in the
// folder, where removeLeftSpills() finds it. Few pages stay cached, so its
// memory does not grow with what it holds.
class SpillDatabase {
 public:
  SpillDatabase();
  ~SpillDatabase();
  SpillDatabase(const SpillDatabase&) = delete;
  SpillDatabase& operator=(const SpillDatabase&) = delete;

  // The connection, opened (inside a transaction that is never committed) on first use.
  Database& db();
  // One statement, prepared once and kept until the file goes.
  PreparedStatement& statement(std::string_view sql);

  // The number these bytes are kept under: the same bytes give the same
  // number, so a value many rows share is written once.
  std::int64_t intern(std::string_view bytes);
  // The bytes kept under the number.
  std::string interned(std::int64_t number);

  // For tests: the room each spill database opened from now on may take in
  // its file, in bytes, past which its writes fail as on a full folder
  // ("database or disk is full"); nothing for no limit but the folder's own.
  static void limitRoom(std::optional<std::uint64_t> bytes);

 private:
  std::optional<Database> db_;
  struct Statements;
  std::unique_ptr<Statements> statements_;
};

}  // namespace pendrel::AgentLogs
