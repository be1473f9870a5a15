// The repository operations through the engine: sign-in status, links, pull requests and routes.
#include <gtest/gtest.h>

#include "tests/core/engine/git_fixture.h"
#include "tests/core/engine/ledger_fixture.h"
#include "tests/support/fake_gh.h"

namespace pendrel {
namespace {

using Kind = EngineError::Kind;

std::vector<std::string> listCall(const std::string& repo) {
  return {"pr",    "list", "--repo", "github.com/" + repo, "--state", "all", "--limit", "150",
          "--json", "number,headRefName,title,state,url,isCrossRepository"};
}

class RepositoryOperationsTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(
        "INSERT INTO projects VALUES ('App', 'Me', 'internal');"
        "INSERT INTO projects VALUES ('Site', 'Me', 'internal');");
  }
  // A git checkout with an origin remote, mapped to the project.
  void mapCheckout(const std::string& project, const std::string& name, const std::string& origin) {
    const std::string repo = test::makeRepo(folder, name, false);
    test::gitIn(repo, {"remote", "add", "origin", origin});
    db.execute("INSERT INTO folders VALUES (?, ?)", {repo, project});
  }
};

TEST_F(RepositoryOperationsTest, ReportsTheSignIn) {
  test::FakeGh fake;
  fake.answer({"auth", "status", "--hostname", "github.com"}, {"Logged in"});
  fake.answer({"api", "user", "--jq", ".login"}, {"octo\n"});
  EXPECT_EQ(call("github_status"), JSON::object({{"status", "connected"}, {"login", "octo"}}));
}

TEST_F(RepositoryOperationsTest, LinksRepositories) {
  EXPECT_EQ(call("link_repository", JSON::object({{"project", "App"}, {"repo", "https://github.com/Acme/App.git"}})),
            JSON::object({{"repo", "acme/app"}}));
  EXPECT_EQ(refusal("link_repository", JSON::object({{"project", "App"}})), "repo is required");
  EXPECT_EQ(refusal("link_repository", JSON::object({{"repo", "acme/app"}})), "project is required");

  mapCheckout("Site", "site", "git@github.com:Acme/Site.git");
  EXPECT_EQ(call("link_folder_repositories", JSON::object({{"project", "App"}})), JSON::array());
  EXPECT_EQ(call("link_folder_repositories"),
            JSON::array({JSON::object({{"project", "Site"}, {"repo", "acme/site"}})}));
  EXPECT_EQ(rows("SELECT project, repo FROM github_projects ORDER BY project"),
            R"([["App", "acme/app"], ["Site", "acme/site"]])");

  EXPECT_EQ(call("unlink_repository", JSON::object({{"project", "Site"}})), JSON());
  EXPECT_EQ(rows("SELECT project FROM github_projects"), R"([["App"]])");
}

TEST_F(RepositoryOperationsTest, RefreshesAndRoutesPullRequests) {
  call("link_repository", JSON::object({{"project", "App"}, {"repo", "acme/app"}}));
  test::FakeGh fake;
  fake.answer(listCall("acme/app"),
              {R"([{"number": 12, "headRefName": "feat/x", "title": "Twelve", "state": "OPEN",
                   "url": "https://github.com/acme/app/pull/12", "isCrossRepository": false}])"});
  EXPECT_EQ(call("refresh_pull_requests", JSON::object({{"project", "App"}})),
            JSON::object({{"repo", "acme/app"}, {"pull_requests", 1}}));
  EXPECT_EQ(refusal("refresh_pull_requests", JSON::object()), "project is required");

  EXPECT_EQ(refusal("route_pull_request", JSON::object({{"project", "App"}})), "number is required");
  EXPECT_EQ(refusal("route_pull_request", JSON::object({{"number", 12}})), "project is required");
  EXPECT_EQ(call("route_pull_request", JSON::object({{"number", " 12 "}, {"project", "App"}})),
            JSON::object({{"repo", "acme/app"}, {"number", 12}, {"project", "App"}}));
  EXPECT_EQ(call("get_tracking_config")["github_routes"],
            JSON::object({{"acme/app", JSON::object({{"project", "App"},
                                                     {"pull_requests", JSON::object({{"12", "App"}})},
                                                     {"projects", JSON::array({"App"})}})}}));
  call("route_pull_request", JSON::object({{"number", 12}, {"project", "App"}, {"remove", true}}));
  EXPECT_EQ(rows("SELECT count(*) FROM github_pr_routes"), "[[0]]");
}

}  // namespace
}  // namespace pendrel
