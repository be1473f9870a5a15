// GitHub routes: links with their routed pull requests, pull requests by branch, and the context of an agent run.
#include "core/engine/ledger/github_routes.h"

#include <gtest/gtest.h>

#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

class GitHubRoutesTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(
      INSERT INTO projects VALUES ('A', 'C', 'billable'), ('B', 'C', 'billable'), ('Z', 'C', 'billable');
      INSERT INTO github_projects VALUES ('B', 'o/r', 200), ('A', 'O/R', 100), ('Z', 'x/y', NULL);
      INSERT INTO github_pr_routes VALUES ('o/r', 9, 'B'), ('O/R', 3, 'A'), ('x/y', 1, 'Z');
      INSERT INTO github_prs VALUES ('B', 7, 'feat', 'New', 'OPEN', 'u7'), ('B', 8, 'dup', 'D1', 'OPEN', 'u8'),
                                    ('B', 10, 'dup', 'D2', 'CLOSED', 'u10'), ('A', 5, 'old', 'Old', 'MERGED', 'u5'),
                                    ('Z', 1, 'feat', 'Never refreshed', 'OPEN', 'u1');
    )");
  }
};

TEST_F(GitHubRoutesTest, RepositoryLinkedTwiceHasNoOwnerButEveryRoute) {
  const auto routes = GitHub::routes(db);
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0].first, "o/r");
  const GitHub::Route& shared = routes[0].second;
  EXPECT_EQ(shared.project, std::nullopt);
  EXPECT_EQ(shared.projects, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(shared.pullRequests, (std::vector<std::pair<std::int64_t, std::string>>{{3, "A"}, {9, "B"}}));
  EXPECT_EQ(shared.projectForPullRequest(9), "B");
  EXPECT_EQ(shared.projectForPullRequest(7), std::nullopt);
  EXPECT_EQ(shared.projectForPullRequest(std::nullopt), std::nullopt);
  EXPECT_EQ(routes[1].first, "x/y");
  EXPECT_EQ(routes[1].second.project, "Z");
}

TEST_F(GitHubRoutesTest, PullRequestsComeFromTheLatestRefreshedLink) {
  const auto byBranch = GitHub::linksByBranch(db);
  EXPECT_EQ(byBranch.size(), 2u);
  EXPECT_EQ(JSON(byBranch.at(GitHub::branchKey("o/r", "feat"))).pythonText(std::nullopt),
            R"([{"number": 7, "branch": "feat", "title": "New", "state": "OPEN", "url": "u7"}])");
  EXPECT_EQ(byBranch.at(GitHub::branchKey("o/r", "dup")).size(), 2u);
  EXPECT_NE(GitHub::branchKey("o/r", std::nullopt), GitHub::branchKey("o/r", ""));
  EXPECT_EQ(GitHub::branchKey(std::nullopt, std::nullopt), std::string("\0\x01", 2));
}

TEST_F(GitHubRoutesTest, AgentContextPrefersTheFolderThenTheProject) {
  const auto routes = GitHub::routes(db);
  const auto byBranch = GitHub::linksByBranch(db);
  struct Case {
    std::vector<std::string> local;
    std::optional<std::string> project;
    std::optional<std::string> branch;
    std::optional<std::string> repo;
    std::optional<std::int64_t> number;
  };
  const Case cases[] = {
      {{"a/b", "o/r"}, std::nullopt, "feat", "o/r", 7},
      {{"a/b"}, "B", "feat", std::nullopt, std::nullopt},
      {{}, "B", "feat", "o/r", 7},
      {{}, "Z", "feat", "x/y", std::nullopt},
      {{}, "Nobody", "feat", std::nullopt, std::nullopt},
      {{}, std::nullopt, "feat", std::nullopt, std::nullopt},
      {{"o/r"}, std::nullopt, "dup", "o/r", std::nullopt},
      {{"o/r"}, std::nullopt, std::nullopt, "o/r", std::nullopt},
      {{"o/r"}, std::nullopt, "old", "o/r", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto context = GitHub::agentContext(routes, byBranch, c.local, c.project, c.branch);
    EXPECT_EQ(context.repo, c.repo) << c.project.value_or("-") << " " << c.branch.value_or("-");
    EXPECT_EQ(context.pullRequest ? (*context.pullRequest)["number"].intValue() : std::nullopt, c.number)
        << c.project.value_or("-") << " " << c.branch.value_or("-");
  }
}

}  // namespace
}  // namespace pendrel
