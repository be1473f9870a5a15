// The per-minute budget of contribution fetches and the wait before a key is fetched again.
#include <gtest/gtest.h>

#include "app/ui/menubar/core/github_fetch_budget.h"
#include "app/ui/menubar/core/github_refresh_plan.h"

namespace pendrel {
namespace {

using GitHubContributions::Key;

constexpr double now = 1800000000;

Key key(int index) { return {"octo/site", "octo", {"2026-01-01", "2026-02-01", std::to_string(index)}}; }

TEST(GitHubFetchBudgetTest, FourteenDirectOrTenPrefetchesAMinute) {
  struct Case {
    std::string label;
    int started;        // direct starts, one a second from now − 59 s
    double at;          // when the next start is asked for
    bool prefetch;
    bool allowed;
  };
  const Case cases[] = {
      {"13 direct, a direct", 13, now, false, true},
      {"14 direct, a direct", 14, now, false, false},
      {"9 in the window, a prefetch", 9, now, true, true},
      {"10 in the window, a prefetch", 10, now, true, false},
      {"14, the oldest exactly 60 s old", 14, now + 1, false, true},
      {"14, the oldest just under 60 s old", 14, now + 0.999, false, false},
      {"10, the oldest exactly 60 s old, a prefetch", 10, now + 1, true, true},
  };
  for (const Case& c : cases) {
    GitHubFetchBudget budget;
    for (int i = 0; i < c.started; ++i) {
      ASSERT_TRUE(budget.admit(key(i), now - 59 + i, GitHubRefreshPlan::refreshed(std::nullopt), false)) << c.label;
    }
    EXPECT_EQ(budget.admit(key(100), c.at, GitHubRefreshPlan::refreshed(std::nullopt), c.prefetch), c.allowed)
        << c.label;
  }
}

TEST(GitHubFetchBudgetTest, AKeyWaitsAMinuteUnlessPullRequestsWereRefreshedAfterItsLastStart) {
  struct Case {
    std::string label;
    double at;
    std::optional<double> refreshedAtMillis;
    bool allowed;
  };
  const Case cases[] = {
      {"again at once", now, std::nullopt, false},
      {"59 s later", now + 59, std::nullopt, false},
      {"60 s later", now + 60, std::nullopt, true},
      {"refreshed after the start", now + 1, (now + 0.5) * 1000, true},
      {"refreshed at the start", now + 1, now * 1000, false},
      {"refreshed before the start", now + 1, (now - 10) * 1000, false},
  };
  for (const Case& c : cases) {
    GitHubFetchBudget budget;
    ASSERT_TRUE(budget.admit(key(1), now, GitHubRefreshPlan::refreshed(std::nullopt), false));
    EXPECT_TRUE(budget.admit(key(2), c.at, GitHubRefreshPlan::refreshed(c.refreshedAtMillis), false)) << c.label;
    EXPECT_EQ(budget.admit(key(1), c.at, GitHubRefreshPlan::refreshed(c.refreshedAtMillis), false), c.allowed)
        << c.label;
  }
}

TEST(GitHubRefreshPlanTest, TheGivenRangeFirstThenEachOtherPreset) {
  // Wednesday 2026-12-16, 12:00 UTC.
  const std::int64_t wednesday = 1797422400000;
  const LedgerRange week = Period(Period::Kind::week).range("UTC", wednesday);
  const LedgerRange custom{"2026-11-03", "2026-11-05", "UTC"};

  std::vector<LedgerRange> presets;
  for (const Period& period : Period::presets()) presets.push_back(period.range("UTC", wednesday));

  auto expected = presets;
  expected.insert(expected.begin(), custom);
  EXPECT_EQ(GitHubRefreshPlan::ranges(custom, wednesday), expected);
  EXPECT_EQ(GitHubRefreshPlan::ranges(week, wednesday), presets);

  const LedgerRange quarter = Period(Period::Kind::quarter).range("UTC", wednesday);
  const auto fromQuarter = GitHubRefreshPlan::ranges(quarter, wednesday);
  ASSERT_EQ(fromQuarter.size(), 6u);
  EXPECT_EQ(fromQuarter[0], quarter);
  EXPECT_EQ(fromQuarter[1], week);
}

}  // namespace
}  // namespace pendrel
