// Log: shared field readers, entry metadata, the canonical-folder cache and token normalisation.
#include "core/agents/log_values.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"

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

std::optional<std::string_view> stringOf(const JSON& value) {
  if (const std::string* string = value.string()) return *string;
  return std::nullopt;
}

std::optional<std::string_view> stringOf(JSONView value) { return value.string(); }

// The field readers below, alike for a tree and a tape.
template <class Value>
std::optional<std::string_view> nonBlank(const Value& value) {
  const auto string = stringOf(value);
  if (!string || pythonBlank(*string)) return std::nullopt;
  return string;
}

template <class Value>
std::optional<std::string> copied(const Value& value) {
  const auto view = nonBlank(value);
  if (!view) return std::nullopt;
  return std::string(*view);
}

template <class Value>
std::int64_t countOf(const Value& value) {
  if (value.kind() != JSON::Kind::integer) return 0;
  const std::int64_t count = *value.intValue();
  return count >= 0 && count <= largestCount ? count : 0;
}

template <class Value>
TokenCounts usageOf(const Value& usage, const std::string& provider) {
  return normalizedCounts([&](const char* name) { return number(usage[name]); }, provider);
}

}  // namespace

const JSON& obj(const JSON& value) {
  static const JSON empty = JSON::object();
  return value.kind() == JSON::Kind::object ? value : empty;
}

JSONView obj(JSONView value) { return value.kind() == JSON::Kind::object ? value : JSONView::emptyObject(); }

std::optional<std::string> text(const JSON& value) { return copied(value); }

std::optional<std::string> text(JSONView value) { return copied(value); }

std::optional<std::string_view> textView(const JSON& value) { return nonBlank(value); }

std::optional<std::string_view> textView(JSONView value) { return nonBlank(value); }

std::int64_t number(const JSON& value) { return countOf(value); }

std::int64_t number(JSONView value) { return countOf(value); }

std::optional<std::int64_t> moment(JSONView value) {
  // Kept: a copy of the zone would cost about a tenth of reading a usual time.
  static const TimeZone utc = TimeZone::utc();
  if (const auto text = value.string()) return Values::parseAt(*text, utc);
  // A number's tree value holds no room: it is made for the tree's reading.
  if (value.kind() == JSON::Kind::integer || value.kind() == JSON::Kind::real) return Values::parseAt(value.json());
  return std::nullopt;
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

TokenCounts normalizedUsage(const JSON& usage, const std::string& provider) { return usageOf(usage, provider); }

TokenCounts normalizedUsage(JSONView usage, const std::string& provider) { return usageOf(usage, provider); }

PlacedColumns placed(const Columns& columns) {
  PlacedColumns result;
  for (const auto& [name, value] : columns) {
    const std::size_t column = Schema::entryField(name);
    if (column < Schema::entryFields.size()) result.emplace_back(column, value);
  }
  return result;
}

void setColumns(ImportRow::Builder& row, const PlacedColumns& columns) {
  for (const auto& [column, value] : columns) row.set(column, value);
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
