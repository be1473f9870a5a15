// SpillDatabase: a private SQLite file in the system's temporary folder for the state one read cannot keep in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"

namespace pendrel::AgentLogs {

// About how much of one file's state a reader keeps in memory, for each kind
// of state, before the rest goes to its SpillDatabase.
inline constexpr std::size_t heldBytes = std::size_t{32} << 20;

// The state a reader keeps for one file grows with the file's records; past
// a bound it moves here. The file is made on first use in the temporary
// folder SQLite picks (SQLITE_TMPDIR, TMPDIR, then /var/tmp or /tmp) and is
// unlinked at once, so it is gone when the connection closes, whether the
// read ended, threw or the process was killed. Few pages stay cached, so its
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

 private:
  std::optional<Database> db_;
  struct Statements;
  std::unique_ptr<Statements> statements_;
};

}  // namespace pendrel::AgentLogs
