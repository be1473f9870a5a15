// Writing and strictly reading the entries of counts.json.
#include "app/ui/menubar/core/github_contribution_file.h"

#include <filesystem>

#include "core/engine/base/json.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"

namespace pendrel::GitHubContributionFile {

using GitHubContributions::Count;
using GitHubContributions::Entry;
using GitHubContributions::Key;
using GitHubContributions::referenceDateOffset;

namespace {

// Thrown inside decoding only: one bad element empties the whole cache.
struct Malformed {};

JSON countJSON(const Count& count) {
  return JSON::object({{"value", static_cast<long long>(count.value)},
                       {"fetchedAt", count.fetchedAt - referenceDateOffset}});
}

JSON entryJSON(const Entry& entry) {
  JSON range = JSON::object({{"start", entry.key.range.start},
                             {"endExclusive", entry.key.range.endExclusive},
                             {"timezone", entry.key.range.timezone}});
  JSON object = JSON::object(
      {{"key", JSON::object({{"repo", entry.key.repo}, {"author", entry.key.author}, {"range", std::move(range)}})}});
  if (entry.commits) object.set("commits", countJSON(*entry.commits));
  if (entry.pullRequests) object.set("pullRequests", countJSON(*entry.pullRequests));
  return object;
}

const JSON& member(const JSON& object, std::string_view name, JSON::Kind kind) {
  const JSON& value = object[name];
  if (value.kind() != kind) throw Malformed{};
  return value;
}

std::string text(const JSON& object, std::string_view name) {
  return *member(object, name, JSON::Kind::string).stringValue();
}

std::optional<Count> count(const JSON& entry, std::string_view name) {
  const JSON& value = entry[name];
  if (value.isNull()) return std::nullopt;
  if (value.kind() != JSON::Kind::object) throw Malformed{};
  const auto number = value["value"].intValue();
  const auto fetchedAt = value["fetchedAt"].doubleValue();
  if (!number || !fetchedAt) throw Malformed{};
  return Count{*number, *fetchedAt + referenceDateOffset};
}

Entry decodeEntry(const JSON& element) {
  if (element.kind() != JSON::Kind::object) throw Malformed{};
  const JSON& key = member(element, "key", JSON::Kind::object);
  const JSON& range = member(key, "range", JSON::Kind::object);
  Entry entry;
  entry.key = {text(key, "repo"), text(key, "author"),
               {text(range, "start"), text(range, "endExclusive"), text(range, "timezone")}};
  entry.commits = count(element, "commits");
  entry.pullRequests = count(element, "pullRequests");
  return entry;
}

}  // namespace

std::string path(const std::string& cacheRoot) {
  return joinPath(cacheRoot, "com.velmorrow.pendrel/GitHub-contributions-v1/counts.json");
}

std::string encode(const std::vector<Entry>& entries) {
  JSON array = JSON::array();
  for (const Entry& entry : entries) array.append(entryJSON(entry));
  return std::move(array).compactText();
}

std::optional<std::unordered_map<Key, Entry>> decode(std::string_view text) {
  const auto parsed = JSON::tryParse(text);
  if (!parsed || parsed->kind() != JSON::Kind::array) return std::nullopt;
  std::unordered_map<Key, Entry> entries;
  try {
    for (const JSON& element : *parsed->arrayValue()) {
      Entry entry = decodeEntry(element);
      const auto [place, added] = entries.try_emplace(entry.key, entry);
      if (!added && entry.lastUpdated() >= place->second.lastUpdated()) place->second = std::move(entry);
    }
  } catch (const Malformed&) {
    return std::nullopt;
  }
  return entries;
}

std::unordered_map<Key, Entry> read(const std::string& path) {
  const auto bytes = readRegularFile(path);
  if (!bytes) return {};
  return decode(*bytes).value_or(std::unordered_map<Key, Entry>{});
}

void write(const std::string& path, const std::vector<Entry>& entries) {
  createPrivateFolders(std::filesystem::path(path).parent_path().string());
  // A damaged file reads as an empty cache: its counts are fetched again.
  replaceFile(path, encode(entries), FileDurability::unsynced);
}

}  // namespace pendrel::GitHubContributionFile
