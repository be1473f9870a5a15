// Repository links of projects: route JSON, routing, automatic linking, unlinking and pull-request refresh.
#include "core/engine/external/repo_links.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/engine/external/git.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"
#include "tests/core/engine/git_fixture.h"
#include "tests/core/engine/ledger_fixture.h"
#include "tests/support/fake_gh.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;
using test::FakeGh;
using test::TempFolder;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class GitHubLinksTest : public test::LedgerTest {
 protected:
  void addProject(const std::string& name) {
    db.execute("INSERT INTO projects (name, client, kind) VALUES (?, 'Me', 'internal')", {name});
  }
  void link(const std::string& project, const std::string& repo, std::optional<std::int64_t> refreshedAt = {}) {
    db.execute("INSERT INTO github_projects VALUES (?, ?, ?)", {project, repo, refreshedAt});
  }
  void storePullRequest(const std::string& project, std::int64_t number, const std::string& branch) {
    db.execute("INSERT INTO github_prs VALUES (?, ?, ?, ?, 'OPEN', ?)",
               {project, number, branch, "Title " + std::to_string(number),
                "https://github.com/x/y/pull/" + std::to_string(number)});
  }
  void route(const std::string& repo, std::int64_t number, const std::string& project) {
    db.execute("INSERT INTO github_pr_routes VALUES (?, ?, ?)", {repo, number, project});
  }
  // A git repository whose remotes are the given (name, address) pairs, mapped to the project.
  std::string folderFor(const std::string& project, const std::vector<std::pair<std::string, std::string>>& remotes) {
    const auto repo = test::makeRepo(folder, "repo" + std::to_string(++repos_), false);
    for (const auto& [name, address] : remotes) test::gitIn(repo, {"remote", "add", name, address});
    db.execute("INSERT INTO folders VALUES (?, ?)", {repo, project});
    return repo;
  }

 private:
  int repos_ = 0;
};

TEST_F(GitHubLinksTest, RoutesJSONNamesEveryRepositoryOnce) {
  for (const char* name : {"A", "B", "C", "D"}) addProject(name);
  link("B", "owner/repo");
  link("A", "Owner/Repo");  // older rows may differ in letter case
  link("C", "c/x");
  link("D", "d/empty");
  route("owner/repo", 7, "A");
  route("owner/repo", 3, "B");
  route("Owner/Repo", 9, "A");
  route("c/x", 1, "C");
  EXPECT_EQ(GitHub::routesJSON(db).pythonText(std::nullopt),
            R"({"owner/repo": {"project": null, "pull_requests": {"7": "A", "9": "A", "3": "B"}, )"
            R"("projects": ["A", "B"]}, "c/x": {"project": "C", "pull_requests": {"1": "C"}, "projects": ["C"]}, )"
            R"("d/empty": {"project": "D", "pull_requests": {}, "projects": ["D"]}})");
}

TEST_F(GitHubLinksTest, RoutesOfALedgerWithoutLinksAreEmpty) {
  addProject("A");
  EXPECT_EQ(GitHub::routesJSON(db).pythonText(std::nullopt), "{}");
}

TEST_F(GitHubLinksTest, SetRouteRoutesAndRemovesPullRequests) {
  for (const char* name : {"A", "B", "Loose"}) addProject(name);
  link("A", "acme/app");
  link("B", "acme/app");

  EXPECT_EQ(GitHub::setRoute(db, "A", 5, false).pythonText(std::nullopt),
            R"({"repo": "acme/app", "number": 5, "project": "A"})");
  EXPECT_TRUE(db.inTransaction());  // begun here, left for the engine to commit
  GitHub::setRoute(db, "A", 5, false);  // again: nothing changes
  EXPECT_EQ(rows("SELECT * FROM github_pr_routes"), R"([["acme/app", 5, "A"]])");

  EXPECT_EQ(errorMessage([&] { GitHub::setRoute(db, "B", 5, false); }, EngineError::Kind::conflict),
            "Pull request #5 is routed to A. Remove that route first.");
  // Removing names the project too: B cannot remove A's route.
  EXPECT_EQ(GitHub::setRoute(db, "B", 5, true).pythonText(std::nullopt),
            R"({"repo": "acme/app", "number": 5, "project": "B"})");
  EXPECT_EQ(rows("SELECT * FROM github_pr_routes"), R"([["acme/app", 5, "A"]])");
  GitHub::setRoute(db, "A", 5, true);
  GitHub::setRoute(db, "A", 6, true);  // never routed
  EXPECT_EQ(rows("SELECT * FROM github_pr_routes"), "[]");

  GitHub::setRoute(db, "B", 2147483647, false);
  GitHub::setRoute(db, "B", 1, false);
  EXPECT_EQ(rows("SELECT number, project FROM github_pr_routes ORDER BY number"),
            R"([[1, "B"], [2147483647, "B"]])");

  EXPECT_EQ(errorMessage([&] { GitHub::setRoute(db, "Loose", 1, false); }),
            "Connect a GitHub repository to this project first");
  EXPECT_EQ(errorMessage([&] { GitHub::setRoute(db, "Nobody", 1, true); }),
            "Connect a GitHub repository to this project first");
}

TEST(GitHubSetRouteTest, NumbersOutOfRangeFailBeforeTheLedgerIsRead) {
  TempFolder folder;
  Database db(folder / "not-a-ledger.sqlite3");  // no tables at all
  for (const std::int64_t number : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{2147483648}}) {
    EXPECT_EQ(errorMessage([&] { GitHub::setRoute(db, "A", number, false); }), "Enter a valid pull request number")
        << number;
  }
}

TEST_F(GitHubLinksTest, AutoLinkTakesOnlyUnambiguousRepositories) {
  for (const char* name : {"alone", "both", "elsewhere", "filled", "no-repo", "opted-out", "pair-1", "pair-2",
                           "same-twice", "shadow", "taken", "two", "upstream-only"}) {
    addProject(name);
  }
  folderFor("alone", {{"origin", "https://github.com/Acme/Alone.git"}});
  folderFor("two", {{"origin", "git@github.com:acme/two-a.git"}});
  folderFor("two", {{"origin", "git@github.com:acme/two-b.git"}});
  folderFor("pair-1", {{"origin", "git@github.com:acme/pair.git"}});
  folderFor("pair-2", {{"origin", "https://github.com/acme/pair"}});
  folderFor("filled", {{"origin", "git@github.com:acme/filled.git"}});
  link("filled", "acme/something-else");
  folderFor("taken", {{"origin", "git@github.com:acme/taken.git"}});
  link("elsewhere", "ACME/Taken");
  folderFor("opted-out", {{"origin", "git@github.com:acme/opted.git"}});
  Store::setSetting(db, GitHub::autoLinkOffKey("opted-out"), "1");
  db.execute("INSERT INTO folders VALUES (?, 'no-repo')", {folder / "missing"});
  folderFor("upstream-only", {{"upstream", "ssh://git@github.com/acme/up.git"}});
  folderFor("same-twice", {{"origin", "git@github.com:acme/same.git"}});
  folderFor("same-twice", {{"origin", "https://github.com/acme/same"}, {"upstream", "git@github.com:acme/alone"}});
  // Only a folder's first repository is a candidate: this upstream does not count against "alone".
  folderFor("shadow", {{"origin", "git@github.com:acme/shadow.git"}, {"upstream", "git@github.com:acme/alone"}});
  // Not on the site host: no candidate at all.
  folderFor("both", {{"origin", "https://gitlab.com/acme/both.git"}});

  const Pairs expected = {
      {"alone", "acme/alone"}, {"same-twice", "acme/same"}, {"shadow", "acme/shadow"}, {"upstream-only", "acme/up"}};
  EXPECT_EQ(GitHub::autoLink(db), expected);
  EXPECT_EQ(rows("SELECT project, repo, refreshed_at FROM github_projects ORDER BY project"),
            R"([["alone", "acme/alone", null], ["elsewhere", "ACME/Taken", null], )"
            R"(["filled", "acme/something-else", null], ["same-twice", "acme/same", null], )"
            R"(["shadow", "acme/shadow", null], ["upstream-only", "acme/up", null]])");
  EXPECT_EQ(GitHub::autoLink(db), Pairs{});  // all linked now
}

TEST_F(GitHubLinksTest, AutoLinkFilterStillCountsEveryProject) {
  for (const char* name : {"a", "b", "c", "d"}) addProject(name);
  folderFor("a", {{"origin", "git@github.com:acme/a.git"}});
  folderFor("b", {{"origin", "git@github.com:acme/shared.git"}});
  folderFor("c", {{"origin", "git@github.com:acme/shared.git"}});
  folderFor("d", {{"origin", "git@github.com:acme/d.git"}});
  EXPECT_EQ(GitHub::autoLink(db, std::vector<std::string>{"d", "b", "A"}), (Pairs{{"d", "acme/d"}}));
  EXPECT_EQ(GitHub::autoLink(db, std::vector<std::string>{}), Pairs{});
  EXPECT_EQ(GitHub::autoLink(db), (Pairs{{"a", "acme/a"}}));
}

TEST_F(GitHubLinksTest, UnlinkDropsTheLinkAndKeepsTheProjectOutOfAutoLinking) {
  for (const char* name : {"app", "other"}) addProject(name);
  folderFor("app", {{"origin", "git@github.com:acme/app.git"}});
  link("app", "acme/app", 1000);
  link("other", "acme/app");
  storePullRequest("app", 1, "main");
  route("acme/app", 1, "app");
  route("acme/app", 2, "other");

  GitHub::unlink(db, "app");
  EXPECT_EQ(rows("SELECT project FROM github_projects"), R"([["other"]])");
  EXPECT_EQ(rows("SELECT * FROM github_prs"), "[]");
  EXPECT_EQ(rows("SELECT project FROM github_pr_routes"), R"([["other"]])");
  EXPECT_EQ(Store::setting(db, "github_autolink_off:app"), "1");

  db.execute("DELETE FROM github_pr_routes");
  db.execute("DELETE FROM github_projects");
  EXPECT_EQ(GitHub::autoLink(db), Pairs{});  // opted out, although its folder names one free repository
  // An explicit link ends the opt-out: once that link is gone, automatic linking takes the project again.
  Store::setRepo(db, "app", "acme/app");
  db.execute("DELETE FROM github_projects");
  EXPECT_EQ(GitHub::autoLink(db), (Pairs{{"app", "acme/app"}}));

  GitHub::unlink(db, "other");  // not linked: the setting is still written
  EXPECT_EQ(Store::setting(db, "github_autolink_off:other"), "1");
  EXPECT_EQ(errorMessage([&] { GitHub::unlink(db, "nobody"); }, EngineError::Kind::notFound),
            "Unknown project: nobody");
}

const std::vector<std::string> listCall(const std::string& repo) {
  return {"pr",    "list", "--repo", "github.com/" + repo, "--state", "all", "--limit", "150",
          "--json", "number,headRefName,title,state,url,isCrossRepository"};
}

TEST_F(GitHubLinksTest, RefreshStoresTheRepositorysOwnPullRequests) {
  addProject("app");
  link("app", "acme/app");
  storePullRequest("app", 99, "stale");
  FakeGh fake;
  fake.answer(listCall("acme/app"), {R"([
    {"number": 12, "headRefName": "feat/x", "title": "Twelve", "state": "OPEN",
     "url": "https://github.com/acme/app/pull/12", "isCrossRepository": false},
    {"number": 13, "headRefName": "fork", "title": "Fork", "state": "OPEN",
     "url": "https://github.com/acme/app/pull/13", "isCrossRepository": true},
    {"number": 14, "url": "https://github.com/ACME/App/pull/14"},
    {"number": 15, "headRefName": "q", "title": "Query", "state": "MERGED",
     "url": "https://github.com/acme/app/pull/15?tab=files#top"},
    {"number": 16, "url": "https://gitlab.com/acme/app/pull/16"},
    {"number": 17, "url": "http://github.com/acme/app/pull/17"},
    {"number": 18, "url": "https://github.com:443/acme/app/pull/18"},
    {"number": 19, "url": "https://user@github.com/acme/app/pull/19"},
    {"number": 20, "url": "https://github.com/acme/other/pull/20"},
    {"number": 21, "url": "https://github.com/acme/app/pull/22"},
    {"number": 23, "url": "https://GitHub.com/acme/app/pull/23"},
    {"number": 24, "url": "https://github.com.evil.test/acme/app/pull/24"},
    {"number": 25, "url": "https://github.com/acme/app/pull/25 "},
    {"number": "26", "url": "https://github.com/acme/app/pull/26"},
    {"number": 27.0, "url": "https://github.com/acme/app/pull/27"},
    {"number": 28},
    {"number": 29, "headRefName": null, "title": 5, "state": "CLOSED",
     "url": "https://github.com/acme/app/pull/29", "isCrossRepository": null}
  ])"});

  EXPECT_EQ(GitHub::refresh(db, "app", std::nullopt).pythonText(std::nullopt),
            R"({"repo": "acme/app", "pull_requests": 4})");
  EXPECT_EQ(rows("SELECT * FROM github_prs ORDER BY number"),
            R"([["app", 12, "feat/x", "Twelve", "OPEN", "https://github.com/acme/app/pull/12"], )"
            R"(["app", 14, "", "", "", "https://github.com/ACME/App/pull/14"], )"
            R"(["app", 15, "q", "Query", "MERGED", "https://github.com/acme/app/pull/15?tab=files#top"], )"
            R"(["app", 29, "", "", "CLOSED", "https://github.com/acme/app/pull/29"]])");
  const auto refreshed = db.first("SELECT refreshed_at FROM github_projects")->values[0].intValue();
  ASSERT_TRUE(refreshed.has_value());
  EXPECT_GT(*refreshed, 1700000000000);
  EXPECT_EQ(fake.calls(), std::vector<std::vector<std::string>>{listCall("acme/app")});
}

TEST_F(GitHubLinksTest, RefreshWithARepositoryLinksAndLoadsInOneStep) {
  for (const char* name : {"app", "moved"}) addProject(name);
  link("moved", "acme/old", 5);
  storePullRequest("moved", 1, "old");
  route("acme/old", 1, "moved");
  Store::setSetting(db, GitHub::autoLinkOffKey("app"), "1");
  FakeGh fake;
  fake.answer(listCall("acme/app"), {R"([{"number": 3, "url": "https://github.com/acme/app/pull/3"}])"});
  fake.answer(listCall("acme/new"), {"[]"});

  EXPECT_EQ(GitHub::refresh(db, "app", " https://github.com/Acme/App.git ").pythonText(std::nullopt),
            R"({"repo": "acme/app", "pull_requests": 1})");
  EXPECT_EQ(rows("SELECT project, number FROM github_prs ORDER BY project"), R"([["app", 3], ["moved", 1]])");
  EXPECT_EQ(Store::setting(db, GitHub::autoLinkOffKey("app")), std::nullopt);

  // A new repository for a linked project drops its pull requests and routes.
  EXPECT_EQ(GitHub::refresh(db, "moved", "acme/new").pythonText(std::nullopt),
            R"({"repo": "acme/new", "pull_requests": 0})");
  EXPECT_EQ(rows("SELECT project, repo FROM github_projects ORDER BY project"),
            R"([["app", "acme/app"], ["moved", "acme/new"]])");
  EXPECT_EQ(rows("SELECT project, number FROM github_prs"), R"([["app", 3]])");
  EXPECT_EQ(rows("SELECT * FROM github_pr_routes"), "[]");
}

TEST_F(GitHubLinksTest, RefreshFailuresLeaveTheLedgerAsItWas) {
  addProject("app");
  addProject("loose");
  link("app", "acme/app", 1000);
  storePullRequest("app", 1, "main");
  const std::string before = rows("SELECT * FROM github_projects") + rows("SELECT * FROM github_prs");
  struct Case {
    std::optional<FakeGh::Answer> answer;  // absent: gh cannot start
    std::string message;
  };
  const Case cases[] = {
      {FakeGh::Answer{"", 1, "  \nHTTP 404: Not Found (https://api.github.com/graphql)\r\nmore\n"},
       "GitHub could not load pull requests. HTTP 404: Not Found (https://api.github.com/graphql)"},
      {FakeGh::Answer{"[]", 4, " \n\t"},
       "GitHub could not load pull requests. Check the repository name and your GitHub CLI session."},
      {FakeGh::Answer{"not json"}, "GitHub CLI returned an unreadable result"},
      {FakeGh::Answer{R"({"number": 1})"}, "GitHub CLI returned an unreadable result"},
      {FakeGh::Answer{""}, "GitHub CLI returned an unreadable result"},
      {std::nullopt, "GitHub took too long to respond. Try again."},
  };
  for (const auto& c : cases) {
    FakeGh fake;
    if (c.answer) fake.answer(listCall("acme/app"), *c.answer);
    else folder.write("broken/gh", "#!/nonexistent/interpreter\n", 0755);
    std::optional<test::ScopedVariable> path;
    if (!c.answer) path.emplace("PATH", folder / "broken");
    EXPECT_EQ(errorMessage([&] { GitHub::refresh(db, "app", std::nullopt); }), c.message);
    EXPECT_EQ(rows("SELECT * FROM github_projects") + rows("SELECT * FROM github_prs"), before);
    EXPECT_FALSE(db.inTransaction());
  }

  FakeGh fake;
  EXPECT_EQ(errorMessage([&] { GitHub::refresh(db, "app", "acme/app/extra"); }),
            "Enter a GitHub repository as owner/repo");
  EXPECT_EQ(errorMessage([&] { GitHub::refresh(db, "loose", std::nullopt); }),
            "Set a GitHub repository for this project first");
  EXPECT_EQ(errorMessage([&] { GitHub::refresh(db, "nobody", "acme/app"); }, EngineError::Kind::notFound),
            "Unknown project: nobody");
  EXPECT_TRUE(fake.calls().empty());
}

TEST_F(GitHubLinksTest, RefreshNoticesALinkChangedWhileGhRan) {
  addProject("app");
  link("app", "acme/app");
  FakeGh fake;
  fake.answer(listCall("acme/app"), {R"([{"number": 3, "url": "https://github.com/acme/app/pull/3"}])", 0, "", 1.5});
  auto running = std::async(std::launch::async, [&] {
    return errorMessage([&] { GitHub::refresh(db, "app", std::nullopt); }, EngineError::Kind::conflict);
  });
  while (fake.calls().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Another process changes the link meanwhile; it can, as refresh holds no lock while gh runs.
  Database other(path, 1);
  other.execute("UPDATE github_projects SET repo = 'acme/renamed'");
  EXPECT_EQ(running.get(), "The repository changed while syncing. Reload it and try again.");
  EXPECT_EQ(rows("SELECT * FROM github_prs"), "[]");
}

TEST_F(GitHubLinksTest, EqualRefreshTimesLeaveTheRepositoryToTheFirstProjectByName) {
  for (const char* name : {"a", "b"}) addProject(name);
  link("b", "acme/app", 200);
  link("a", "Acme/App", 200);
  storePullRequest("a", 1, "feat");
  storePullRequest("b", 2, "feat");
  using namespace std::string_literals;
  const auto map = GitHub::linksByBranch(db);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(JSON(map.at("acme/app\0feat"s)).pythonText(std::nullopt),
            R"([{"number": 1, "branch": "feat", "title": "Title 1", "state": "OPEN", )"
            R"("url": "https://github.com/x/y/pull/1"}])");
}

}  // namespace
}  // namespace pendrel
