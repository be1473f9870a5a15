// UsageImport: what the model reads of an agent-history import's statistics, and the warning it shows for them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::UsageImport {

// The members of the sync command's output that the model reads. A member
// that is missing or of another type reads as its fallback: no folders,
// nothing deferred, no errors, no events.
struct SyncStatistics {
  // The history folders found, per source.
  std::map<std::string, std::vector<std::string>> directories;
  // History files left for later because they are still being written.
  std::int64_t filesDeferred = 0;
  std::vector<std::string> sourceErrors;
  std::optional<std::int64_t> eventsProcessed;

  // Reads the output; a top level other than an object (an array, say)
  // counts as an object without members. Throws DecodingError with the
  // parser's message when the output is not JSON at all.
  static SyncStatistics read(std::string_view output);
};

inline constexpr std::string_view noHistoryFound = "No local agent history found.";

// The warning after an import: the first source error; else, outside the
// demo, that no history folder holds anything; else how many files are
// still being written; else nothing.
std::optional<std::string> sourceMessage(const SyncStatistics& statistics, bool demo);

// Whether stale prices are worth fetching: models are shown, or the import read events.
bool refreshesPrices(bool showsModels, const SyncStatistics& statistics);

}  // namespace pendrel::UsageImport
