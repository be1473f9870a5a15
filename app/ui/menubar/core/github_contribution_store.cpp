// Looking up, recording, trimming and writing the cached contribution counts.
#include "app/ui/menubar/core/github_contribution_store.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/ui/menubar/core/github_contribution_file.h"

namespace pendrel {

GitHubContributionStore::GitHubContributionStore(const std::optional<std::string>& cacheRoot) {
  if (!cacheRoot) return;
  file_ = GitHubContributionFile::path(*cacheRoot);
  entries_ = GitHubContributionFile::read(*file_);
}

const GitHubContributionStore::Entry* GitHubContributionStore::find(const Key& key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

bool GitHubContributionStore::isFresh(const Key& key, Moment threshold) const {
  const Entry* entry = find(key);
  return entry && entry->commits && entry->pullRequests && entry->commits->fetchedAt >= threshold &&
         entry->pullRequests->fetchedAt >= threshold;
}

void GitHubContributionStore::record(const Key& key, std::optional<std::int64_t> commits,
                                     std::optional<std::int64_t> pullRequests, Moment at) {
  Entry& entry = entries_.try_emplace(key, Entry{key, std::nullopt, std::nullopt}).first->second;
  if (commits) entry.commits = GitHubContributions::Count{*commits, at};
  if (pullRequests) entry.pullRequests = GitHubContributions::Count{*pullRequests, at};
}

void GitHubContributionStore::persist(Moment now) {
  const Moment cutoff = now - keptSeconds;
  std::vector<Entry> kept;
  for (const auto& [key, entry] : entries_) {
    if (entry.lastUpdated() >= cutoff) kept.push_back(entry);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Entry& a, const Entry& b) { return a.lastUpdated() > b.lastUpdated(); });
  if (kept.size() > maxEntries) kept.resize(maxEntries);
  if (kept.size() < entries_.size()) {
    entries_.clear();
    for (const Entry& entry : kept) entries_.emplace(entry.key, entry);
  }
  if (!file_) return;
  try {
    GitHubContributionFile::write(*file_, kept);
  } catch (const std::exception&) {
    // The counts stay in memory; the next successful fetch writes them again.
  }
}

}  // namespace pendrel
