// Log: shared field readers, entry metadata, the canonical-folder cache and token normalisation.
#include "core/agents/log_values.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "core/engine/base/text.h"
#include "core/engine/base/values.h"

namespace pendrel::Log {
namespace {

constexpr std::size_t folderCacheSize = 2048;

std::mutex folderLock;
std::unordered_map<std::string, std::string> folderCache;

SQLValue optionalText(const std::optional<std::string>& text) { return text ? SQLValue(*text) : SQLValue(); }

// Every record of a session carries the same branch, and the ticket search
// runs a regular expression; each reading thread keeps its own answers.
std::optional<std::string> taskOf(const std::optional<std::string>& branch) {
  if (!branch) return std::nullopt;
  thread_local std::unordered_map<std::string, std::optional<std::string>> tasks;
  if (tasks.size() > folderCacheSize) tasks.clear();
  const auto [found, added] = tasks.try_emplace(*branch);
  if (added) found->second = Store::taskFromBranch(branch);
  return found->second;
}

}  // namespace

const JSON& obj(const JSON& value) {
  static const JSON empty = JSON::object();
  return value.kind() == JSON::Kind::object ? value : empty;
}

std::optional<std::string> text(const JSON& value) {
  const auto view = textView(value);
  if (!view) return std::nullopt;
  return std::string(*view);
}

std::optional<std::string_view> textView(const JSON& value) {
  const std::string* string = value.string();
  if (string == nullptr || pythonBlank(*string)) return std::nullopt;
  return *string;
}

std::int64_t number(const JSON& value) {
  if (value.kind() != JSON::Kind::integer) return 0;
  const std::int64_t count = *value.intValue();
  return count >= 0 && count <= largestCount ? count : 0;
}

Columns metadata(const std::string& provider, const std::optional<std::string>& session,
                 const std::optional<std::string>& folder, const std::optional<std::string>& branch) {
  return {{"provider", SQLValue(provider)},
          {"session", optionalText(session)},
          {"folder", optionalText(canonicalFolder(folder))},
          {"branch", optionalText(branch)},
          {"task", optionalText(taskOf(branch))}};
}

std::optional<std::string> canonicalFolder(const std::optional<std::string>& folder) {
  if (!folder || !folder->starts_with("/")) return std::nullopt;
  // Held across the resolution too, so one folder is resolved once however many threads ask.
  const std::lock_guard lock(folderLock);
  if (const auto found = folderCache.find(*folder); found != folderCache.end()) return found->second;
  std::string resolved = Values::resolvedPath(*folder);
  if (folderCache.size() > folderCacheSize) folderCache.clear();
  folderCache.emplace(*folder, resolved);
  return resolved;
}

TokenCounts normalizedUsage(const JSON& usage, const std::string& provider) {
  const auto count = [&](const char* name) { return number(usage[name]); };
  if (provider == "claude") {
    return {count("input_tokens"), count("cache_read_input_tokens"), count("cache_creation_input_tokens"),
            count("output_tokens")};
  }
  const std::int64_t input = count("input_tokens");
  const std::int64_t cached = std::min(count("cached_input_tokens"), input);
  const std::int64_t written = std::min(count("cache_write_input_tokens"), input - cached);
  return {input - cached - written, cached, written, count("output_tokens")};
}

Columns tokens(const TokenCounts& counts) {
  Columns columns;
  for (std::size_t i = 0; i < counts.size(); ++i) columns[tokenFields[i]] = SQLValue(counts[i]);
  return columns;
}

void setTokens(ImportRow::Builder& row, const TokenCounts& counts) {
  static constexpr std::array<std::size_t, 4> columns = {entryColumn(tokenFields[0]), entryColumn(tokenFields[1]),
                                                         entryColumn(tokenFields[2]), entryColumn(tokenFields[3])};
  for (std::size_t i = 0; i < counts.size(); ++i) row.set(columns[i], counts[i]);
}

Columns merged(std::initializer_list<Columns> maps) {
  Columns result;
  for (const Columns& map : maps) {
    for (const auto& [column, value] : map) result.insert_or_assign(column, value);
  }
  return result;
}

}  // namespace pendrel::Log
