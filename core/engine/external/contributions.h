// GitHub sign-in status, the signed-in author and contribution counts, all asked of the user's gh.
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "core/engine/base/json.h"

namespace pendrel::GitHub {

// {"status": "missing"} without an executable gh, {"status": "unavailable"}
// when gh failed to start or took over 15 seconds, {"status": "unverified"}
// when gh reports no sign-in for the site host, else {"status": "connected",
// "login": text or null}. Blocks for up to twice 15 seconds; never throws.
JSON authStatus();

// The signed-in user's login (ASCII letters, digits and hyphens, lower case),
// from gh's configuration when no token variable is set, else from the
// site. Runs on a task of its own; absent when none is readable.
std::future<std::optional<std::string>> contributionAuthor();

// A count is absent when its search failed or came back incomplete.
struct ContributionCounts {
  std::optional<std::int64_t> commits;
  std::optional<std::int64_t> pullRequests;
};

// The author's commits and created pull requests in the repository from
// local midnight of `start` to just before local midnight of `end` (days as
// "YYYY-MM-DD" in the zone `timezone`), through two searches run at once.
// Absent when the repository, gh, the zone or the day range is not usable.
std::future<std::optional<ContributionCounts>> contributionCounts(std::string repo, std::string author,
                                                                  std::string start, std::string end,
                                                                  std::string timezone);

}  // namespace pendrel::GitHub
