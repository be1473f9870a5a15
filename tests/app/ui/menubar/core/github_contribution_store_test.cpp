// The cached counts: freshness, partial counts, and the trimmed, newest-first file.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/menubar/core/github_contribution_file.h"
#include "app/ui/menubar/core/github_contribution_store.h"
#include "app/ui/menubar/core/github_refresh_plan.h"
#include "core/engine/base/json.h"
#include "core/platform/files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using GitHubContributions::Count;
using GitHubContributions::Entry;
using GitHubContributions::Key;

constexpr double now = 1800000000;
constexpr double hour = 3600;

Key weekKey(int index = 0) {
  return {"octo/site", "octo", {"2026-01-01", "2026-01-0" + std::to_string(2 + index % 7), std::to_string(index)}};
}

TEST(GitHubContributionStoreTest, FreshOnlyWithBothCountsSinceTheLaterOfADayAgoAndTheLastRefresh) {
  struct Case {
    std::string label;
    std::optional<Count> commits;
    std::optional<Count> pullRequests;
    std::optional<double> refreshedAtMillis;
    bool fresh;
  };
  const Case cases[] = {
      {"23 hours old", Count{1, now - 23 * hour}, Count{1, now - 23 * hour}, std::nullopt, true},
      {"exactly a day old", Count{1, now - 24 * hour}, Count{1, now - 24 * hour}, std::nullopt, true},
      {"over a day old", Count{1, now - 24 * hour - 1}, Count{1, now}, std::nullopt, false},
      {"pull requests refreshed later", Count{1, now - hour}, Count{1, now - hour}, (now - hour + 1) * 1000, false},
      {"pull requests refreshed before", Count{1, now - hour}, Count{1, now - hour}, (now - 2 * hour) * 1000, true},
      {"refreshed at the fetch", Count{1, now - hour}, Count{1, now - hour}, (now - hour) * 1000, true},
      {"pull requests never fetched", Count{1, now}, std::nullopt, std::nullopt, false},
      {"commits never fetched", std::nullopt, Count{1, now}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    GitHubContributionStore store(std::nullopt);
    store.record(weekKey(), std::nullopt, std::nullopt, 0);
    if (c.commits) store.record(weekKey(), c.commits->value, std::nullopt, c.commits->fetchedAt);
    if (c.pullRequests) store.record(weekKey(), std::nullopt, c.pullRequests->value, c.pullRequests->fetchedAt);
    EXPECT_EQ(store.isFresh(weekKey(), GitHubRefreshPlan::threshold(now, c.refreshedAtMillis)), c.fresh) << c.label;
  }
  EXPECT_FALSE(GitHubContributionStore(std::nullopt).isFresh(weekKey(), 0));
}

TEST(GitHubContributionStoreTest, AnAbsentCountKeepsTheEarlierOne) {
  GitHubContributionStore store(std::nullopt);
  store.record(weekKey(), 4, 2, now - hour);
  store.record(weekKey(), 5, std::nullopt, now);
  const Entry* entry = store.find(weekKey());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->commits, (Count{5, now}));
  EXPECT_EQ(entry->pullRequests, (Count{2, now - hour}));
  EXPECT_EQ(entry->lastUpdated(), now);
}

TEST(GitHubContributionStoreTest, WritingKeepsThe512NewestOfTheLast30DaysInMemoryAndFile) {
  test::TempFolder folder;
  {
    GitHubContributionStore store(folder.path());
    for (int i = 0; i < 600; ++i) store.record(weekKey(i), i, i, now - 600 + i);
    store.persist(now);
    EXPECT_EQ(store.entries().size(), 512u);
    EXPECT_EQ(store.find(weekKey(87)), nullptr);
    EXPECT_NE(store.find(weekKey(88)), nullptr);
  }
  const auto written = GitHubContributionFile::read(GitHubContributionFile::path(folder.path()));
  EXPECT_EQ(written.size(), 512u);
  EXPECT_FALSE(written.contains(weekKey(87)));
  EXPECT_TRUE(written.contains(weekKey(599)));

  const auto bytes = readRegularFile(GitHubContributionFile::path(folder.path()));
  ASSERT_TRUE(bytes);
  const JSON array = JSON::parse(*bytes);
  ASSERT_EQ(array.arrayValue()->size(), 512u);
  EXPECT_EQ(array.arrayValue()->front()["commits"]["value"].intValue(), 599);
  EXPECT_EQ(array.arrayValue()->back()["commits"]["value"].intValue(), 88);
}

TEST(GitHubContributionStoreTest, OldEntriesFromTheFileStayUntilTheNextWrite) {
  test::TempFolder folder;
  const std::string path = GitHubContributionFile::path(folder.path());
  const Entry old{weekKey(1), Count{1, now - 31 * 24 * hour}, std::nullopt};
  const Entry recent{weekKey(2), Count{2, now - 29 * 24 * hour}, Count{3, now - hour}};
  GitHubContributionFile::write(path, {old, recent});

  GitHubContributionStore store(folder.path());
  EXPECT_EQ(store.entries().size(), 2u);
  store.record(weekKey(3), 7, 8, now);
  store.persist(now);
  EXPECT_EQ(store.find(weekKey(1)), nullptr);
  EXPECT_EQ(store.entries().size(), 2u);
  const auto written = GitHubContributionFile::read(path);
  EXPECT_EQ(written.size(), 2u);
  EXPECT_FALSE(written.contains(weekKey(1)));
}

TEST(GitHubContributionStoreTest, AFailedWriteKeepsTheCountsInMemory) {
  test::TempFolder folder;
  folder.write("com.velmorrow.pendrel", "a file where the folder belongs");
  GitHubContributionStore store(folder.path());
  store.record(weekKey(), 1, 2, now);
  store.persist(now);
  EXPECT_NE(store.find(weekKey()), nullptr);
  EXPECT_FALSE(std::filesystem::exists(GitHubContributionFile::path(folder.path())));
}

TEST(GitHubContributionStoreTest, WithoutACacheRootNothingIsWritten) {
  GitHubContributionStore store(std::nullopt);
  EXPECT_FALSE(store.file());
  store.record(weekKey(), 1, 2, now);
  store.persist(now);
  EXPECT_EQ(store.entries().size(), 1u);
}

}  // namespace
}  // namespace pendrel
