// Schema: the ledger's tables and indexes, and the one writing open that creates and migrates them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/ledger/database.h"

namespace pendrel::Schema {

// The schema script: 29 tables and 6 indexes, every statement "IF NOT EXISTS".
extern const std::string tables;
// The CREATE statement of focus_rules, exactly as in the script.
extern const std::string focusRules;
// The columns of entries in table order.
inline constexpr std::array<std::string_view, 26> entryFields = {
    "id", "kind", "at", "provider", "model", "session", "folder", "branch", "task",
    "project", "label", "millis", "input", "cached", "cache_write", "output", "cents",
    "reimbursable", "prompt_tokens", "cache_write_1h", "reasoning", "tier", "recorded_usd",
    "web_searches", "dedupe_key", "replica"};
// The position of a column in entryFields; entryFields.size() for no column.
constexpr std::size_t entryField(std::string_view column) {
  std::size_t at = 0;
  while (at < entryFields.size() && entryFields[at] != column) ++at;
  return at;
}
// The entries columns that later versions added, with their declarations, in order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> entryColumns = {{
    {"prompt_tokens", "INTEGER"},
    {"cache_write_1h", "INTEGER NOT NULL DEFAULT 0"},
    {"reasoning", "INTEGER NOT NULL DEFAULT 0"},
    {"tier", "TEXT"},
    {"recorded_usd", "TEXT"},
    {"web_searches", "INTEGER NOT NULL DEFAULT 0"},
    {"dedupe_key", "TEXT"},
    {"replica", "INTEGER NOT NULL DEFAULT 0"},
}};
// The client that receives projects without one.
inline constexpr std::string_view selfClientDefault = "Me";

// The folder that holds a ledger file: its path without the last component
// ("/" for a file at the root, empty for a bare file name).
std::string ledgerFolder(std::string_view path);

// A step of the open that may change the file: `needed` only reads and tells
// whether `run` would change anything; `run` looks at the file again first,
// so that a ledger another process brought up to date meanwhile stays as it is.
struct OpenStep {
  bool (*needed)(Database&);
  void (*run)(Database&);

  bool operator==(const OpenStep&) const = default;
};

// Adds a step of a subsystem above the ledger (the diary's one-time rename),
// run at the end of every open, after those registered before (once: a step
// registered again stays where it was); programs register theirs before
// their first open. Safe from any thread.
void registerOpenStep(OpenStep step);

// Opens the ledger for reading and writing: creates its folder (0700) and file
// (0600) when missing, enforces foreign keys, applies the script and every
// migration, the registered steps last. A ledger that needs none of them is
// only read, in one read transaction; otherwise each migration looks at the
// file first, so what is current is left unchanged. Throws the first failure
// (std::system_error for the folder, SQLiteError, or a step's error); no
// transaction is open on the returned connection.
Database open(const std::string& path);

// Whether every table and index that the statements "CREATE … IF NOT EXISTS"
// of the script name exists as that kind of object, so that running the
// script would change nothing. Reads the indexes of sqlite_master by a
// statement, then the tables from the schema that it leaves the connection.
bool createsNothing(Database& db, std::string_view script);

// The partial indexes on entries.dedupe_key, which only a table with every
// entryColumns can take.
extern const std::string entryIndexes;

// Brings focus_rules to the shape of focusRules: rebuilt when its field check
// lacks 'domain' or its project is NOT NULL, else missing columns added.
void migrateFocusRules(Database& db);
// Adds the missing entryColumns, then entryIndexes.
void migrateEntries(Database& db);
// Adds subscriptions.provider when missing.
void migrateSettingsData(Database& db);
// Gives every project without a client the self client.
void migrateSelfClient(Database& db);

}  // namespace pendrel::Schema
