// AgentLogs: the OpenCode reader, its SQLite databases (both schema versions) to usage rows and request-window runtime rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/agents/sync_batches.h"
#include "core/engine/ledger/database.h"

namespace pendrel::AgentLogs {

// The databases to read: the explicit path (the argument, else OPENCODE_DB),
// else opencode.db and the opencode-*.db files of the data folder. Existence
// is not tested; ":memory:" gives none.
std::vector<std::string> openCodeDatabases(const std::optional<std::string>& path);
// A message's data longer than this is not read: SQLite's JSON functions
// hold many times a text's length while they read it.
inline constexpr std::uint64_t openCodeDataLimit = std::uint64_t{16} << 20;
// Hands `visit` the assistant messages with a tokens object created since
// `since` (Unix ms), version-1 tables first, each with the length of its
// data ("size"), its id, session id and session folder read through
// boundedColumn(), and its rowid. A message whose data is past
// openCodeDataLimit comes with its length alone, whatever it holds. Throws
// "Unrecognized OpenCode database schema" for a database with neither. Within
// a snapshot (H::readSnapshot), whose connection measures the values.
void openCodeRows(Database& db, std::int64_t since, const std::function<void(Row&&)>& visit);
// Per message its usage row and, when its end is known, its runtime row; a
// message whose data is past the limit, whose id or session id is past
// H::nameBound, or whose tokens object could take more than the read budget
// to parse, adds a line naming it to `unread` instead. A session folder past
// H::folderBound is left out of its messages, with a line naming one of them. The database is only read; every error is thrown.
std::vector<ImportItem> openCodeEntries(const std::string& path, std::int64_t since, std::vector<std::string>& unread);
// The same, each item handed to the sink as it is made.
void openCodeEach(const std::string& path, std::int64_t since, std::vector<std::string>& unread,
                  const ItemSink& sink);
// Stores the rows of every existing database, each id once, through the
// import's batches as they are read; each database is begun with no batch open. A database
// that cannot be read adds a source error; only errors of storing are thrown.
void syncOpenCode(Sync::Batches& batches, ImportStats& stats, const std::optional<std::string>& path,
                  std::int64_t since);

}  // namespace pendrel::AgentLogs
