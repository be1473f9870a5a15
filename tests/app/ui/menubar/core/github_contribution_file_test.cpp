// counts.json: its text, strict reading, duplicate keys and where it lives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/ui/menubar/core/github_contribution_file.h"
#include "core/engine/base/json.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using GitHubContributions::Count;
using GitHubContributions::Entry;
using GitHubContributions::Key;

const Key siteWeek{"octo/site", "octo", {"2026-12-14", "2026-12-21", "Europe/Berlin"}};

// Unix 1800000000.25 is 821692800.25 seconds after 2001-01-01.
constexpr double unixMoment = 1800000000.25;

TEST(GitHubContributionFileTest, WritesReferenceDateSecondsAndLeavesOutAbsentCounts) {
  const Entry entry{siteWeek, Count{3, unixMoment}, std::nullopt};
  const JSON written = JSON::parse(GitHubContributionFile::encode({entry}));
  EXPECT_EQ(written, JSON::parse(R"([{"key": {"repo": "octo/site", "author": "octo", "range":
      {"start": "2026-12-14", "endExclusive": "2026-12-21", "timezone": "Europe/Berlin"}},
      "commits": {"value": 3, "fetchedAt": 821692800.25}}])"));
  EXPECT_EQ(GitHubContributionFile::encode({entry}).find(' '), std::string::npos);

  const auto read = GitHubContributionFile::decode(GitHubContributionFile::encode({entry}));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ(read->at(siteWeek), entry);
}

TEST(GitHubContributionFileTest, DuplicateKeysKeepTheLaterUpdateAndOnATieTheOneFurtherDown) {
  struct Case {
    std::string label;
    std::vector<Entry> elements;
    Entry kept;
  };
  const Entry older{siteWeek, Count{1, 1000}, Count{1, 1000}};
  const Entry newer{siteWeek, Count{2, 1000}, Count{2, 2000}};
  const Entry tie{siteWeek, Count{3, 2000}, std::nullopt};
  const Case cases[] = {
      {"later second", {older, newer}, newer},
      {"later first", {newer, older}, newer},
      {"tie keeps the one further down", {newer, tie}, tie},
  };
  for (const Case& c : cases) {
    const auto read = GitHubContributionFile::decode(GitHubContributionFile::encode(c.elements));
    ASSERT_TRUE(read) << c.label;
    ASSERT_EQ(read->size(), 1u) << c.label;
    EXPECT_EQ(read->at(siteWeek), c.kept) << c.label;
  }
}

TEST(GitHubContributionFileTest, AnyBadElementRejectsTheWholeFile) {
  const std::string good =
      R"({"key": {"repo": "a/b", "author": "o", "range": {"start": "s", "endExclusive": "e", "timezone": "UTC"}}})";
  const std::string texts[] = {
      "",
      "{}",
      "[1]",
      "[" + good + ", {}]",
      R"([{"key": {"repo": "a/b", "author": "o"}}])",
      R"([{"key": {"repo": 5, "author": "o", "range": {"start": "s", "endExclusive": "e", "timezone": "UTC"}}}])",
      R"([{"key": {"repo": "a/b", "author": "o", "range": {"start": "s", "endExclusive": "e", "timezone": "UTC"}},
          "commits": {"value": "3", "fetchedAt": 1}}])",
      R"([{"key": {"repo": "a/b", "author": "o", "range": {"start": "s", "endExclusive": "e", "timezone": "UTC"}},
          "pullRequests": {"value": 3}}])",
      R"([{"key": {"repo": "a/b", "author": "o", "range": {"start": "s", "endExclusive": "e", "timezone": "UTC"}},
          "commits": 3}])",
      "[" + good + ",",
  };
  for (const std::string& text : texts) EXPECT_FALSE(GitHubContributionFile::decode(text)) << text;
  const auto accepted = GitHubContributionFile::decode("[" + good + "]");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->size(), 1u);
}

TEST(GitHubContributionFileTest, ReadsNothingFromAMissingOrDamagedFileAndWritesPrivately) {
  test::TempFolder folder;
  const std::string path = GitHubContributionFile::path(folder.path());
  EXPECT_EQ(path, folder / "com.velmorrow.pendrel/GitHub-contributions-v1/counts.json");
  EXPECT_TRUE(GitHubContributionFile::read(path).empty());

  GitHubContributionFile::write(path, {Entry{siteWeek, Count{3, unixMoment}, Count{1, unixMoment}}});
  EXPECT_EQ(GitHubContributionFile::read(path).size(), 1u);
  struct stat file {};
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  for (const char* folderName : {"com.velmorrow.pendrel", "com.velmorrow.pendrel/GitHub-contributions-v1"}) {
    struct stat made {};
    ASSERT_EQ(::stat((folder / folderName).c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << folderName;
  }

  folder.write("com.velmorrow.pendrel/GitHub-contributions-v1/counts.json", "[{\"key\": ");
  EXPECT_TRUE(GitHubContributionFile::read(path).empty());
}

}  // namespace
}  // namespace pendrel
