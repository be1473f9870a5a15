// Connecting OpenRouter and Toggl Track: key lengths, the keyring written only after success, the Toggl flows, and the key kept out of sight.
#include "tests/app/model/integrations/model_fixture.h"

#include <functional>

namespace pendrel {
namespace {

using Vectors = std::vector<std::vector<std::string>>;

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const char* const projectList = R"([{"id": 7, "name": "Site", "archived": false, "workspace_id": 3}])";

class Connections : public test::ModelFixture {};

TEST_F(Connections, KeysOverFiveHundredTwelveBytesAreRefusedBeforeAnythingRuns) {
  runner.answer({"toggl", "projects"}, projectList);
  const struct {
    bool toggl;
    std::string key;
    std::optional<std::string> refusal;
  } table[] = {
      {false, repeated("\u00e9", 256), std::nullopt},
      {false, repeated("\u00e9", 256) + "k", "Enter an OpenRouter management key."},
      {true, repeated("\u20ac", 170) + "\u00e9", std::nullopt},
      {true, repeated("\u20ac", 171), "Enter a Toggl Track API token."},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.key.size());
    const IntegrationKeychain& item = row.toggl ? test::togglItem : test::openRouterItem;
    item.save("earlier");
    runner.calls.clear();
    if (row.toggl) {
      model->setTogglKey(row.key);
    } else {
      model->setOpenRouterKey(row.key);
    }
    settle();
    EXPECT_EQ(model->error(), row.refusal);
    if (row.refusal) {
      EXPECT_TRUE(runner.calls.empty());
      EXPECT_EQ(item.load(), "earlier");
    } else {
      ASSERT_FALSE(runner.calls.empty());
      EXPECT_EQ(runner.calls.front().secretInput, row.key);
      EXPECT_EQ(item.load(), row.key);
    }
    expectNowhere(row.key);
  }
}

TEST_F(Connections, OpenRouterConnectsDisconnectsAndKeepsUsageHonest) {
  const std::string key = "sk-or-v1-connect";
  usage->readFailures[AIProvider::openrouter] = "OpenRouter usage is unavailable";
  model->setOpenRouterKey(key);
  EXPECT_EQ(model->busy(), "Connecting OpenRouter\u2026");
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"openrouter-sync", "--key-stdin"}}));
  EXPECT_EQ(runner.calls[0].secretInput, key);
  EXPECT_EQ(test::openRouterItem.load(), key);
  EXPECT_TRUE(model->openRouterConnected());
  // The usage that could not be read is cleared, and the connection still completes.
  EXPECT_EQ(usage->clears, std::vector<AIProvider>{AIProvider::openrouter});
  EXPECT_EQ(model->providerUsageMessages().at(AIProvider::openrouter), "OpenRouter usage is unavailable");
  EXPECT_EQ(model->notice(), "OpenRouter account connected");
  EXPECT_EQ(snapshotCommand.calls(), 1);

  model->setOpenRouterKey(std::nullopt);
  EXPECT_EQ(model->busy(), "Disconnecting OpenRouter\u2026");
  settle();
  EXPECT_EQ(test::openRouterItem.load(), std::nullopt);
  EXPECT_FALSE(model->openRouterConnected());
  EXPECT_EQ(runner.vectors().back(), (std::vector<std::string>{"openrouter-sync", "--clear"}));
  EXPECT_TRUE(model->providerUsageMessages().empty());
  EXPECT_EQ(model->notice(), "OpenRouter account disconnected");

  // Without any key stored the clearing still runs.
  model->setOpenRouterKey(std::nullopt);
  settle();
  EXPECT_EQ(runner.callsOf({"openrouter-sync", "--clear"}).size(), 2u);
  EXPECT_EQ(usage->clears.size(), 3u);
  EXPECT_EQ(model->notice(), "OpenRouter account disconnected");

  // A key the core refuses is not kept.
  runner.fail({"openrouter-sync", "--key-stdin"}, "OpenRouter rejected the management key");
  model->setOpenRouterKey(key);
  settle();
  EXPECT_EQ(model->error(), "OpenRouter rejected the management key");
  EXPECT_EQ(test::openRouterItem.load(), std::nullopt);
  EXPECT_FALSE(model->openRouterConnected());
  expectNowhere(key);
}

TEST_F(Connections, ATogglTokenIsKeptOnlyOnceItsProjectsCouldBeListed) {
  const std::string token = "toggl-token-secret";
  test::togglItem.save("earlier-token");
  runner.fail({"toggl", "projects"}, "Toggl Track refused the token");
  model->setTogglKey(token);
  EXPECT_EQ(model->busy(), "Connecting Toggl Track\u2026");
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"toggl", "link"}, {"toggl", "projects"}}));
  EXPECT_EQ(model->error(), "Toggl Track refused the token");
  EXPECT_EQ(test::togglItem.load(), "earlier-token");
  EXPECT_FALSE(model->togglConnected());

  runner.answer({"toggl", "projects"}, projectList);
  model->setTogglKey(token);
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(test::togglItem.load(), token);
  EXPECT_TRUE(model->togglConnected());
  ASSERT_TRUE(model->togglProjects());
  EXPECT_EQ(model->togglProjects()->at(0).name, "Site");
  EXPECT_EQ(model->notice(), "Toggl Track connected");
  for (const auto& call : runner.calls) EXPECT_EQ(call.secretInput, token);
  expectNowhere(token);
}

// A step that fails after an earlier one stored something still shows the ledger as it now is.
TEST_F(Connections, AFailureAfterAStoredStepReloadsAndShowsTheFailure) {
  const struct {
    const char* name;
    std::function<void(Connections&)> act;
    const char* error;
  } table[] = {
      {"openrouter usage not cleared after the clearing sync",
       [](Connections& test) {
         test.usage->clearFailure = "The usage could not be cleared";
         test.model->setOpenRouterKey(std::nullopt);
       },
       "The usage could not be cleared"},
      {"openrouter usage unreadable and not cleared after the key's sync",
       [](Connections& test) {
         test.usage->readFailures[AIProvider::openrouter] = "OpenRouter usage is unavailable";
         test.usage->clearFailure = "The usage could not be cleared";
         test.model->setOpenRouterKey("sk-or-v1-reload");
       },
       "The usage could not be cleared"},
      {"toggl projects not listed after the link",
       [](Connections& test) {
         test.runner.fail({"toggl", "projects"}, "Toggl Track refused the token");
         test.model->setTogglKey("toggl-reload-secret");
       },
       "Toggl Track refused the token"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    usage->clearFailure.reset();
    usage->readFailures.clear();
    const int loads = snapshotCommand.calls();
    row.act(*this);
    settle();
    EXPECT_EQ(model->error(), row.error);
    EXPECT_EQ(snapshotCommand.calls(), loads + 1);
  }
}

TEST_F(Connections, TogglImportReadsTheTokenOnceAndCountsEntries) {
  const std::string token = "toggl-import-secret";
  test::togglItem.save(token);
  const TogglProject project{7, "Site", false, 3};
  const struct {
    const char* output;
    std::optional<std::string> notice;
    bool fails;
  } table[] = {
      {R"({"entries": 1})", "Imported 1 Toggl time entry", false},
      {R"({"entries": 0, "skipped": 4})", "Imported 0 Toggl time entries", false},
      {R"({"entries": 12})", "Imported 12 Toggl time entries", false},
      {R"({"imported": 3})", std::nullopt, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output);
    runner.answer({"toggl", "import"}, row.output);
    runner.calls.clear();
    const int builds = snapshotCommand.calls();
    model->importToggl(project, "-Client site", "2025-03-01", "2025-03-31");
    EXPECT_EQ(model->busy(), "Importing Toggl Track time\u2026");
    settle();
    EXPECT_EQ(runner.vectors(), (Vectors{{"toggl", "import", "--source=7", "--project=-Client site",
                                          "--start=2025-03-01", "--end=2025-03-31"}}));
    EXPECT_EQ(runner.calls[0].secretInput, token);
    EXPECT_EQ(model->notice(), row.notice);
    EXPECT_EQ(model->error().has_value(), row.fails);
    EXPECT_EQ(snapshotCommand.calls() - builds, row.fails ? 0 : 1);
  }
  // Read from the keyring once, then from the session: removing the item changes nothing now.
  test::togglItem.remove();
  model->importToggl(project, "Site", "2025-03-01", "2025-03-31");
  settle();
  EXPECT_EQ(runner.calls.back().secretInput, token);
  expectNowhere(token);
}

TEST_F(Connections, UnlinkedTogglAsksToConnectFirst) {
  const std::string token = "toggl-unlink-secret";
  runner.answer({"toggl", "projects"}, projectList);
  model->setTogglKey(token);
  settle();
  model->setTogglKey(std::nullopt);
  EXPECT_EQ(model->busy(), "Disconnecting Toggl Track\u2026");
  settle();
  EXPECT_EQ(runner.vectors().back(), (std::vector<std::string>{"toggl", "unlink"}));
  EXPECT_EQ(test::togglItem.load(), std::nullopt);
  EXPECT_FALSE(model->togglConnected());
  EXPECT_EQ(model->togglProjects(), std::nullopt);
  EXPECT_EQ(model->notice(), "Toggl Track disconnected");

  const std::size_t before = runner.calls.size();
  int told = 0;
  model->loadTogglProjects([&] { ++told; });
  EXPECT_EQ(model->busy(), "Loading Toggl Track projects\u2026");
  settle();
  EXPECT_EQ(told, 1) << "a failed load tells too";
  EXPECT_EQ(runner.calls.size(), before);
  EXPECT_EQ(model->error(), "Connect Toggl Track in Settings first.");
  EXPECT_EQ(model->togglKeychainMessage(), "Connect Toggl Track in Settings first.");
  EXPECT_FALSE(model->togglConnected());
  expectNowhere(token);
}

TEST_F(Connections, TogglProjectsLinkAgainOnlyWhenTheLedgerLostItsAccount) {
  const std::string token = "toggl-projects-secret";
  test::togglItem.save(token);
  runner.answer({"toggl", "projects"}, projectList);
  showSnapshot();
  ASSERT_TRUE(model->snapshot()->togglAccount);
  std::vector<bool> loadedWhenTold;
  model->loadTogglProjects([&] { loadedWhenTold.push_back(model->togglProjects() && !model->busy()); });
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"toggl", "projects"}}));
  EXPECT_TRUE(model->togglProjects());
  EXPECT_EQ(loadedWhenTold, std::vector<bool>{true}) << "told once, after the list and the busy text";
  EXPECT_EQ(snapshotCommand.calls(), 1);

  snapshotCommand.answer([this](int call, const std::vector<std::string>& arguments) {
    JSON document = JSON::parse(snapshotCommand.document(arguments, call));
    test::at(document, "toggl_account") = JSON();
    return std::optional<std::string>(document.pythonText());
  });
  model->update([](std::exception_ptr) {});
  settle();
  ASSERT_FALSE(model->snapshot()->togglAccount);
  runner.calls.clear();
  model->loadTogglProjects();
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"toggl", "projects"}, {"toggl", "link"}}));
  EXPECT_EQ(snapshotCommand.calls(), 3);

  model->chooseTogglWorkspace(42);
  EXPECT_EQ(model->busy(), "Switching Toggl workspace\u2026");
  settle();
  EXPECT_EQ(runner.vectors().back(), (std::vector<std::string>{"toggl", "workspace", "--", "42"}));
  EXPECT_EQ(model->notice(), std::nullopt);
  EXPECT_EQ(snapshotCommand.calls(), 4);
  expectNowhere(token);
}

}  // namespace
}  // namespace pendrel
