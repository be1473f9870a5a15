// Provider usage: the provider table, the stored form and its exact round trip, key routing, clearing and bad stored data.
#include "core/billing/provider_usage.h"

#include <gtest/gtest.h>

#include "tests/core/billing/billing_ledger.h"

namespace pendrel {
namespace {

using test::errorMessage;
using namespace ProviderUsage;

PyDecimal decimal(const char* text) { return *PyDecimal::fromText(text); }

TEST(AIProviders, FiveInOrderKnownByTheirLowerCaseIdentifiersOnly) {
  std::string table;
  for (AIProvider provider : allProviders) {
    table += std::string(rawValue(provider)) + "=" + std::string(name(provider)) +
             (supportsProjects(provider) ? "+ " : " ");
  }
  EXPECT_EQ(table, "openrouter=OpenRouter+ fal=fal+ higgsfield=Higgsfield+ replicate=Replicate ollama=Ollama Cloud ");
  EXPECT_EQ(parseProvider("ollama"), AIProvider::ollama);
  for (const char* text : {"OpenRouter", "FAL", "", "ollama "}) EXPECT_FALSE(parseProvider(text)) << text;
}

TEST(ProviderMetrics, AddSumsPerLabelAndKeepsTheUnpricedFlag) {
  Metrics total{{{"USD", decimal("2.05")}, {"EUR", decimal("1")}}, {{"Requests", decimal("3")}}, true};
  total.add(Metrics{{{"USD", decimal("1.10")}}, {{"Tokens", decimal("10")}}, false});
  EXPECT_EQ(total.spend.at("USD").description(), "3.15");
  EXPECT_EQ(total.spend.at("EUR").description(), "1");
  EXPECT_EQ(total.quantities.size(), 2u);
  EXPECT_TRUE(total.hasUnpricedUsage);
}

class ProviderUsageTest : public test::BillingLedger {
 protected:
  void SetUp() override { project("Site", "Acme"); }
  static Cache sample() {
    Cache cache{"2025-05-03", "2025-06-02", 1748822400.5, {}, {{"k1", "Prod"}, {"k2", "Dev"}}, std::nullopt};
    cache.records.push_back({"2025-06-01", "k1", "openai/gpt-5",
                             Metrics{{{"USD", decimal("0.123456")}}, {{"Requests", decimal("12")}}, false}});
    cache.records.push_back({"2025-06-01", std::nullopt, "flux", Metrics{{}, {{"Images", decimal("2")}}, true}});
    return cache;
  }
  std::string setting(const std::string& key) { return Store::setting(db, key).value_or("(none)"); }
  void route(AIProvider provider, const char* key, std::optional<std::string> project,
             std::optional<std::string> alias = std::nullopt) {
    assign(db, provider, key, project, alias);
  }
};

TEST_F(ProviderUsageTest, TheStoredFormLeavesAbsentFieldsOutAndWritesBareNumbers) {
  replace(db, AIProvider::fal, sample());
  EXPECT_EQ(setting("provider_usage_fal"),
            R"({"start":"2025-05-03","end":"2025-06-02","fetchedAt":1748822400.5,"records":[)"
            R"({"day":"2025-06-01","keyID":"k1","model":"openai/gpt-5","metrics":{"spend":{"USD":0.123456},)"
            R"("quantities":{"Requests":12},"hasUnpricedUsage":false}},)"
            R"({"day":"2025-06-01","model":"flux","metrics":{"spend":{},"quantities":{"Images":2},)"
            R"("hasUnpricedUsage":true}}],"keys":[{"id":"k1","name":"Prod"},{"id":"k2","name":"Dev"}]})");
}

TEST_F(ProviderUsageTest, ACacheReadsBackFieldByField) {
  Cache cache = sample();
  cache.balance = Decimals{{"Included credits", decimal("5.000000")}, {"USD", decimal("-0.10")}};
  replace(db, AIProvider::openrouter, cache);
  const Cache read = *cached(db, AIProvider::openrouter);
  EXPECT_EQ(read.start + " " + read.end, "2025-05-03 2025-06-02");
  EXPECT_EQ(read.fetchedAt, 1748822400.5);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].keyID, "k1");
  EXPECT_EQ(read.records[0].metrics.spend.at("USD").description(), "0.123456");
  EXPECT_EQ(read.records[1].keyID, std::nullopt);
  EXPECT_TRUE(read.records[1].metrics.hasUnpricedUsage);
  EXPECT_EQ(read.records[1].metrics.quantities.at("Images").description(), "2");
  EXPECT_EQ(read.keys.size(), 2u);
  EXPECT_EQ(read.balance->at("Included credits").description(), "5.000000");
  EXPECT_EQ(read.balance->at("USD").description(), "-0.10");
  EXPECT_EQ(storedText(read), storedText(cache));
  EXPECT_EQ(cached(db, AIProvider::fal), nullptr);
}

// Reads are remembered by the stored text: a new cache is read as new, and
// going back to the earlier text gives the earlier cache again.
TEST_F(ProviderUsageTest, AChangedCacheIsReadAnew) {
  const Cache first = sample();
  Cache second = sample();
  second.records.pop_back();
  second.keys = {{"k3", "Staging"}};
  for (const Cache* stored : std::initializer_list<const Cache*>{&first, &second, &first}) {
    replace(db, AIProvider::openrouter, *stored);
    EXPECT_EQ(storedText(*cached(db, AIProvider::openrouter)), storedText(*stored));
  }
  EXPECT_EQ(cached(db, AIProvider::openrouter), cached(db, AIProvider::openrouter));
}

TEST_F(ProviderUsageTest, RoutesGoOnlyToSyncedKeysOfProvidersWithProjects) {
  const std::string unsynced = "Choose a key from the synced provider account.";
  EXPECT_EQ(errorMessage([&] { route(AIProvider::fal, "k1", "Site"); }), unsynced);
  replace(db, AIProvider::fal, sample());
  replace(db, AIProvider::replicate, sample());
  EXPECT_EQ(errorMessage([&] { route(AIProvider::replicate, "k1", "Site"); }), unsynced);
  EXPECT_EQ(errorMessage([&] { route(AIProvider::fal, "k3", "Site"); }), unsynced);
  EXPECT_EQ(errorMessage([&] { route(AIProvider::fal, "k1", "site"); }, EngineError::Kind::notFound),
            "Unknown project: site");
  EXPECT_EQ(setting("provider_key_projects_fal"), "(none)");

  route(AIProvider::fal, "k1", "Site", "  Production \t");
  route(AIProvider::fal, "k2", "Site", " \t ");
  EXPECT_EQ(setting("provider_key_projects_fal"),
            R"({"k1":{"project":"Site","alias":"Production"},"k2":{"project":"Site"}})");
  route(AIProvider::fal, "k1", std::nullopt);
  route(AIProvider::fal, "k2", std::nullopt);
  EXPECT_EQ(setting("provider_key_projects_fal"), "{}");
  route(AIProvider::fal, "k2", std::nullopt);
  EXPECT_EQ(setting("provider_key_projects_fal"), "{}");
  EXPECT_TRUE(routes(db, AIProvider::fal).empty());
}

TEST_F(ProviderUsageTest, RoutingJoinsTheCallersTransaction) {
  replace(db, AIProvider::openrouter, sample());
  db.beginImmediate();
  route(AIProvider::openrouter, "k1", "Site");
  db.script("ROLLBACK");
  EXPECT_EQ(setting("provider_key_projects_openrouter"), "(none)");
}

TEST_F(ProviderUsageTest, ClearingForgetsTheCacheAndTheRoutes) {
  replace(db, AIProvider::higgsfield, sample());
  route(AIProvider::higgsfield, "k1", "Site");
  replace(db, AIProvider::fal, sample());
  clear(db, AIProvider::higgsfield);
  EXPECT_EQ(cached(db, AIProvider::higgsfield), nullptr);
  EXPECT_TRUE(routes(db, AIProvider::higgsfield).empty());
  EXPECT_NE(cached(db, AIProvider::fal), nullptr);
}

TEST_F(ProviderUsageTest, BadStoredDataFailsWithTheSettingAndThePlaceAndCanBeReplaced) {
  const std::string parseMessage = errorMessage([] { JSON::parse("nope"); });
  struct Case {
    std::string stored;
    std::string message;
  };
  const Case cases[] = {
      {"nope", "provider_usage_fal: " + parseMessage},
      {"[]", "provider_usage_fal: The stored value must be an object"},
      {R"({"start":"a","end":"b","fetchedAt":1,"records":[{"day":"d","model":"m","metrics":{"spend":{},)"
       R"("quantities":{}}}],"keys":[]})",
       "provider_usage_fal: records[0].metrics.hasUnpricedUsage is missing"},
      {R"({"start":"a","end":"b","fetchedAt":1,"records":{},"keys":[]})", "provider_usage_fal: records must be a list"},
      {R"({"start":"a","end":"b","fetchedAt":1,"records":[{"day":"d","model":"m","metrics":{"spend":{},)"
       R"("quantities":{},"hasUnpricedUsage":false}},{"day":5}],"keys":[]})",
       "provider_usage_fal: records[1].day must be a string"},
      {R"({"start":"a","end":"b","fetchedAt":1,"records":[{"day":"d","model":"m","metrics":{"spend":{"EUR":true},)"
       R"("quantities":{},"hasUnpricedUsage":false}}],"keys":[]})",
       R"(provider_usage_fal: records[0].metrics.spend["EUR"] must be a number)"},
      {R"({"start":"a","end":"b","fetchedAt":1,"records":[],"keys":[{"id":7,"name":"x"}]})",
       "provider_usage_fal: keys[0].id must be a string"},
      {R"({"start":"a","end":"b","fetchedAt":1,"records":[],"keys":[],"balance":{"USD":"5"}})",
       R"(provider_usage_fal: balance["USD"] must be a number)"},
  };
  for (const Case& c : cases) {
    Store::setSetting(db, "provider_usage_fal", c.stored);
    EXPECT_EQ(errorMessage([&] { cached(db, AIProvider::fal); }), c.message);
    EXPECT_EQ(errorMessage([&] { route(AIProvider::fal, "k1", "Site"); }), c.message);
    EXPECT_EQ(setting("provider_usage_fal"), c.stored);
  }
  Store::setSetting(db, "provider_key_projects_fal", R"({"k1":{"alias":"x"}})");
  EXPECT_EQ(errorMessage([&] { routes(db, AIProvider::fal); }), R"(provider_key_projects_fal: "k1".project is missing)");
  replace(db, AIProvider::fal, sample());
  EXPECT_NE(cached(db, AIProvider::fal), nullptr);
  clear(db, AIProvider::fal);
  EXPECT_EQ(setting("provider_key_projects_fal"), "(none)");
}

}  // namespace
}  // namespace pendrel
