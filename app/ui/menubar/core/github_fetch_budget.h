// GitHubFetchBudget: how many contribution fetches may start per minute, and when one key may be fetched again.
#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "app/ui/menubar/core/github_contribution_records.h"

namespace pendrel {

// Each fetch makes two searches, and the site allows only a few searches a
// minute: fetches the user waits for may use 14 of each minute, prefetches 10.
class GitHubFetchBudget {
 public:
  using Key = GitHubContributions::Key;
  using Moment = GitHubContributions::Moment;

  static constexpr double windowSeconds = 60;
  static constexpr std::size_t directLimit = 14;
  static constexpr std::size_t prefetchLimit = 10;

  // Forgets starts at or before now − 60 s. Refuses when the key's last
  // start is at or after `refreshed` (the project's last pull-request
  // refresh), or when the window already holds the limit; otherwise counts a
  // start of the key at `now` and allows it.
  bool admit(const Key& key, Moment now, Moment refreshed, bool prefetch);

 private:
  // Oldest first.
  std::deque<Moment> recentRequests_;
  std::unordered_map<Key, Moment> lastAttempts_;
};

}  // namespace pendrel
