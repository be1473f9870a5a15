// Connecting, refreshing, importing, routing and disconnecting the AI providers through the model, with their status texts.
#include "tests/app/model/providers/provider_fixture.h"

#include <algorithm>

namespace pendrel {
namespace {

using Texts = std::vector<std::string>;

const std::string falSecret = "fal-Secret.0123";

class Providers : public test::ProviderFixture {
 public:
  // How many requests went to targets beginning with the path.
  std::size_t asked(std::string_view path) const {
    const auto requests = server.requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const test::HttpRequest& r) {
      return r.target.starts_with(path);
    }));
  }
  void connectFal(const std::string& secret = falSecret) {
    model->setProviderCredential(AIProvider::fal, secret);
    settle();
  }
};

TEST_F(Providers, ConnectingStoresTheCredentialWithTheUsageItRead) {
  model->setProviderCredential(AIProvider::fal, falSecret);
  EXPECT_EQ(model->busy(), "Connecting fal\u2026");
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->notice(), "fal connected");
  EXPECT_EQ(item(AIProvider::fal), falSecret);
  // Bound to this ledger, not to the user.
  EXPECT_EQ(IntegrationKeychain(AIProvider::fal).load(), std::nullopt);
  ASSERT_TRUE(cache(AIProvider::fal));
  EXPECT_NE(cache(AIProvider::fal)->find("\"k1\""), std::string::npos);
  const auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  for (const auto& request : requests) EXPECT_EQ(request.header("authorization"), "Key " + falSecret);
  // The period is shown again after the write.
  EXPECT_EQ(snapshotCommand.calls(), 1);
  expectNowhere(falSecret);
}

TEST_F(Providers, ARefusedConnectKeepsTheOldCredentialAndUsage) {
  connectFal();
  const std::optional<std::string> before = cache(AIProvider::fal);
  const std::size_t requests = server.requests().size();

  status = 401;
  model->setProviderCredential(AIProvider::fal, "fal-Other.4567");
  settle();
  EXPECT_EQ(model->error(), "fal denied access. Check the key and its usage permissions (HTTP 401).");
  EXPECT_EQ(model->notice(), std::nullopt);
  EXPECT_EQ(item(AIProvider::fal), falSecret);
  EXPECT_EQ(cache(AIProvider::fal), before);

  // A credential of the wrong form is refused before any request.
  status = 200;
  const std::size_t refused = server.requests().size();
  EXPECT_GT(refused, requests);
  model->setProviderCredential(AIProvider::fal, "two words");
  settle();
  EXPECT_EQ(model->error(), "Enter a valid fal credential.");
  EXPECT_EQ(server.requests().size(), refused);
  EXPECT_EQ(item(AIProvider::fal), falSecret);
  expectNowhere("fal-Other.4567");
  expectNowhere("two words");
  expectNowhere(falSecret);
}

TEST_F(Providers, AFailingKeyringSaveRollsTheUsageBack) {
  failSave = true;
  connectFal();
  EXPECT_EQ(model->error(), "Could not access the fal billing key in the keyring. Refused.");
  EXPECT_EQ(cache(AIProvider::fal), std::nullopt);
  EXPECT_EQ(item(AIProvider::fal), std::nullopt);
  EXPECT_EQ(model->notice(), std::nullopt);
  expectNowhere(falSecret);
}

TEST_F(Providers, RefreshingUsesTheStoredCredentialAndNeedsOne) {
  model->refreshProviderUsage(AIProvider::fal);
  EXPECT_EQ(model->busy(), "Refreshing fal usage\u2026");
  settle();
  EXPECT_EQ(model->error(), "Reconnect fal in Integrations.");
  EXPECT_EQ(cache(AIProvider::fal), std::nullopt);
  EXPECT_TRUE(model->providerUsageMessages().empty());
  EXPECT_TRUE(server.requests().empty());

  IntegrationKeychain(AIProvider::fal).save(falSecret, ledger);
  model->refreshProviderUsage(AIProvider::fal);
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->notice(), "fal usage refreshed");
  EXPECT_TRUE(cache(AIProvider::fal));
  EXPECT_EQ(server.requests().back().header("authorization"), "Key " + falSecret);

  // A refused refresh keeps what was read before.
  const std::optional<std::string> before = cache(AIProvider::fal);
  status = 500;
  model->refreshProviderUsage(AIProvider::fal);
  settle();
  EXPECT_EQ(model->error(), "fal usage request failed (HTTP 500).");
  EXPECT_EQ(cache(AIProvider::fal), before);
  expectNowhere(falSecret);
}

TEST_F(Providers, TheBackgroundImportReadsConnectedProvidersOnlyAndReportsInMessages) {
  runner.answer({"sync"}, R"({"directories": {"codex": ["/home/ann/.codex"]}, "files_deferred": 0})");
  model->refresh();
  settle();
  // Never connected: nothing asked, nothing written, no message.
  EXPECT_TRUE(server.requests().empty());
  for (AIProvider provider : allProviders) EXPECT_EQ(cache(provider), std::nullopt);
  EXPECT_TRUE(model->providerUsageMessages().empty());
  EXPECT_EQ(model->error(), std::nullopt);

  IntegrationKeychain(AIProvider::fal).save(falSecret, ledger);
  status = 500;
  model->refresh();
  settle();
  EXPECT_EQ(model->providerUsageMessages(),
            (LedgerModel::ProviderMessages{{AIProvider::fal, "fal usage request failed (HTTP 500)."}}));
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->notice(), "Usage refreshed");

  status = 200;
  model->refresh();
  settle();
  EXPECT_TRUE(model->providerUsageMessages().empty());
  EXPECT_TRUE(cache(AIProvider::fal));
  // The import never stores what it used.
  EXPECT_EQ(item(AIProvider::fal), falSecret);
  expectNowhere(falSecret);
}

TEST_F(Providers, RoutingAnOpenRouterKeyReadsItsActivityAndUnroutingDoesNot) {
  const std::string hash(64, 'a');
  const std::string key = "sk-or-v1-routing";
  IntegrationKeychain(AIProvider::openrouter).save(key);
  model->refreshProviderUsage(AIProvider::openrouter);
  settle();
  ASSERT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(asked("/api/v1/activity"), 0u);

  model->assignProviderKey(AIProvider::openrouter, hash, "Alpha", std::nullopt);
  EXPECT_EQ(model->busy(), "Saving API key assignment\u2026");
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->notice(), "API key assigned to Alpha");
  EXPECT_EQ(routes(AIProvider::openrouter).at(hash).project, "Alpha");
  EXPECT_EQ(asked("/api/v1/activity?api_key_hash=" + hash), 1u);

  model->assignProviderKey(AIProvider::openrouter, hash, std::nullopt, std::nullopt);
  settle();
  EXPECT_EQ(model->notice(), "API key unassigned");
  EXPECT_TRUE(routes(AIProvider::openrouter).empty());
  EXPECT_EQ(asked("/api/v1/activity"), 1u);
  expectNowhere(key);
}

TEST_F(Providers, RoutingAnotherProvidersKeyNeverReadsAgain) {
  connectFal();
  const std::size_t requests = server.requests().size();
  model->assignProviderKey(AIProvider::fal, "k1", "Beta", "  Renders ");
  settle();
  EXPECT_EQ(model->notice(), "API key assigned to Beta");
  EXPECT_EQ(routes(AIProvider::fal).at("k1").alias, "Renders");
  EXPECT_EQ(server.requests().size(), requests);

  const struct {
    std::string key;
    std::optional<std::string> project;
    std::string error;
  } refusals[] = {
      {"nope", "Beta", "Choose a key from the synced provider account."},
      {"k1", "Gamma", "Unknown project: Gamma"},
  };
  for (const auto& row : refusals) {
    model->assignProviderKey(AIProvider::fal, row.key, row.project, std::nullopt);
    settle();
    EXPECT_EQ(model->error(), row.error);
    EXPECT_EQ(routes(AIProvider::fal).at("k1").project, "Beta");
  }
}

TEST_F(Providers, DisconnectingForgetsUsageRoutesAndCredential) {
  connectFal();
  model->assignProviderKey(AIProvider::fal, "k1", "Alpha", std::nullopt);
  settle();
  ASSERT_FALSE(routes(AIProvider::fal).empty());

  model->setProviderCredential(AIProvider::fal, std::nullopt);
  EXPECT_EQ(model->busy(), "Disconnecting fal\u2026");
  settle();
  EXPECT_EQ(model->notice(), "fal disconnected");
  EXPECT_EQ(cache(AIProvider::fal), std::nullopt);
  EXPECT_TRUE(routes(AIProvider::fal).empty());
  EXPECT_EQ(item(AIProvider::fal), std::nullopt);
}

TEST_F(Providers, OpenRouterKeepsItsCredentialWhenItsUsageIsCleared) {
  IntegrationKeychain(AIProvider::openrouter).save("sk-or-v1-kept");
  model->refreshProviderUsage(AIProvider::openrouter);
  settle();
  ASSERT_TRUE(cache(AIProvider::openrouter));
  model->setProviderCredential(AIProvider::openrouter, std::nullopt);
  settle();
  EXPECT_EQ(model->notice(), "OpenRouter disconnected");
  EXPECT_EQ(cache(AIProvider::openrouter), std::nullopt);
  EXPECT_EQ(item(AIProvider::openrouter), "sk-or-v1-kept");
}

TEST_F(Providers, NothingStartsWhileTheModelIsBusy) {
  IntegrationKeychain(AIProvider::fal).save(falSecret, ledger);
  LedgerModel::Done finish;
  model->perform("Working\u2026", [&](LedgerModel::Done done) { finish = std::move(done); });
  model->refreshProviderUsage(AIProvider::fal);
  model->setProviderCredential(AIProvider::fal, std::nullopt);
  model->assignProviderKey(AIProvider::fal, "k1", "Alpha", std::nullopt);
  EXPECT_EQ(model->busy(), "Working\u2026");
  test::processEventsUntil([] { return false; }, 200);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(item(AIProvider::fal), falSecret);
  finish(nullptr);
  EXPECT_EQ(texts, (Texts{"Working\u2026"}));
}

TEST_F(Providers, AModelGoneBeforeTheReadEndsReceivesNothing) {
  model->setProviderCredential(AIProvider::fal, falSecret);
  model.reset();
  test::processEventsUntil([] { return false; }, 200);
  // The read itself completed: only its delivery was dropped.
  EXPECT_EQ(item(AIProvider::fal), falSecret);
  EXPECT_TRUE(cache(AIProvider::fal));
}

}  // namespace
}  // namespace pendrel
