// Store: repository names from user text, and linking a project to a repository.
#include <gtest/gtest.h>

#include "core/engine/external/git.h"
#include "core/engine/ledger/store.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using test::errorMessage;

TEST(StoreNormalizeRepo, TakesNamesAndSiteAddresses) {
  const std::pair<std::string, std::string> cases[] = {
      {"Owner/Repo", "owner/repo"},
      {"  owner/repo.git/\n", "owner/repo"},
      {"https://github.com/Owner/Repo", "owner/repo"},
      {"HTTPS://GitHub.com/owner/repo.git", "owner/repo"},
      {" https://github.com/owner/repo/ ", "owner/repo"},
      {"http://github.com/owner/repo", "Enter a GitHub repository as owner/repo"},
      {"https://gitlab.com/owner/repo", "Enter a GitHub repository as owner/repo"},
      {"https://github.com/owner/repo/pull/1", "Enter a GitHub repository as owner/repo"},
      {"owner", "Enter a GitHub repository as owner/repo"},
      {"", "Enter a GitHub repository as owner/repo"},
  };
  for (const auto& [given, expected] : cases) {
    const std::string refusal = errorMessage([&] { EXPECT_EQ(Store::normalizeRepo(given), expected) << given; });
    if (!refusal.empty()) {
      EXPECT_EQ(refusal, expected) << given;
    }
  }
}

class StoreReposTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(
      INSERT INTO projects VALUES ('Site', 'Acme', 'billable');
      INSERT INTO github_projects VALUES ('Site', 'owner/repo', 1700);
      INSERT INTO github_prs VALUES ('Site', 4, 'feat', 'T', 'OPEN', 'https://github.com/owner/repo/pull/4');
      INSERT INTO github_pr_routes VALUES ('owner/repo', 4, 'Site');
      INSERT INTO settings VALUES ('github_autolink_off:Site', '1');
    )");
  }
  std::string link() {
    return rows("SELECT repo, refreshed_at, (SELECT count(*) FROM github_prs), (SELECT count(*) FROM "
                "github_pr_routes), (SELECT count(*) FROM settings WHERE key LIKE 'github%') FROM github_projects");
  }
};

TEST_F(StoreReposTest, SameRepositoryInAnyCaseChangesNothing) {
  EXPECT_EQ(Store::setRepo(db, "Site", "https://github.com/Owner/Repo"), "owner/repo");
  EXPECT_EQ(link(), R"([["owner/repo", 1700, 1, 1, 1]])");
}

TEST_F(StoreReposTest, NewRepositoryDropsPullRequestsRoutesAndTheOptOut) {
  EXPECT_EQ(Store::setRepo(db, "Site", "owner/other"), "owner/other");
  EXPECT_EQ(link(), R"([["owner/other", null, 0, 0, 0]])");
}

TEST_F(StoreReposTest, ProjectIsCheckedBeforeTheName) {
  EXPECT_EQ(errorMessage([&] { Store::setRepo(db, "site", "bad"); }, EngineError::Kind::notFound),
            "Unknown project: site");
  EXPECT_EQ(errorMessage([&] { Store::setRepo(db, "Site", "bad"); }), "Enter a GitHub repository as owner/repo");
  EXPECT_EQ(link(), R"([["owner/repo", 1700, 1, 1, 1]])");
}

}  // namespace
}  // namespace pendrel
