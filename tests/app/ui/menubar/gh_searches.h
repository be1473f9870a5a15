// The gh calls of the contribution cache for the repository octo/site and the user octo, and their answers.
#pragma once

#include <string>
#include <vector>

#include "app/model/core/period.h"
#include "core/engine/base/day.h"

namespace pendrel::test {

using GhArguments = std::vector<std::string>;

inline const GhArguments ghConfigUserCall = {"config", "get", "user", "--host", "github.com"};

// One search over the range's days, which must be in UTC.
inline GhArguments ghSearch(const std::string& endpoint, const std::string& filter, const LedgerRange& range) {
  const std::string last = Day::parse(range.endExclusive).adding(-1).iso();
  return {"api", "--hostname", "github.com", "--method", "GET", endpoint, "-f",
          "q=repo:octo/site author:octo " + filter + ":" + range.start + "T00:00:00Z.." + last + "T23:59:59Z",
          "-F", "per_page=1"};
}
inline GhArguments ghCommitSearch(const LedgerRange& range) {
  return ghSearch("search/commits", "author-date", range);
}
inline GhArguments ghPullRequestSearch(const LedgerRange& range) {
  return ghSearch("search/issues", "is:pr created", range);
}

// A complete search answer with that total.
inline std::string ghSearchTotal(int count) {
  return R"({"total_count": )" + std::to_string(count) + R"(, "incomplete_results": false, "items": []})";
}

}  // namespace pendrel::test
