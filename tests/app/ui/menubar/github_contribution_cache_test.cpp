// The contribution cache against a fake gh and a fake clock: sharing, prefetching, accounts and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/runner/ledger_runner.h"
#include "app/ui/menubar/core/github_contribution_file.h"
#include "app/ui/menubar/core/github_refresh_plan.h"
#include "app/ui/menubar/github_contribution_cache.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/menubar/gh_searches.h"
#include "tests/support/fake_gh.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::FakeGh;
using Arguments = test::GhArguments;
using test::ghCommitSearch;
using test::ghPullRequestSearch;
using test::ghSearchTotal;

// Wednesday 2026-12-16, 12:00 UTC.
constexpr double wednesday = 1797422400;
const Arguments networkCall = {"api", "--hostname", "github.com", "user", "--jq", ".login"};
const LedgerRange custom{"2026-11-03", "2026-11-05", "UTC"};

class GitHubContributionCacheTest : public ::testing::Test {
 protected:
  GitHubContributionCacheTest() : config_("GH_CONFIG_DIR", account_.path()) {
    test::application();
    account_.write("hosts.yml", "github.com:\n    user: octo\n");
    gh_.answer(test::ghConfigUserCall, FakeGh::Answer{"Octo\n"});
  }
  ~GitHubContributionCacheTest() override { Ledger::waitForAll(); }

  std::unique_ptr<GitHubContributionCache> makeCache() {
    return std::make_unique<GitHubContributionCache>(cacheRoot_.path(), [this] { return now_; });
  }
  void answerSearches(const LedgerRange& range, int commits, int pullRequests, double delay = 0) {
    gh_.answer(ghCommitSearch(range), FakeGh::Answer{ghSearchTotal(commits), 0, "", delay});
    gh_.answer(ghPullRequestSearch(range), FakeGh::Answer{ghSearchTotal(pullRequests), 0, "", delay});
  }
  // Runs prepare to its end.
  void prepare(GitHubContributionCache& cache, const std::string& repo, const LedgerRange& range,
               std::optional<double> refreshedAt = std::nullopt) {
    bool done = false;
    cache.prepare(repo, range, refreshedAt, [] { return false; }, [&] { done = true; });
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
  }
  std::vector<Arguments> searches() const {
    std::vector<Arguments> found;
    for (const auto& call : gh_.calls()) {
      if (call.size() > 5 && call[5].starts_with("search/")) found.push_back(call);
    }
    return found;
  }
  std::size_t searchesOf(const LedgerRange& range) const {
    const auto made = searches();
    return std::count(made.begin(), made.end(), ghCommitSearch(range)) +
           std::count(made.begin(), made.end(), ghPullRequestSearch(range));
  }
  std::vector<LedgerRange> presets() const {
    std::vector<LedgerRange> ranges;
    for (const Period& period : Period::presets()) {
      ranges.push_back(period.range("UTC", static_cast<std::int64_t>(now_ * 1000)));
    }
    return ranges;
  }
  // A new sign-in rewrites the account file: another inode, size and time.
  void signInAgain() {
    const std::string path = account_ / "hosts.yml";
    std::filesystem::remove(path);
    account_.write("hosts.yml", "github.com:\n    user: octo\n    git_protocol: https\n");
  }

  test::TempFolder account_;
  test::TempFolder cacheRoot_;
  test::ScopedVariable config_;
  FakeGh gh_;
  double now_ = wednesday;
};

TEST_F(GitHubContributionCacheTest, FetchesTheGivenRangeThenEachPresetAndWritesThemAll) {
  answerSearches(custom, 3, 1);
  for (const LedgerRange& range : presets()) answerSearches(range, 5, 2);
  auto cache = makeCache();
  EXPECT_FALSE(cache->counts("octo/site", custom).commits);

  int changes = 0;
  QObject::connect(cache.get(), &GitHubContributionCache::changed, [&] { ++changes; });
  prepare(*cache, "Octo/Site.git", custom);

  std::vector<Arguments> expected{ghCommitSearch(custom), ghPullRequestSearch(custom)};
  for (const LedgerRange& range : presets()) {
    expected.push_back(ghCommitSearch(range));
    expected.push_back(ghPullRequestSearch(range));
  }
  auto made = searches();
  // The two searches of one fetch run at once.
  for (std::size_t i = 0; i + 1 < made.size(); i += 2) {
    if (made[i][5] == "search/issues") std::swap(made[i], made[i + 1]);
  }
  EXPECT_EQ(made, expected);
  EXPECT_EQ(changes, 8);  // the user, then each of seven ranges

  const auto counts = cache->counts("OCTO/site", custom);
  EXPECT_EQ(counts.commits, 3);
  EXPECT_EQ(counts.pullRequests, 1);
  const auto written = GitHubContributionFile::read(GitHubContributionFile::path(cacheRoot_.path()));
  ASSERT_EQ(written.size(), 7u);
  for (const auto& [key, entry] : written) {
    EXPECT_EQ(key.author, "octo");
    EXPECT_EQ(entry.commits->fetchedAt, wednesday);
  }

  // All fresh: nothing more is asked of gh, and a new cache shows the file's counts.
  const auto calls = gh_.calls().size();
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(gh_.calls().size(), calls);
  auto reloaded = makeCache();
  prepare(*reloaded, "octo/site", custom);
  EXPECT_EQ(reloaded->counts("octo/site", presets()[0]).commits, 5);
  EXPECT_EQ(searches().size(), expected.size());
}

TEST_F(GitHubContributionCacheTest, AGivenRangeEqualToAPresetIsFetchedOnceAndFirst) {
  const auto ranges = presets();
  for (const LedgerRange& range : ranges) answerSearches(range, 5, 2);
  auto cache = makeCache();
  prepare(*cache, "octo/site", ranges[1]);
  const auto made = searches();
  ASSERT_EQ(made.size(), 12u);
  EXPECT_TRUE(made[0] == ghCommitSearch(ranges[1]) || made[0] == ghPullRequestSearch(ranges[1]));
  EXPECT_TRUE(made[2] == ghCommitSearch(ranges[0]) || made[2] == ghPullRequestSearch(ranges[0]));
}

TEST_F(GitHubContributionCacheTest, TwoCallersShareOneFetchAndOneUserLookup) {
  answerSearches(custom, 3, 1, 0.5);
  auto cache = makeCache();
  int done = 0;
  for (int i = 0; i < 2; ++i) cache->prepare("octo/site", custom, std::nullopt, [] { return false; }, [&] { ++done; });
  ASSERT_TRUE(test::processEventsUntil([&] { return done == 2; }));
  // The range once, then the first preset once for both; unanswered, it ends both preparations.
  EXPECT_EQ(searchesOf(custom), 2u);
  EXPECT_EQ(searchesOf(presets()[0]), 2u);
  EXPECT_EQ(searches().size(), 4u);
  std::size_t lookups = 0;
  for (const auto& call : gh_.calls()) lookups += call == test::ghConfigUserCall;
  EXPECT_EQ(lookups, 1u);
  EXPECT_EQ(cache->counts("octo/site", custom).commits, 3);
}

TEST_F(GitHubContributionCacheTest, ANewSignInHidesTheCountsUntilTheUserIsFoundAgain) {
  answerSearches(custom, 3, 1);
  auto cache = makeCache();
  prepare(*cache, "octo/site", custom);
  ASSERT_EQ(cache->counts("octo/site", custom).commits, 3);

  signInAgain();
  EXPECT_FALSE(cache->counts("octo/site", custom).commits);
  EXPECT_FALSE(cache->counts("octo/site", custom).pullRequests);
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(cache->counts("octo/site", custom).commits, 3);
}

TEST_F(GitHubContributionCacheTest, CountsOfAnAccountThatChangedDuringTheFetchAreDropped) {
  answerSearches(custom, 3, 1, 1.0);
  auto cache = makeCache();
  bool done = false;
  cache->prepare("octo/site", custom, std::nullopt, [] { return false; }, [&] { done = true; });
  ASSERT_TRUE(test::processEventsUntil([&] { return !searches().empty(); }));
  signInAgain();
  ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
  EXPECT_TRUE(cache->store().entries().empty());
  EXPECT_FALSE(std::filesystem::exists(GitHubContributionFile::path(cacheRoot_.path())));
}

TEST_F(GitHubContributionCacheTest, SignedOutGhFetchesNothingAndIsAskedAgainAfterAMinute) {
  FakeGh signedOut;  // first on PATH, with no answers: every call fails
  auto cache = makeCache();
  prepare(*cache, "octo/site", custom);
  ASSERT_TRUE(cache->identity());
  EXPECT_FALSE(cache->identity()->author);
  EXPECT_EQ(signedOut.calls(), (std::vector<Arguments>{test::ghConfigUserCall, networkCall}));

  now_ += 59;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(signedOut.calls().size(), 2u);
  now_ += 1;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(signedOut.calls().size(), 4u);
  EXPECT_FALSE(cache->counts("octo/site", custom).commits);
}

TEST_F(GitHubContributionCacheTest, AFoundUserIsLookedUpAgainAfterAnHour) {
  answerSearches(custom, 3, 1);
  auto cache = makeCache();
  const auto lookups = [&] {
    const auto calls = gh_.calls();
    return std::count(calls.begin(), calls.end(), test::ghConfigUserCall);
  };
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(lookups(), 1);
  now_ += 3599;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(lookups(), 1);
  now_ += 1;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(lookups(), 2);
  EXPECT_EQ(cache->counts("octo/site", custom).commits, 3);
}

TEST_F(GitHubContributionCacheTest, AMissingCountKeepsTheOtherAndIsFetchedAgain) {
  gh_.answer(ghCommitSearch(custom), FakeGh::Answer{ghSearchTotal(3)});
  gh_.answer(ghPullRequestSearch(custom), FakeGh::Answer{"", 1, "HTTP 502"});
  auto cache = makeCache();
  prepare(*cache, "octo/site", custom);
  auto counts = cache->counts("octo/site", custom);
  EXPECT_EQ(counts.commits, 3);
  EXPECT_FALSE(counts.pullRequests);
  // Stored, so the first preset followed; its failure ended the preparation.
  EXPECT_EQ(searches().size(), 4u);

  now_ += 30;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(searches().size(), 4u) << "the key waits a minute";
  now_ += 30;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(searchesOf(custom), 4u);
}

TEST_F(GitHubContributionCacheTest, StaleAfterADayOrALaterPullRequestRefresh) {
  answerSearches(custom, 3, 1);
  for (const LedgerRange& range : presets()) answerSearches(range, 5, 2);
  auto cache = makeCache();
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(searchesOf(custom), 2u);

  now_ += 23 * 3600;
  prepare(*cache, "octo/site", custom, (wednesday - 10) * 1000);
  EXPECT_EQ(searchesOf(custom), 2u);
  prepare(*cache, "octo/site", custom, (wednesday + 10) * 1000);
  EXPECT_EQ(searchesOf(custom), 4u);
  now_ += 24 * 3600;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(searchesOf(custom), 4u) << "exactly a day old";
  now_ += 1;
  prepare(*cache, "octo/site", custom);
  EXPECT_EQ(searchesOf(custom), 6u);
}

TEST_F(GitHubContributionCacheTest, ARepositoryTextThatIsNoRepositoryDoesNothing) {
  auto cache = makeCache();
  prepare(*cache, "not a repository", custom);
  EXPECT_TRUE(gh_.calls().empty());
}

}  // namespace
}  // namespace pendrel
