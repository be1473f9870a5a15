// The usage import's steps, warnings and notice, the price refresh and the pull requests of new links.
#include "tests/app/model/integrations/model_fixture.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Vectors = std::vector<std::vector<std::string>>;

class UsageImport : public test::ModelFixture {};

// Each row on a model that shows no snapshot yet, so no price refresh runs.
void expectImport(const char* output, bool openRouterKey, std::optional<std::string> message,
                  std::optional<std::string> notice) {
  SCOPED_TRACE(output);
  test::ModelHarness fixture;
  if (openRouterKey) test::openRouterItem.save("sk-or-stored");
  fixture.runner.answer({"sync"}, output);
  fixture.model->refresh();
  EXPECT_EQ(fixture.model->busy(), "Importing local agent history\u2026");
  fixture.settle();
  EXPECT_EQ(fixture.model->sourceMessage(), message);
  EXPECT_EQ(fixture.model->notice(), notice);
  EXPECT_EQ(fixture.model->error(), std::nullopt);
  Vectors expected = {{"sync", "--recent-days", "64"}, {"focus", "assign-agents"}};
  if (openRouterKey) expected.push_back({"openrouter-sync", "--key-stdin"});
  EXPECT_EQ(fixture.runner.vectors(), expected);
  // The four other providers in order, after OpenRouter's with its key when there is one.
  std::vector<std::pair<AIProvider, std::optional<std::string>>> reads = {
      {AIProvider::fal, std::nullopt}, {AIProvider::higgsfield, std::nullopt},
      {AIProvider::replicate, std::nullopt}, {AIProvider::ollama, std::nullopt}};
  if (openRouterKey) reads.insert(reads.begin(), {AIProvider::openrouter, "sk-or-stored"});
  EXPECT_EQ(fixture.usage->reads, reads);
  fixture.expectNowhere("sk-or-stored");
}

TEST_F(UsageImport, WarningsAndNoticeFollowTheSyncOutput) {
  test::ScopedVariable demo("QUILLFEN_DEMO", "0");
  const std::string noHistory = "No local agent history found.";
  expectImport(R"({"source_errors": ["Codex: unreadable", "Claude: gone"], "files_deferred": 3})", false,
               "Codex: unreadable", std::nullopt);
  expectImport(R"({"directories": {"codex": [], "claude": []}})", false, noHistory, std::nullopt);
  expectImport(R"({"directories": {"codex": ["/a"]}, "files_deferred": 2})", false,
               "2 history files are still changing. Refresh again when the runs finish.", std::nullopt);
  expectImport("[]", false, noHistory, std::nullopt);
  // OpenRouter's activity counts as history.
  expectImport(R"({"directories": {"codex": []}})", true, std::nullopt, "Usage refreshed");
}

// The demo mode is read once per process: this test has its own.
TEST_F(UsageImport, InTheDemoEmptyFoldersAreNoWarning) {
  test::ScopedVariable demo("QUILLFEN_DEMO", "1");
  expectImport(R"({"directories": {"codex": [], "claude": []}, "files_deferred": 0})", false, std::nullopt,
               "Usage refreshed");
  expectImport("[]", false, std::nullopt, "Usage refreshed");
}

TEST_F(UsageImport, OutputThatIsNotJsonFailsAfterAgentAppsWereAssigned) {
  runner.answer({"sync"}, "Synced 3 files");
  model->refresh();
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"sync", "--recent-days", "64"}, {"focus", "assign-agents"}}));
  ASSERT_TRUE(model->error());
  EXPECT_NE(model->error()->find("Invalid JSON"), std::string::npos) << *model->error();
  EXPECT_EQ(model->notice(), std::nullopt);
  EXPECT_EQ(snapshotCommand.calls(), 0);
  EXPECT_TRUE(usage->reads.empty());

  runner.fail({"sync"}, "database is locked");
  model->refresh();
  settle();
  EXPECT_EQ(model->error(), "database is locked");
  EXPECT_EQ(runner.calls.size(), 3u) << "nothing follows a failed sync";
}

TEST_F(UsageImport, StalePricesAreFetchedForShownModelsOrReadEvents) {
  const struct {
    bool shown;
    const char* output;
    bool refreshes;
  } table[] = {
      {false, R"({"directories": {"codex": ["/a"]}, "events_processed": 0})", false},
      {false, R"({"directories": {"codex": ["/a"]}})", false},
      {false, R"({"directories": {"codex": ["/a"]}, "events_processed": 4})", true},
      {true, R"({"directories": {"codex": ["/a"]}, "events_processed": 0})", true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output);
    test::ModelHarness fixture;
    fixture.runner.fail({"focus", "assign-agents"}, "no apps");
    fixture.runner.fail({"refresh-prices"}, "offline");
    if (row.shown) fixture.showSnapshot();
    ASSERT_EQ(fixture.model->snapshot() != nullptr, row.shown);
    if (row.shown) {
      ASSERT_FALSE(fixture.model->snapshot()->models.empty());
    }
    fixture.runner.answer({"sync"}, row.output);
    fixture.model->refresh();
    fixture.settle();
    EXPECT_EQ(fixture.runner.ran({"refresh-prices", "--if-stale"}), row.refreshes);
    // Neither failure stops the import.
    EXPECT_EQ(fixture.model->error(), std::nullopt);
    EXPECT_EQ(fixture.model->notice(), "Usage refreshed");
  }
}

TEST_F(UsageImport, WithoutAStoredKeyOpenRouterIsDisconnectedAndItsMessageStays) {
  test::openRouterItem.save("sk-or-refused");
  runner.fail({"openrouter-sync"}, "OpenRouter rejected the key");
  model->refresh();
  settle();
  EXPECT_TRUE(model->openRouterConnected());
  EXPECT_EQ(model->openRouterMessage(), "OpenRouter rejected the key");
  EXPECT_EQ(model->notice(), "Usage refreshed");

  test::openRouterItem.remove();
  runner.calls.clear();
  model->refresh();
  settle();
  EXPECT_FALSE(model->openRouterConnected());
  EXPECT_EQ(model->openRouterMessage(), "OpenRouter rejected the key");
  EXPECT_FALSE(runner.ran({"openrouter-sync"}));
  expectNowhere("sk-or-refused");
}

TEST_F(UsageImport, RefreshWhileBusyRunsNothing) {
  model->perform("Saving\u2026", [](LedgerModel::Done) {});
  model->refresh();
  test::processEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_EQ(model->busy(), "Saving\u2026");
}

TEST_F(UsageImport, PriceRefreshRebuildsThePeriodAndSaysSo) {
  showSnapshot();
  model->refreshPrices();
  EXPECT_EQ(model->busy(), "Refreshing OpenRouter prices\u2026");
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"refresh-prices"}}));
  EXPECT_EQ(model->notice(), "OpenRouter prices refreshed");
  EXPECT_EQ(snapshotCommand.calls(), 2);

  runner.fail({"refresh-prices"}, "OpenRouter did not answer");
  model->refreshPrices();
  settle();
  EXPECT_EQ(model->error(), "OpenRouter did not answer");
  EXPECT_EQ(model->notice(), std::nullopt);
  EXPECT_EQ(snapshotCommand.calls(), 2);
}

// Shows a snapshot whose projects are the given (name, repository, refreshed) triples.
void showProjects(test::ModelFixture& fixture,
                  const std::vector<std::tuple<std::string, std::optional<std::string>, bool>>& projects) {
  fixture.snapshotCommand.answer([&fixture, projects](int call, const std::vector<std::string>& arguments) {
    JSON document = JSON::parse(fixture.snapshotCommand.document(arguments, call));
    JSON list = JSON::array();
    for (const auto& [name, repo, refreshed] : projects) {
      JSON project = JSON::parse(R"({"name": "", "client": null, "kind": "internal", "folders": []})");
      project.set("name", name);
      project.set("github_repo", JSON::optional(repo));
      if (refreshed) project.set("github_refreshed_at", 1741000000000LL);
      list.append(std::move(project));
    }
    test::at(document, "projects") = std::move(list);
    return std::optional<std::string>(document.pythonText());
  });
}

TEST_F(UsageImport, NewLinksAreRefreshedOneByOneThenReloadedOnce) {
  showProjects(*this, {{"-Dash", "acme/dash", false},
                       {"Old", "acme/old", true},
                       {"Plain", std::nullopt, false},
                       {"Site", "acme/site", false}});
  showSnapshot();
  const int builds = snapshotCommand.calls();
  const struct {
    bool firstFails;
    bool secondFails;
    int reloads;
  } table[] = {{true, false, 1}, {true, true, 0}, {false, false, 1}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.firstFails * 2 + row.secondFails);
    runner.calls.clear();
    runner.answer({"github", "refresh"}, "{}");
    if (row.firstFails) runner.fail({"github", "refresh", "--", "-Dash"}, "gh: not signed in");
    if (row.secondFails) runner.fail({"github", "refresh", "--", "Site"}, "gh: not signed in");
    const int before = snapshotCommand.calls();
    model->loadNewLinks();
    EXPECT_EQ(model->busy(), std::nullopt);
    ASSERT_TRUE(test::processEventsUntil([&] { return runner.calls.size() == 2 && !model->loadingPeriod(); }));
    test::processEventsUntil([] { return false; }, 100);
    settle();
    EXPECT_EQ(runner.vectors(), (Vectors{{"github", "refresh", "--", "-Dash"}, {"github", "refresh", "--", "Site"}}));
    EXPECT_EQ(snapshotCommand.calls() - before, row.reloads);
    EXPECT_EQ(model->error(), std::nullopt);
  }
  EXPECT_GT(snapshotCommand.calls(), builds);
}

}  // namespace
}  // namespace pendrel
