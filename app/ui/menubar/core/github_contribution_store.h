// GitHubContributionStore: the cached counts in memory and in counts.json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/ui/menubar/core/github_contribution_records.h"

namespace pendrel {

// Loaded whole from the file at construction and written whole after each
// change that asks for it; without a cache root it lives in memory only.
class GitHubContributionStore {
 public:
  using Key = GitHubContributions::Key;
  using Entry = GitHubContributions::Entry;
  using Moment = GitHubContributions::Moment;

  static constexpr std::size_t maxEntries = 512;
  // Entries not updated for 30 days are dropped when the file is written.
  static constexpr double keptSeconds = 2592000;

  explicit GitHubContributionStore(const std::optional<std::string>& cacheRoot);

  const std::optional<std::string>& file() const { return file_; }
  const std::unordered_map<Key, Entry>& entries() const { return entries_; }
  const Entry* find(const Key& key) const;

  // Whether the key has both counts, each fetched at or after `threshold`.
  bool isFresh(const Key& key, Moment threshold) const;
  // Each present count replaces the key's count of that side, as fetched at
  // `at`; an absent one leaves the earlier count as it was.
  void record(const Key& key, std::optional<std::int64_t> commits, std::optional<std::int64_t> pullRequests,
              Moment at);
  // Keeps the 512 most recently updated entries of the last 30 days, in
  // memory and in the file. A failure to write leaves the file as it was and
  // memory as it is now.
  void persist(Moment now);

 private:
  std::optional<std::string> file_;
  std::unordered_map<Key, Entry> entries_;
};

}  // namespace pendrel
