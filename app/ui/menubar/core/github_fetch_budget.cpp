// The sliding minute of contribution fetches.
#include "app/ui/menubar/core/github_fetch_budget.h"

#include <iterator>

namespace pendrel {

bool GitHubFetchBudget::admit(const Key& key, Moment now, Moment refreshed, bool prefetch) {
  const Moment windowStart = now - windowSeconds;
  while (!recentRequests_.empty() && recentRequests_.front() <= windowStart) recentRequests_.pop_front();
  for (auto attempt = lastAttempts_.begin(); attempt != lastAttempts_.end();) {
    attempt = attempt->second > windowStart ? std::next(attempt) : lastAttempts_.erase(attempt);
  }
  if (const auto last = lastAttempts_.find(key); last != lastAttempts_.end() && last->second >= refreshed) {
    return false;
  }
  if (recentRequests_.size() >= (prefetch ? prefetchLimit : directLimit)) return false;
  recentRequests_.push_back(now);
  lastAttempts_[key] = now;
  return true;
}

}  // namespace pendrel
