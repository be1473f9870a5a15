// Freshness and the order of ranges a preparation fetches.
#include "app/ui/menubar/core/github_refresh_plan.h"

#include <algorithm>

namespace pendrel::GitHubRefreshPlan {

GitHubContributions::Moment refreshed(std::optional<double> refreshedAtMillis) {
  return refreshedAtMillis ? *refreshedAtMillis / 1000 : GitHubContributions::distantPast;
}

GitHubContributions::Moment threshold(GitHubContributions::Moment now, std::optional<double> refreshedAtMillis) {
  return std::max(refreshed(refreshedAtMillis), now - 86400);
}

std::vector<LedgerRange> ranges(const LedgerRange& given, std::int64_t nowMillis) {
  std::vector<LedgerRange> result{given};
  for (const Period& period : Period::presets()) {
    LedgerRange range = period.range(given.timezone, nowMillis);
    if (range != given) result.push_back(std::move(range));
  }
  return result;
}

}  // namespace pendrel::GitHubRefreshPlan
