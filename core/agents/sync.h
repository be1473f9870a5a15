// Sync: one import of the agents' histories into the ledger, incremental by file signatures.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Sync {

// The "importer_version" a full import records; below it the next full import reads everything again.
inline constexpr int importerVersion = 3;
// The agent ids, in the order the command line offers them.
const std::vector<std::string>& providers();

struct Options {
  std::string provider = "all";
  std::optional<std::string> codex;
  std::optional<std::string> claude;
  std::optional<std::int64_t> recentDays;
  std::optional<std::string> opencode;
  bool rescan = false;
};

// The file sources in processing order: Codex, Claude Code, then the harnesses.
std::vector<FileSource> fileSources(const std::optional<std::string>& codex, const std::optional<std::string>& claude);

// What reading one listed file came to, before anything touches the ledger.
struct FileOutcome {
  enum class Status { outsideWindow, unchanged, read, deferred };
  Status status = Status::deferred;
  // The sources key and the signature taken before reading.
  std::string key;
  std::string signature;
  std::vector<ImportItem> items;
  std::int64_t ignoredLines = 0;
  // The message a failure leaves in the statistics, if any.
  std::optional<std::string> error;
};

// The window test, the two signatures and the read of one file. Any failure
// of reading the file defers it; nothing here writes to the ledger or to
// shared state.
FileOutcome readFile(const FileSource& source, const std::string& path, double windowStart,
                     const std::map<std::string, std::string>& signatures);

// One import over the given sources (fileSources() for the operation), then
// the OpenCode databases; opens an immediate transaction that the caller commits. Returns the statistics document.
JSON run(Database& db, const Options& options, const std::vector<FileSource>& sources);

// Applies items in order: entries upserted (taking an inherited project),
// removals deleted, rate limits remembered.
void store(Database& db, const std::vector<ImportItem>& items);
// Stores a rate-limit observation unless a later one is stored already.
void rememberLimits(Database& db, const std::string& provider, const JSON& limits);
// Deletes replica rows whose call another row of the provider records.
void dropReplicas(Database& db);
// The file errors "no such file" and "no permission to read", and EPERM, ENOENT, EACCES.
bool isMissingOrDenied(const std::exception& error);

}  // namespace pendrel::Sync
