// What one preparation of GitHub contribution counts fetches, and when counts are fresh enough.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/model/core/period.h"
#include "app/ui/menubar/core/github_contribution_records.h"

namespace pendrel::GitHubRefreshPlan {

// The project's last pull-request refresh (milliseconds since 1970) as a
// moment; the distant past when it never was.
GitHubContributions::Moment refreshed(std::optional<double> refreshedAtMillis);

// Counts fetched at or after this are fresh: the later of the last
// pull-request refresh and a day before now.
GitHubContributions::Moment threshold(GitHubContributions::Moment now, std::optional<double> refreshedAtMillis);

// The given range, then the six preset periods' ranges in the given range's
// zone at `nowMillis`, leaving out those equal to the given range.
std::vector<LedgerRange> ranges(const LedgerRange& given, std::int64_t nowMillis);

}  // namespace pendrel::GitHubRefreshPlan
