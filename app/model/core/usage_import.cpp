// The sync statistics read with their fallbacks, and the import's warning text.
#include "app/model/core/usage_import.h"

#include <algorithm>

#include "app/model/core/decoding.h"
#include "core/engine/base/json.h"

namespace pendrel::UsageImport {
namespace {

// A list whose every element is a text, else nothing.
std::optional<std::vector<std::string>> texts(const JSON& json) {
  const JSON::Array* items = json.arrayValue();
  if (!items) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(items->size());
  for (const JSON& item : *items) {
    const std::string* text = item.string();
    if (!text) return std::nullopt;
    out.push_back(*text);
  }
  return out;
}

// An object of such lists, else nothing: one faulty value spoils the member.
std::optional<std::map<std::string, std::vector<std::string>>> folders(const JSON& json) {
  const JSON::Object* pairs = json.pairs();
  if (!pairs || json.decimalText()) return std::nullopt;
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [source, value] : *pairs) {
    auto list = texts(value);
    if (!list) return std::nullopt;
    out.try_emplace(source, std::move(*list));
  }
  return out;
}

}  // namespace

SyncStatistics SyncStatistics::read(std::string_view output) {
  const JSON root = Decoding::parse(output);
  SyncStatistics statistics;
  if (!root.pairs() || root.decimalText()) return statistics;
  if (auto found = folders(root["directories"])) statistics.directories = std::move(*found);
  statistics.filesDeferred = root["files_deferred"].intValue().value_or(0);
  if (auto errors = texts(root["source_errors"])) statistics.sourceErrors = std::move(*errors);
  statistics.eventsProcessed = root["events_processed"].intValue();
  return statistics;
}

std::optional<std::string> sourceMessage(const SyncStatistics& statistics, bool demo) {
  if (!statistics.sourceErrors.empty()) return statistics.sourceErrors.front();
  const bool nothingFound = std::all_of(statistics.directories.begin(), statistics.directories.end(),
                                        [](const auto& source) { return source.second.empty(); });
  if (nothingFound && !demo) return std::string(noHistoryFound);
  if (statistics.filesDeferred >= 1) {
    return std::to_string(statistics.filesDeferred) +
           " history files are still changing. Refresh again when the runs finish.";
  }
  return std::nullopt;
}

bool refreshesPrices(bool showsModels, const SyncStatistics& statistics) {
  return showsModels || statistics.eventsProcessed.value_or(0) > 0;
}

}  // namespace pendrel::UsageImport
