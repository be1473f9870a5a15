// resolve_context through the engine, on checkouts that real git builds and folders mapped in the ledger.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/core/engine/git_fixture.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using test::gitIn;

const std::string unmapped =
    "No project is mapped to this folder or its repository. Map the folder to a project in Quillfen.";
const std::string shared =
    "Several projects share this repository. Map the folder to one of them in Quillfen, or route the pull request.";

class AgentContextTest : public test::LedgerTest {
 protected:
  // A checkout of acme/app (origin) forked from up/app (upstream), on a ticket branch.
  std::string app = test::makeRepo(folder, "app");
  std::string branch = "feature/abc-42-login";

  void SetUp() override {
    gitIn(app, {"checkout", "-q", "-b", branch});
    gitIn(app, {"remote", "add", "origin", "git@github.com:Acme/App.git"});
    gitIn(app, {"remote", "add", "upstream", "https://github.com/Up/App"});
    std::filesystem::create_directories(app + "/src/deep");
    db.script(R"(INSERT INTO clients VALUES ('Acme');
                 INSERT INTO projects VALUES ('Website', 'Acme', 'billable'), ('Web', 'Acme', 'billable'),
                                             ('Docs', 'Me', 'internal'), ('Upstream', 'Acme', 'billable');)");
  }
  JSON resolve(JSON params) { return call("resolve_context", params); }
  JSON resolveFolder(const std::string& path) { return resolve(JSON::object({{"folder", path}})); }
  void map(const std::string& path, const std::string& project) {
    db.execute("INSERT INTO folders VALUES (?, ?)", {path, project});
  }
  void link(const std::string& project, const std::string& repo, std::optional<std::int64_t> refreshed = 1) {
    db.execute("INSERT INTO github_projects VALUES (?, ?, ?)", {project, repo, refreshed});
  }
  void pullRequest(const std::string& project, std::int64_t number, const std::string& head) {
    db.execute("INSERT INTO github_prs VALUES (?, ?, ?, ?, 'open', ?)",
               {project, number, head, "PR " + std::to_string(number),
                "https://github.com/acme/app/pull/" + std::to_string(number)});
  }
  // The members that tell how the folder was resolved.
  static std::string outcome(const JSON& context) {
    JSON picked = JSON::object();
    for (const char* key : {"github_repo", "client", "project", "kind", "billable", "matched_by", "hint"}) {
      if (context.pairs() && std::any_of(context.pairs()->begin(), context.pairs()->end(),
                                         [&](const auto& pair) { return pair.first == key; })) {
        picked.set(key, context[key]);
      }
    }
    return picked.pythonText(std::nullopt);
  }
};

TEST_F(AgentContextTest, ResultOfAFolderMappedInACheckout) {
  map(app, "Website");
  EXPECT_EQ(resolveFolder(app + "/src/deep").pythonText(std::nullopt),
            R"({"folder": ")" + app + R"(/src/deep", "branch": "feature/abc-42-login", "github_repo": "acme/app", )"
            R"("client": "Acme", "project": "Website", "kind": "billable", "billable": true, "task": "ABC-42", )"
            R"("pull_request": null, "matched_by": "folder"})");
}

TEST_F(AgentContextTest, FolderOutsideEveryCheckoutAndMapping) {
  std::filesystem::create_directories(folder / "loose");
  EXPECT_EQ(resolveFolder(folder / "loose").pythonText(std::nullopt),
            R"({"folder": ")" + folder / "loose" + R"(", "branch": null, "github_repo": null, "client": null, )"
            R"("project": null, "kind": null, "billable": false, "task": null, "pull_request": null, )"
            R"("matched_by": "none", "hint": ")" + unmapped + R"("})");
}

TEST_F(AgentContextTest, DeepestMappedFolderWins) {
  const std::string w = folder / "w";
  map(w + "/app", "Website");
  map(w + "/app/web", "Web");
  map(w + "/slash/", "Docs");
  struct Case {
    std::string folder;
    std::optional<std::string> project;
  };
  const Case cases[] = {
      {w + "/app", "Website"},
      {w + "/app/src", "Website"},
      {w + "/app/web", "Web"},
      {w + "/app/web/src/not/made", "Web"},
      {w + "/application", std::nullopt},
      {w + "/ap", std::nullopt},
      {w + "/slash/x", "Docs"},
  };
  for (const auto& c : cases) {
    const JSON context = resolveFolder(c.folder);
    EXPECT_EQ(context["project"], JSON::optional(c.project)) << c.folder;
    EXPECT_EQ(context["matched_by"], JSON(c.project ? "folder" : "none")) << c.folder;
  }
}

TEST_F(AgentContextTest, DefaultsToTheCurrentFolder) {
  map(app, "Docs");
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(app + "/src");
  JSON here, relative;
  try {
    here = resolve(JSON::object());
    relative = resolveFolder("deep/../deep");
  } catch (...) {
    std::filesystem::current_path(previous);
    throw;
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(here["folder"], JSON(app + "/src"));
  EXPECT_EQ(here["project"], JSON("Docs"));
  EXPECT_EQ(relative["folder"], JSON(app + "/src/deep"));
}

TEST_F(AgentContextTest, BranchAndTaskFollowTheCheckout) {
  struct Case {
    std::string name;
    std::function<std::string()> prepare;  // returns the folder to resolve
    JSON branch, task;
  };
  const Case cases[] = {
      {"checked-out branch", [&] { return app + "/src"; }, JSON(branch), JSON("ABC-42")},
      {"detached head",
       [&] {
         gitIn(app, {"checkout", "-q", "--detach"});
         return app + "/src";
       },
       JSON(), JSON()},
      {"branch without a ticket",
       [&] {
         gitIn(app, {"checkout", "-q", "-b", "main-work"});
         return app;
       },
       JSON("main-work"), JSON()},
      {"linked work tree",
       [&] {
         gitIn(app, {"worktree", "add", "-q", "-b", "fix/ops-7-retry", folder / "trees/retry"});
         return folder / "trees/retry";
       },
       JSON("fix/ops-7-retry"), JSON("OPS-7")},
  };
  for (const auto& c : cases) {
    const JSON context = resolveFolder(c.prepare());
    EXPECT_EQ(context["branch"], c.branch) << c.name;
    EXPECT_EQ(context["task"], c.task) << c.name;
    // Every one of them reads the remotes of the shared repository.
    EXPECT_EQ(context["github_repo"], JSON("acme/app")) << c.name;
  }
  const JSON given = resolve(JSON::object({{"folder", app}, {"branch", "hotfix/zz-9"}}));
  EXPECT_EQ(given["branch"], JSON("hotfix/zz-9"));
  EXPECT_EQ(given["task"], JSON("ZZ-9"));
}

TEST_F(AgentContextTest, AgentWorkTreesResolveLikeTheirCheckout) {
  // Claude's run checkout sits in the mapped project folder; Codex's elsewhere.
  map(app, "Website");
  link("Website", "acme/app");
  const std::string claude = app + "/.claude/worktrees/fix-login";
  const std::string codex = folder / "home/.codex/worktrees/a1b2/app";
  gitIn(app, {"worktree", "add", "-q", "-b", "claude/fix-login", claude});
  gitIn(app, {"worktree", "add", "-q", "-b", "codex/a1b2", codex});
  std::filesystem::create_directories(claude + "/src");
  EXPECT_EQ(outcome(resolveFolder(claude + "/src")),
            R"({"github_repo": "acme/app", "client": "Acme", "project": "Website", "kind": "billable", )"
            R"("billable": true, "matched_by": "folder"})");
  EXPECT_EQ(outcome(resolveFolder(codex)),
            R"({"github_repo": "acme/app", "client": "Acme", "project": "Website", "kind": "billable", )"
            R"("billable": true, "matched_by": "repo"})");
  EXPECT_EQ(resolveFolder(codex)["branch"], JSON("codex/a1b2"));
}

TEST_F(AgentContextTest, RepositoryLinks) {
  struct Case {
    std::string name;
    std::string script;
    JSON params;
    std::string outcome;
  };
  const Case cases[] = {
      {"one project links origin", "INSERT INTO github_projects VALUES ('Website', 'Acme/App', NULL)", JSON::object(),
       R"({"github_repo": "acme/app", "client": "Acme", "project": "Website", "kind": "billable", )"
       R"("billable": true, "matched_by": "repo"})"},
      {"origin shared, upstream single",
       "INSERT INTO github_projects VALUES ('Website', 'acme/app', NULL), ('Web', 'acme/app', NULL), "
       "('Upstream', 'up/app', NULL)",
       JSON::object(),
       R"({"github_repo": "up/app", "client": "Acme", "project": "Upstream", "kind": "billable", )"
       R"("billable": true, "matched_by": "repo"})"},
      {"only a shared repository",
       "INSERT INTO github_projects VALUES ('Website', 'acme/app', NULL), ('Web', 'ACME/APP', NULL)",
       JSON::object(),
       R"({"github_repo": "acme/app", "client": null, "project": null, "kind": null, "billable": false, )"
       R"("matched_by": "none", "hint": ")" + shared + R"("})"},
      {"no link", "", JSON::object(),
       R"({"github_repo": "acme/app", "client": null, "project": null, "kind": null, "billable": false, )"
       R"("matched_by": "none", "hint": ")" + unmapped + R"("})"},
      {"given repository replaces the remotes", "INSERT INTO github_projects VALUES ('Upstream', 'up/app', NULL)",
       JSON::object({{"repo", "Acme/App.git/"}}),
       R"({"github_repo": "acme/app", "client": null, "project": null, "kind": null, "billable": false, )"
       R"("matched_by": "none", "hint": ")" + unmapped + R"("})"},
      {"given repository linked", "INSERT INTO github_projects VALUES ('Docs', 'other/tool', NULL)",
       JSON::object({{"repo", "Other/Tool"}}),
       R"({"github_repo": "other/tool", "client": "Me", "project": "Docs", "kind": "internal", )"
       R"("billable": false, "matched_by": "repo"})"},
  };
  for (const auto& c : cases) {
    db.script("DELETE FROM github_projects");
    if (!c.script.empty()) db.script(c.script);
    JSON params = c.params;
    params.set("folder", app);
    EXPECT_EQ(outcome(resolve(params)), c.outcome) << c.name;
  }
}

TEST_F(AgentContextTest, BranchLinkIsThePullRequestEvenWhenTheFolderDecides) {
  map(app, "Docs");
  link("Website", "acme/app");
  pullRequest("Website", 7, branch);
  const JSON context = resolveFolder(app);
  EXPECT_EQ(context["project"], JSON("Docs"));
  EXPECT_EQ(context["matched_by"], JSON("folder"));
  EXPECT_EQ(context["github_repo"], JSON("acme/app"));
  EXPECT_EQ(context["pull_request"].pythonText(std::nullopt),
            R"({"number": 7, "branch": "feature/abc-42-login", "title": "PR 7", "state": "open", )"
            R"("url": "https://github.com/acme/app/pull/7"})");

  // With two pull requests on the branch there is no link; the project's newest one of the branch is shown.
  map(app + "/src", "Website");
  pullRequest("Website", 9, branch);
  const JSON two = resolveFolder(app + "/src");
  EXPECT_EQ(two["project"], JSON("Website"));
  EXPECT_EQ(two["pull_request"].pythonText(std::nullopt),
            R"({"number": 9, "title": "PR 9", "state": "open", "url": "https://github.com/acme/app/pull/9", )"
            R"("branch": "feature/abc-42-login"})");
}

TEST_F(AgentContextTest, LinksComeOnlyFromRefreshedRepositories) {
  map(app, "Docs");
  link("Website", "acme/app", std::nullopt);
  pullRequest("Website", 7, branch);
  EXPECT_TRUE(resolveFolder(app)["pull_request"].isNull());
}

TEST_F(AgentContextTest, PullRequestRoutes) {
  link("Website", "acme/app");
  link("Upstream", "up/app");
  pullRequest("Upstream", 12, "feature/other");
  db.script("INSERT INTO github_pr_routes VALUES ('Up/App', 12, 'Upstream')");
  map(app, "Docs");

  // A routed number in the second candidate repository beats the folder.
  const JSON routed = resolve(JSON::object({{"folder", app}, {"pull_request", 12}}));
  EXPECT_EQ(outcome(routed), R"({"github_repo": "up/app", "client": "Acme", "project": "Upstream", )"
                             R"("kind": "billable", "billable": true, "matched_by": "pr_route"})");
  EXPECT_EQ(routed["pull_request"]["number"], JSON(12));
  EXPECT_EQ(routed["pull_request"]["branch"], JSON("feature/other"));

  // The number of the branch's one linked pull request is routed the same way.
  pullRequest("Website", 12, branch);
  const JSON byLink = resolveFolder(app);
  EXPECT_EQ(byLink["matched_by"], JSON("pr_route"));
  EXPECT_EQ(byLink["project"], JSON("Upstream"));
  EXPECT_EQ(byLink["github_repo"], JSON("up/app"));
  EXPECT_EQ(byLink["pull_request"]["branch"], JSON(branch));

  // An unrouted number falls through to the folder; its pull request is looked up in that project.
  const JSON unrouted = resolve(JSON::object({{"folder", app}, {"pull_request", "13"}}));
  EXPECT_EQ(unrouted["matched_by"], JSON("folder"));
  EXPECT_EQ(unrouted["project"], JSON("Docs"));
  EXPECT_TRUE(unrouted["pull_request"].isNull());

  // Without candidate repositories no route is looked for.
  std::filesystem::create_directories(folder / "loose");
  EXPECT_EQ(resolve(JSON::object({{"folder", folder / "loose"}, {"pull_request", 12}}))["matched_by"], JSON("none"));
}

TEST_F(AgentContextTest, ParameterErrorsInReadingOrder) {
  struct Case {
    JSON params;
    std::string message;
  };
  const Case cases[] = {
      {JSON::object({{"folder", true}, {"repo", "nope"}}), "folder must be a string"},
      {JSON::object({{"branch", JSON::array()}, {"pull_request", "x"}}), "branch must be a string"},
      {JSON::object({{"repo", JSON::object()}}), "repo must be a string"},
      {JSON::object({{"repo", "nope"}, {"pull_request", "x"}}), "Enter a GitHub repository as owner/repo"},
      {JSON::object({{"repo", "https://github.com/acme/app"}}), "Enter a GitHub repository as owner/repo"},
      {JSON::object({{"pull_request", "x"}}), "pull_request must be an integer"},
      {JSON::object({{"pull_request", 1.5}}), "pull_request must be an integer"},
      {JSON::object({{"folder", [] {
         std::string folder;
         for (int i = 0; i < 200000; ++i) folder += "/d";
         return folder;
       }()}}),
       "Use a path of at most 4,096 components"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal("resolve_context", c.params), c.message) << c.params.pythonText(std::nullopt);
  }
}

}  // namespace
}  // namespace pendrel
