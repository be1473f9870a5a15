// Sync: the per-file reading step, applying outcomes in listing order, and the ledger writes of an import.
#include "core/agents/sync.h"

#include <cerrno>
#include <system_error>

#include "core/agents/agent_folders.h"
#include "core/agents/claude_reader.h"
#include "core/agents/codex_reader.h"
#include "core/agents/harness_sources.h"
#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/agents/opencode_reader.h"
#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Sync {
namespace {

// At most this many failure messages are kept; later failures are only counted.
constexpr std::size_t maxSourceErrors = 20;

std::string lastComponent(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The message a failure of reading a file leaves, if any. Every failure defers
// the file: one damaged transcript must not stop the others.
std::optional<std::string> failureMessage(const std::string& name, const std::string& path) {
  try {
    throw;
  } catch (const std::exception& error) {
    if (isMissingOrDenied(error)) return std::nullopt;
    if (const auto* unreadable = dynamic_cast<const UnreadableSource*>(&error)) {
      return name + ": " + unreadable->description();
    }
    if (dynamic_cast<const EngineError*>(&error) || dynamic_cast<const SQLiteError*>(&error)) {
      return name + ": " + error.what();
    }
    const std::string type = dynamic_cast<const Log::FileError*>(&error) ? "FileError" : "Error";
    return name + ": " + lastComponent(path) + ": " + type + ": " + error.what();
  }
}

template <class Reader>
FileSource transcriptSource(const std::string& name, std::vector<std::string> directories, Reader reader) {
  return FileSource{name, std::move(directories),
                    [reader](const std::string& path, ImportStats& stats) {
                      auto records = Log::records(path, stats);
                      return reader(records, Log::transcriptID(path));
                    },
                    {}, false};
}

double nowSeconds() { return static_cast<double>(Values::nowMillis()) / 1000; }

}  // namespace

const std::vector<std::string>& providers() {
  static const std::vector<std::string> ids = {"codex", "claude", "opencode", "amp", "droid", "codebuff", "cline",
                                               "hermes", "pi", "openclaw", "goose", "kilo", "kimi", "qwen",
                                               "copilot", "gemini", "antigravity", "grok", "zcode", "dsh"};
  return ids;
}

std::vector<FileSource> fileSources(const std::optional<std::string>& codex, const std::optional<std::string>& claude) {
  auto roots = AgentLogs::roots(codex, claude);
  std::vector<FileSource> sources = {
      transcriptSource("codex", std::move(roots["codex"]), AgentLogs::codexEntries),
      transcriptSource("claude", std::move(roots["claude"]), AgentLogs::claudeEntries)};
  for (FileSource& source : Harnesses::fileSources()) sources.push_back(std::move(source));
  return sources;
}

FileOutcome readFile(const FileSource& source, const std::string& path, double windowStart,
                     const std::map<std::string, std::string>& signatures) {
  FileOutcome outcome;
  outcome.key = source.name + ":" + Values::resolvedPath(path);
  try {
    if (Log::modified(path) < windowStart) {
      outcome.status = FileOutcome::Status::outsideWindow;
      return outcome;
    }
    outcome.signature = source.signature(path);
    if (const auto known = signatures.find(outcome.key); known != signatures.end() && known->second == outcome.signature) {
      outcome.status = FileOutcome::Status::unchanged;
      return outcome;
    }
    ImportStats stats;
    outcome.items = source.read(path, stats);
    outcome.ignoredLines = stats.ignoredLines;
    // A file that changed while it was read is left whole for the next import.
    outcome.status = source.signature(path) == outcome.signature ? FileOutcome::Status::read
                                                                 : FileOutcome::Status::deferred;
    if (outcome.status == FileOutcome::Status::deferred) outcome.items.clear();
  } catch (const std::exception&) {
    outcome.status = FileOutcome::Status::deferred;
    outcome.items.clear();
    outcome.error = failureMessage(source.name, path);
  }
  return outcome;
}

JSON run(Database& db, const Options& options, const std::vector<FileSource>& sources) {
  if (options.recentDays && *options.recentDays < 1) throw EngineError::invalid("Recent days must be positive");
  const double windowStart =
      options.recentDays ? nowSeconds() - static_cast<double>(*options.recentDays) * 86400 : 0;
  ImportStats stats;
  db.beginImmediate();
  const std::string stored = Store::setting(db, "importer_version", "1");
  std::optional<int> version;
  try {
    std::size_t used = 0;
    version = std::stoi(stored, &used);
    if (used != stored.size()) version.reset();
  } catch (const std::exception&) {
    version.reset();
  }
  const bool upgrade = options.provider == "all" && (!version || *version < importerVersion) && !options.recentDays;

  std::map<std::string, std::string> signatures;
  if (!options.rescan && !upgrade) {
    for (const Row& row : db.query("SELECT * FROM sources")) {
      const auto path = row["path"].stringValue();
      const auto signature = row["signature"].stringValue();
      if (path && signature) signatures[*path] = *signature;
    }
  }

  for (const FileSource& source : sources) {
    if (options.provider != "all" && options.provider != source.name) continue;
    std::vector<std::string> existing;
    for (const std::string& folder : source.directories) {
      if (Log::exists(folder)) existing.push_back(folder);
    }
    stats.setDirectories(source.name, std::move(existing));
    for (const std::string& path : source.list()) {
      FileOutcome outcome = readFile(source, path, windowStart, signatures);
      stats.ignoredLines += outcome.ignoredLines;
      switch (outcome.status) {
        case FileOutcome::Status::outsideWindow: ++stats.filesOutsideWindow; break;
        case FileOutcome::Status::unchanged: ++stats.filesUnchanged; break;
        case FileOutcome::Status::deferred:
          ++stats.filesDeferred;
          if (outcome.error && stats.sourceErrors.size() < maxSourceErrors) stats.sourceErrors.push_back(*outcome.error);
          break;
        case FileOutcome::Status::read:
          store(db, outcome.items);
          db.execute("INSERT OR REPLACE INTO sources VALUES (?, ?)", {outcome.key, outcome.signature});
          ++stats.filesRead;
          stats.eventsProcessed += static_cast<std::int64_t>(outcome.items.size());
          signatures[outcome.key] = outcome.signature;
          break;
      }
    }
  }
  if (options.provider == "all" || options.provider == "opencode") {
    AgentLogs::syncOpenCode(db, stats, options.opencode, static_cast<std::int64_t>(windowStart * 1000));
  }
  dropReplicas(db);
  if (upgrade) Store::setSetting(db, "importer_version", std::to_string(importerVersion));
  return stats.json();
}

void store(Database& db, const std::vector<ImportItem>& items) {
  for (const ImportItem& item : items) {
    if (const auto* entry = std::get_if<ImportItem::Entry>(&item.value)) {
      if (entry->inherit) {
        const auto found = db.first("SELECT project FROM entries WHERE id = ?", {*entry->inherit});
        const auto project = found ? (*found)["project"].stringValue() : std::nullopt;
        if (project && !project->empty()) {
          Store::EntryFields row = entry->row;
          row["project"] = *project;
          Store::addEntry(db, row, true);
          continue;
        }
      }
      Store::addEntry(db, entry->row, true);
    } else if (const auto* removal = std::get_if<ImportItem::Remove>(&item.value)) {
      db.execute("DELETE FROM entries WHERE id = ?", {removal->id});
    } else {
      const auto& limits = std::get<ImportItem::Limits>(item.value);
      rememberLimits(db, limits.provider, limits.document);
    }
  }
}

void rememberLimits(Database& db, const std::string& provider, const JSON& limits) {
  const std::string key = provider + "_rate_limits";
  JSON stored = JSON::object();
  try {
    stored = JSON::parse(Store::setting(db, key, "{}"));
  } catch (const EngineError&) {
  }
  const double observed = limits["observed_at"].doubleValue().value_or(0);
  const double previous = stored["observed_at"].doubleValue().value_or(0);
  if (previous <= observed) Store::setSetting(db, key, limits.pythonText(std::nullopt, true));
}

void dropReplicas(Database& db) {
  db.execute(
      "DELETE FROM entries WHERE replica = 1 AND dedupe_key IS NOT NULL AND EXISTS (SELECT 1 FROM entries AS "
      "original WHERE original.dedupe_key = entries.dedupe_key AND original.provider = entries.provider AND "
      "original.replica = 0 AND original.id <> entries.id)");
}

bool isMissingOrDenied(const std::exception& error) {
  if (const auto* file = dynamic_cast<const Log::FileError*>(&error)) {
    return file->kind() != Log::FileError::Kind::otherReadFailure;
  }
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    const int code = system->code().value();
    return system->code().category() == std::generic_category() && (code == EPERM || code == ENOENT || code == EACCES);
  }
  return false;
}

}  // namespace pendrel::Sync
