// The time-and-usage summary: labels and providers that are absent, models without a name, runtime kinds, and the null rules.
#include "core/billing/report_usage.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/schema.h"

namespace pendrel {
namespace {

class TimeAndUsageTest : public ::testing::Test {
 protected:
  Database db{":memory:"};
  void SetUp() override { db.script(Schema::tables); }

  static Entry entry(const char* kind, std::optional<std::string> provider = std::nullopt,
                     std::optional<std::string> model = std::nullopt, std::optional<std::string> label = std::nullopt) {
    Entry made;
    made.kind = kind;
    made.provider = std::move(provider);
    made.model = std::move(model);
    made.label = std::move(label);
    return made;
  }
  std::string summary(const std::vector<Entry>& entries, const Reports::Prices& prices = {}) {
    const Catalog catalog(db);
    Reports::Quotes quotes(catalog, entries);
    return Reports::timeAndUsage(entries, prices, quotes).pythonText(std::nullopt);
  }
};

TEST_F(TimeAndUsageTest, NoEntriesGiveZerosAndEmptyCollections) {
  EXPECT_EQ(summary({}), R"({"human_hours": "0.0000", "human_by_activity": {}, "agents": {}, "task_ids": [], )"
                         R"("provider_expenses": "0.00", "estimated_token_value": "0.00", "tokens_without_price": 0, )"
                         R"("api_equivalent_usd": null, "tokens_without_api_price": 0})");
}

TEST_F(TimeAndUsageTest, AbsentLabelsAndProvidersAreNamedNullAndEmptyOnesStayEmpty) {
  std::vector<Entry> entries{entry("human"), entry("human", std::nullopt, std::nullopt, ""), entry("human", "x", "m", "b"),
                             entry("usage"), entry("usage", "")};
  entries[0].millis = 360000;
  entries[1].millis = 720000;
  entries[2].task = "";
  entries[3].input = 4;
  entries[4].output = 5;
  const JSON result = JSON::parse(summary(entries));
  EXPECT_EQ(result["human_by_activity"].pythonText(std::nullopt), R"({"": "0.2000", "b": "0.0000", "null": "0.1000"})");
  EXPECT_EQ(result["task_ids"], JSON::array());
  EXPECT_EQ(result["agents"].pythonText(std::nullopt),
            R"({"null": {"tokens": {"input": 4, "cached": 0, "cache_write": 0, "output": 0}, "runtime_millis": 0, )"
            R"("runtime_kind": null, "models": {"unknown": {"input": 4, "cached": 0, "cache_write": 0, "output": 0}}, )"
            R"("runtime_hours": null, "api_equivalent_usd": null, "model_api_equivalent_usd": {}}, )"
            R"("": {"tokens": {"input": 0, "cached": 0, "cache_write": 0, "output": 5}, "runtime_millis": 0, )"
            R"("runtime_kind": null, "models": {"unknown": {"input": 0, "cached": 0, "cache_write": 0, "output": 5}}, )"
            R"("runtime_hours": null, "api_equivalent_usd": null, "model_api_equivalent_usd": {}}})");
}

TEST_F(TimeAndUsageTest, ManualPricesUseTheRecordedModelNotUnknown) {
  std::vector<Entry> entries{entry("usage", "codex"), entry("usage", "codex", ""), entry("usage", "codex", "unknown")};
  for (Entry& made : entries) made.input = 1000000;
  const Reports::Prices prices{{Reports::priceKey("codex", std::nullopt), {{}, 150, 0, 0, 0}},
                               {Reports::priceKey("codex", "unknown"), {{}, 1, 0, 0, 0}}};
  const JSON result = JSON::parse(summary(entries, prices));
  // 150 cents for the absent model, 1 for "unknown"; the empty model has no price.
  EXPECT_EQ(result["estimated_token_value"], JSON("1.51"));
  EXPECT_EQ(result["tokens_without_price"], JSON(1000000));
  EXPECT_EQ(result["agents"]["codex"]["models"].pythonText(std::nullopt),
            R"({"unknown": {"input": 3000000, "cached": 0, "cache_write": 0, "output": 0}})");
}

TEST_F(TimeAndUsageTest, TheLastRuntimeLabelDecidesBetweenHoursAndMillis) {
  struct Case {
    std::vector<std::optional<std::string>> labels;
    const char* runtime;
  };
  const Case cases[] = {
      {{std::nullopt, "exec"}, R"({"runtime_kind": "exec", "runtime_hours": "1.5000"})"},
      {{"exec", std::nullopt}, R"({"runtime_millis": 5400000, "runtime_kind": null, "runtime_hours": null})"},
      {{"exec", ""}, R"({"runtime_millis": 5400000, "runtime_kind": "", "runtime_hours": null})"},
  };
  for (const Case& c : cases) {
    std::vector<Entry> entries;
    for (const auto& label : c.labels) {
      entries.push_back(entry("runtime", "codex", std::nullopt, label));
      entries.back().millis = 2700000;
    }
    const JSON agent = JSON::parse(summary(entries))["agents"]["codex"];
    JSON runtime = JSON::object();
    for (const char* key : {"runtime_millis", "runtime_kind", "runtime_hours"}) {
      for (const auto& [name, value] : *agent.pairs()) {
        if (name == key) runtime.set(name, value);
      }
    }
    EXPECT_EQ(runtime.pythonText(std::nullopt), c.runtime);
  }
}

TEST_F(TimeAndUsageTest, QuotesWithoutTokensLeaveTheTotalNullButNotTheAgent) {
  std::vector<Entry> entries{entry("usage", "codex", "m"), entry("usage", "codex", "m")};
  entries[0].recordedUSD = "0.004";
  entries[1].recordedUSD = "0.001";
  const JSON result = JSON::parse(summary(entries));
  EXPECT_EQ(result["api_equivalent_usd"], JSON());
  EXPECT_EQ(result["tokens_without_api_price"], JSON(0));
  EXPECT_EQ(result["agents"]["codex"]["api_equivalent_usd"], JSON("0.01"));
  EXPECT_EQ(result["agents"]["codex"]["model_api_equivalent_usd"].pythonText(std::nullopt), R"({"m": "0.01"})");
}

}  // namespace
}  // namespace pendrel
