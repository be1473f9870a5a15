// Provider usage report: windows, live routes, filters, the order of keys and models, and the JSON form.
#include <gtest/gtest.h>

#include "core/billing/provider_usage.h"
#include "tests/core/billing/billing_ledger.h"

namespace pendrel {
namespace {

using namespace ProviderUsage;

PyDecimal decimal(const char* text) { return *PyDecimal::fromText(text); }

Record spent(const char* day, std::optional<std::string> key, const char* model, const char* usd,
             std::optional<const char*> other = std::nullopt) {
  Metrics metrics{{{"USD", decimal(usd)}}, {{"Requests", decimal("1")}}, false};
  if (other) metrics.spend = {{"EUR", decimal(*other)}};
  return {day, std::move(key), model, metrics};
}

class ProviderReportTest : public test::BillingLedger {
 protected:
  void SetUp() override {
    project("Site", "Acme");
    project("Lab", "Beta");
    project("Gone", "Acme");
  }
  std::string report(const char* start, const char* end, std::optional<std::string> project = std::nullopt,
                     std::optional<std::string> client = std::nullopt) {
    const auto result = ProviderUsage::report(db, start, end, project, client);
    return result ? result->pythonText(std::nullopt) : "nothing";
  }
  // provider: key names (with project) | model names, per account.
  std::string outline(const char* start, const char* end, std::optional<std::string> project = std::nullopt,
                      std::optional<std::string> client = std::nullopt) {
    const auto result = ProviderUsage::report(db, start, end, project, client);
    if (!result) return "nothing";
    std::string text;
    for (const JSON& account : *result->arrayValue()) {
      text += *account["provider"].string() + ":";
      for (const JSON& line : *account["keys"].arrayValue()) {
        text += " " + *line["name"].string();
        if (const auto routed = line["project"].stringValue()) text += "@" + *routed;
      }
      text += " |";
      for (const JSON& line : *account["models"].arrayValue()) text += " " + *line["name"].string();
      text += "; ";
    }
    return text;
  }
  void store(AIProvider provider, std::vector<Record> records, std::vector<Key> keys,
             std::optional<Decimals> balance = std::nullopt) {
    replace(db, provider, Cache{"2025-05-03", "2025-06-02", 1748822400.5, std::move(records), std::move(keys),
                                std::move(balance)});
  }
};

TEST_F(ProviderReportTest, NothingWithoutACache) { EXPECT_EQ(report("2025-05-01", "2025-06-01"), "nothing"); }

TEST_F(ProviderReportTest, AnAccountInItsJSONForm) {
  store(AIProvider::fal, {spent("2025-05-10", "k1", "flux", "0.5"), spent("2025-05-11", std::nullopt, "sdxl", "2")},
        {{"k1", "Prod"}}, Decimals{{"USD", decimal("7.25")}});
  assign(db, AIProvider::fal, "k1", "Site", std::nullopt);
  EXPECT_EQ(report("2025-05-01", "2025-06-01"),
            R"([{"balance": {"USD": 7.25}, "fetched_at": 1748822400.5, "from": "2025-05-03", )"
            R"("keys": [{"client": "Acme", "id": "k1", "metrics": {"has_unpriced_usage": false, )"
            R"("quantities": {"Requests": 1}, "spend": {"USD": 0.5}}, "name": "Prod", "project": "Site"}], )"
            R"("models": [{"id": "sdxl", "metrics": {"has_unpriced_usage": false, "quantities": {"Requests": 1}, )"
            R"("spend": {"USD": 2}}, "name": "sdxl"}, {"id": "flux", "metrics": {"has_unpriced_usage": false, )"
            R"("quantities": {"Requests": 1}, "spend": {"USD": 0.5}}, "name": "flux"}], "provider": "fal", )"
            R"("totals": {"has_unpriced_usage": false, "quantities": {"Requests": 2}, "spend": {"USD": 2.5}}, )"
            R"("unassigned": {"has_unpriced_usage": false, "quantities": {"Requests": 1}, "spend": {"USD": 2}}, )"
            R"("until": "2025-06-01"}])");
}

TEST_F(ProviderReportTest, TheWindowIsTheOverlapOfRangeAndCacheByText) {
  store(AIProvider::openrouter,
        {spent("2025-05-10", "k1", "a", "1"), spent("2025-05-20", "k1", "b", "1"), spent("2025-05-19", "k1", "c", "1")},
        {{"k1", "Prod"}}, Decimals{{"Credits", decimal("3")}});
  EXPECT_EQ(outline("2025-05-10", "2025-05-20"), "openrouter: Prod | a c; ");
  const JSON before = *ProviderUsage::report(db, "2025-04-01", "2025-05-03", std::nullopt, std::nullopt);
  const JSON& account = before.arrayValue()->front();
  EXPECT_EQ(account["from"], JSON());
  EXPECT_EQ(account["until"], JSON());
  EXPECT_EQ(account["balance"]["Credits"], JSON(3));
  EXPECT_EQ(account["models"], JSON::array());
  EXPECT_EQ(account["totals"]["spend"], JSON::object());
  EXPECT_EQ(account["keys"].arrayValue()->front()["metrics"]["quantities"], JSON::object());
}

TEST_F(ProviderReportTest, KeysSortByLowerCasedNameThenIdAndModelsByDollars) {
  store(AIProvider::higgsfield,
        {spent("2025-05-10", "k1", "zeta", "2"), spent("2025-05-10", "k2", "alpha", "2"),
         spent("2025-05-10", "k3", "euro", "0", "9"), spent("2025-05-10", "k4", "big", "3")},
        {{"k4", "beta"}, {"k3", "Alpha"}, {"k2", "same"}, {"k1", "same"}, {"k5", "Gamma"}});
  assign(db, AIProvider::higgsfield, "k4", "Site", "  Zulu ");
  EXPECT_EQ(outline("2025-05-01", "2025-06-01"), "higgsfield: Alpha Gamma same same Zulu@Site | big alpha zeta euro; ");
}

TEST_F(ProviderReportTest, FiltersKeepRoutedKeysOfProjectProvidersOnly) {
  for (AIProvider provider : {AIProvider::openrouter, AIProvider::fal, AIProvider::replicate, AIProvider::ollama}) {
    store(provider, {spent("2025-05-10", "k1", "m1", "1"), spent("2025-05-10", "k2", "m2", "2"),
                     spent("2025-05-10", "k3", "m3", "4")},
          {{"k1", "One"}, {"k2", "Two"}, {"k3", "Three"}}, Decimals{{"USD", decimal("1")}});
  }
  assign(db, AIProvider::fal, "k1", "Site", std::nullopt);
  assign(db, AIProvider::fal, "k2", "Lab", std::nullopt);
  assign(db, AIProvider::fal, "k3", "Gone", std::nullopt);
  assign(db, AIProvider::openrouter, "k2", "Lab", std::nullopt);
  db.execute("DELETE FROM projects WHERE name = 'Gone'");

  EXPECT_EQ(outline("2025-05-01", "2025-06-01"),
            "openrouter: One Three Two@Lab | m3 m2 m1; fal: One@Site Three Two@Lab | m3 m2 m1; "
            "replicate: One Three Two | m3 m2 m1; ollama: One Three Two | m3 m2 m1; ");
  const JSON all = *ProviderUsage::report(db, "2025-05-01", "2025-06-01", std::nullopt, std::nullopt);
  // The route to the deleted project stays stored and counts as unassigned.
  EXPECT_EQ((*all.arrayValue())[1]["unassigned"]["spend"]["USD"], JSON(4));
  EXPECT_EQ(routes(db, AIProvider::fal).count("k3"), 1u);

  EXPECT_EQ(outline("2025-05-01", "2025-06-01", "Lab"), "openrouter: Two@Lab | m2; fal: Two@Lab | m2; ");
  EXPECT_EQ(outline("2025-05-01", "2025-06-01", std::nullopt, "Acme"), "fal: One@Site | m1; ");
  EXPECT_EQ(outline("2025-05-01", "2025-06-01", std::nullopt, "acme"), "nothing");
  EXPECT_EQ(outline("2025-05-01", "2025-06-01", "Gone"), "nothing");
  const JSON filtered = *ProviderUsage::report(db, "2025-05-01", "2025-06-01", "Site", std::nullopt);
  const JSON& fal = filtered.arrayValue()->front();
  EXPECT_EQ(fal["balance"], JSON());
  EXPECT_EQ(fal["unassigned"]["spend"], JSON::object());
}

TEST_F(ProviderReportTest, BadStoredDataFailsTheReport) {
  Store::setSetting(db, "provider_usage_ollama", "{");
  EXPECT_NE(test::errorMessage([&] { report("2025-05-01", "2025-06-01"); }).find("provider_usage_ollama: Invalid JSON"),
            std::string::npos);
  EXPECT_EQ(report("2025-05-01", "2025-06-01", "Site"), "nothing");
}

}  // namespace
}  // namespace pendrel
