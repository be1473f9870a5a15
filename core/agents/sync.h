// Sync: one import of the agents' histories into the ledger, incremental by file signatures.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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
  // Threads reading files; 0: one per core (on many cores, all but one, which the writer keeps).
  unsigned workers = 0;
  // A write batch ends once it has been open this long.
  std::chrono::milliseconds batchSpan{1000};
  // A file whose reader gives more items than this hands them to the writer
  // in batches of this many while it is read, so that a long file is never
  // held whole; fewer reach the writer at once with the file's outcome.
  std::size_t streamBatch = std::size_t{1} << 16;
  // When set, the writer adds to it the time it spent waiting for files to
  // be read (what a benchmark shows as the writer's idle share).
  std::chrono::steady_clock::duration* writerWaited = nullptr;
};

// Sources key -> signature.
using Signatures = std::unordered_map<std::string, std::string>;
class ResolvedFolders;
class StoredSignatures;

// The file sources in processing order: Codex, Claude Code, then the harnesses.
std::vector<FileSource> fileSources(const std::optional<std::string>& codex, const std::optional<std::string>& claude);

// What reading one listed file came to, before anything touches the ledger.
struct FileOutcome {
  // toRead: checked, to be read. pending: another file of this import has
  // the same key; it is decided only after that one is applied.
  enum class Status { outsideWindow, unchanged, read, deferred, toRead, pending };
  Status status = Status::deferred;
  // The sources key and the signature taken before reading.
  std::string key;
  std::string signature;
  // What reading the file is likely to take, in transcript bytes.
  std::uint64_t cost = 0;
  std::vector<ImportItem> items;
  std::int64_t ignoredLines = 0;
  // The message a failure leaves in the statistics, if any.
  std::optional<std::string> error;
  // What a file read leaves in the statistics: the rows or values its reader left out.
  std::vector<std::string> warnings;
};

// What checking one file needs from its import.
struct FileCheck {
  double windowStart = 0;
  // The signatures stored before the import, and those it has applied since
  // (only the writer passes these).
  const StoredSignatures* stored = nullptr;
  const Signatures* applied = nullptr;
  ResolvedFolders* folders = nullptr;
};

// The window test and the signature of one file: one status call serves the
// key, the window and the signature. Gives toRead when the file must be read;
// a failure defers it.
FileOutcome checkFile(const FileSource& source, const std::string& path, const FileCheck& check);
// Where a read hands its items over once `bound` of them wait, when its
// reader makes them as it goes: the outcome then keeps only the last ones.
struct Spill {
  std::size_t bound = 0;
  std::function<void(std::vector<ImportItem>&& batch)> give;
};

// Reads a file that checkFile gave toRead, then takes its signature again
// (a file that changed meanwhile is deferred whole: items handed over by
// `spill` included, which the writer must then drop). Any failure defers it;
// nothing here writes to the ledger. Raising `stop` ends a read early.
void readChecked(const FileSource& source, const std::string& path, FileOutcome& outcome,
                 const std::atomic<bool>* stop, const Spill* spill = nullptr);
// checkFile, then readChecked when the file must be read.
FileOutcome readFile(const FileSource& source, const std::string& path, const FileCheck& check);

// One import over the given sources (fileSources() for the operation), then
// the OpenCode databases. Files are read on worker threads; the calling
// thread alone writes, applying them in batches of about `batchSpan` (inside
// an open transaction, everything joins it) in listing order, except that the
// files of sources with disjoint id prefixes interleave (applyOrder), which
// stores the same and keeps the failure messages in listing order. A long
// file is staged outside the ledger while it is read and stored in one batch
// once read whole, so no batch waits for a read and no reader of the
// ledger sees part of a file. On a failure the workers stop, the open batch
// is rolled back and the error rethrown.
// Returns the statistics document.
JSON run(Database& db, const Options& options, const std::vector<FileSource>& sources);

// Applies items in order: entries upserted (taking an inherited project),
// removals deleted, rate limits remembered.
void store(Database& db, const std::vector<ImportItem>& items);
// Stores a rate-limit observation unless a later one is stored already.
void rememberLimits(Database& db, const std::string& provider, const JSON& limits);
// Deletes replica rows whose call another row of the provider records.
void dropReplicas(Database& db);
// The rows that clean-up reads one by one: what its time grows with.
std::int64_t replicaRows(Database& db);
// The file errors "no such file" and "no permission to read", and EPERM, ENOENT, EACCES.
bool isMissingOrDenied(const std::exception& error);

}  // namespace pendrel::Sync
