// The usage import's steps, warnings and notice, the price refresh and the pull requests of new links.
#include "tests/app/model/integrations/model_fixture.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Vectors = std::vector<std::vector<std::string>>;

class UsageImport : public test::ModelFixture {};

TEST_F(UsageImport, WarningsAndNoticeFollowTheSyncOutput) {
  const std::string noHistory = "No local agent history found.";
  const struct {
    const char* output;
    bool demo;
    bool openRouterKey;
    std::optional<std::string> message;
    std::optional<std::string> notice;
  } table[] = {
      {R"({"source_errors": ["Codex: unreadable", "Claude: gone"], "files_deferred": 3})", false, false,
       "Codex: unreadable", std::nullopt},
      {R"({"directories": {"codex": [], "claude": []}})", false, false, noHistory, std::nullopt},
      {R"({"directories": {"codex": [], "claude": []}, "files_deferred": 0})", true, false, std::nullopt,
       "Usage refreshed"},
      {R"({"directories": {"codex": ["/a"]}, "files_deferred": 2})", false, false,
       "2 history files are still changing. Refresh again when the runs finish.", std::nullopt},
      {"[]", false, false, noHistory, std::nullopt},
      // OpenRouter's activity counts as history.
      {R"({"directories": {"codex": []}})", false, true, std::nullopt, "Usage refreshed"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output);
    test::ScopedVariable demo("QUILLFEN_DEMO", row.demo ? "1" : "0");
    if (row.openRouterKey) test::openRouterItem.save("sk-or-stored");
    runner.answer({"sync"}, row.output);
    const std::size_t before = runner.calls.size();
    model->refresh();
    EXPECT_EQ(model->busy(), "Importing local agent history\u2026");
    settle();
    EXPECT_EQ(model->sourceMessage(), row.message);
    EXPECT_EQ(model->notice(), row.notice);
    EXPECT_EQ(model->error(), std::nullopt);
    Vectors expected = {{"sync", "--recent-days", "64"}, {"focus", "assign-agents"}};
    if (row.openRouterKey) expected.push_back({"openrouter-sync", "--key-stdin"});
    EXPECT_EQ(commandsAfter(before), expected);
    test::openRouterItem.remove();
  }
  // Each run read the four other providers in order, and OpenRouter's with its key once.
  std::vector<AIProvider> providers;
  for (const auto& read : usage->reads) providers.push_back(read.first);
  const std::vector<AIProvider> run = {AIProvider::fal, AIProvider::higgsfield, AIProvider::replicate,
                                       AIProvider::ollama};
  EXPECT_EQ(std::vector<AIProvider>(providers.begin(), providers.begin() + 4), run);
  EXPECT_EQ(std::count(providers.begin(), providers.end(), AIProvider::openrouter), 1);
  expectNowhere("sk-or-stored");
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
  runner.fail({"focus", "assign-agents"}, "no apps");
  runner.fail({"refresh-prices"}, "offline");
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
    if (row.shown) showSnapshot();
    ASSERT_EQ(model->snapshot() != nullptr, row.shown);
    runner.answer({"sync"}, row.output);
    runner.calls.clear();
    model->refresh();
    settle();
    EXPECT_EQ(runner.ran({"refresh-prices", "--if-stale"}), row.refreshes);
    // Neither failure stops the import.
    EXPECT_EQ(model->error(), std::nullopt);
    EXPECT_EQ(model->notice(), "Usage refreshed");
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
