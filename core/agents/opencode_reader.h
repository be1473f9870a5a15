// AgentLogs: the OpenCode reader, its SQLite databases (both schema versions) to usage rows and request-window runtime rows.
#pragma once

#include <cstdint>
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
// The assistant messages with a tokens object created since `since` (Unix
// ms), version-1 tables first. Throws "Unrecognized OpenCode database
// schema" for a database with neither.
std::vector<Row> openCodeRows(Database& db, std::int64_t since);
// Per message its usage row and, when its end is known, its runtime row.
// The database is only read; every error is thrown.
std::vector<ImportItem> openCodeEntries(const std::string& path, std::int64_t since);
// Stores the rows of every existing database, each id once, through the
// import's batches; each database is read with no batch open. A database
// that cannot be read adds a source error; only errors of storing are thrown.
void syncOpenCode(Sync::Batches& batches, ImportStats& stats, const std::optional<std::string>& path,
                  std::int64_t since);

}  // namespace pendrel::AgentLogs
