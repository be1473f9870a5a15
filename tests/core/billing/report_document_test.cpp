// The usage report: project groups, filters, the account summaries, and stored data that is not what it should be.
#include "core/billing/report_document.h"

#include <gtest/gtest.h>

#include "core/billing/provider_usage.h"
#include "core/billing/report_openrouter.h"
#include "core/billing/summary.h"
#include "tests/core/billing/report_ledger.h"

namespace pendrel {
namespace {

class ReportTest : public test::ReportLedger {
 protected:
  JSON report(std::optional<std::string> project = std::nullopt, std::optional<std::string> client = std::nullopt,
              std::optional<std::string> task = std::nullopt) {
    return Reports::report(db, "2025-06-02", "2025-06-09", "week", project, client, task, test::noRepos);
  }
  static std::vector<std::string> keys(const JSON& object) {
    std::vector<std::string> names;
    for (const auto& [key, value] : *object.pairs()) names.push_back(key);
    return names;
  }
  // Each project group's name, or "-" without one.
  static std::string groups(const JSON& document) {
    std::string names;
    for (const JSON& group : *document["projects"].arrayValue()) {
      names += group["project"].stringValue().value_or("-") + " ";
    }
    return names;
  }
};

TEST_F(ReportTest, GroupsByProjectNamedFirstWithTheirSummaries) {
  week();
  const JSON document = report();
  EXPECT_EQ(keys(document),
            (std::vector<std::string>{"start", "end_exclusive", "timezone", "currency", "totals", "projects",
                                      "api_prices_fetched_at", "billing", "subscriptions", "openrouter_account"}));
  EXPECT_EQ(groups(document), "Lab Site - ");
  EXPECT_EQ(document["api_prices_fetched_at"], JSON("2025-06-01T00:00:00Z"));
  EXPECT_EQ(document["billing"], Billing::summary(db, entries(at("2025-06-02T00:00"), at("2025-06-09T00:00")),
                                                  Catalog(db), test::noRepos));
  EXPECT_EQ(test::item(document["projects"], 1).pythonText(std::nullopt),
            R"({"project": "Site", "client": "Acme", "kind": "billable", "human_hours": "2.0000", )"
            R"("human_by_activity": {"coding": "1.5000", "null": "0.5000"}, "agents": {"codex": {"tokens": )"
            R"({"input": 1000000, "cached": 0, "cache_write": 0, "output": 2000}, "runtime_kind": "exec", )"
            R"("models": {"gpt-5.4": {"input": 1000000, "cached": 0, "cache_write": 0, "output": 2000}}, )"
            R"("runtime_hours": "2.0000", "api_equivalent_usd": "2.53", "model_api_equivalent_usd": )"
            R"({"gpt-5.4": "2.53"}}}, "task_ids": ["T-2", "t-1"], "provider_expenses": "0.00", )"
            R"("estimated_token_value": "1.27", "tokens_without_price": 0, "api_equivalent_usd": "2.53", )"
            R"("tokens_without_api_price": 0})");
  const JSON& unassigned = test::item(document["projects"], 2);
  EXPECT_EQ(unassigned["client"], JSON());
  EXPECT_EQ(unassigned["kind"], JSON());
  EXPECT_EQ(unassigned["api_equivalent_usd"], JSON());
  EXPECT_EQ(unassigned["agents"]["codex"]["api_equivalent_usd"], JSON("0.01"));
  const JSON& totals = document["totals"];
  EXPECT_EQ(totals["agents"]["codex"]["runtime_millis"], JSON(7201000));
  EXPECT_EQ(totals["agents"]["codex"]["api_equivalent_usd"], JSON("2.54"));
  EXPECT_EQ(totals["api_equivalent_usd"], JSON("2.54"));
  EXPECT_EQ(totals["provider_expenses"], JSON("12.50"));
  EXPECT_EQ(totals["estimated_token_value"], JSON("1.27"));
  EXPECT_EQ(totals["tokens_without_price"], JSON(1501500));
}

TEST_F(ReportTest, AccountsAppearOnlyWithoutFiltersAndProviderUsageOnlyWithoutATask) {
  week();
  accounts();
  const JSON whole = report();
  EXPECT_EQ(keys(whole).back(), "provider_usage");
  EXPECT_EQ(whole["subscriptions"], Store::subscriptions(db));
  EXPECT_EQ(whole["provider_usage"], *ProviderUsage::report(db, "2025-06-02", "2025-06-09", std::nullopt, std::nullopt));

  struct Case {
    std::optional<std::string> project, client, task;
    const char* groups;
    bool providerUsage;
  };
  const Case cases[] = {
      {"Site", std::nullopt, std::nullopt, "Site ", true},
      {std::nullopt, "Acme", std::nullopt, "Site ", true},
      {"site", std::nullopt, std::nullopt, "", false},
      {std::nullopt, "", std::nullopt, "", false},
      // The task matches without regard to case, and hides provider usage.
      {std::nullopt, std::nullopt, "t-2", "Site ", false},
      {std::nullopt, std::nullopt, "", "Lab Site - ", false},
  };
  for (const Case& c : cases) {
    const JSON document = report(c.project, c.client, c.task);
    EXPECT_EQ(groups(document), c.groups);
    EXPECT_EQ(document["subscriptions"], JSON());
    EXPECT_EQ(document["openrouter_account"], JSON());
    EXPECT_EQ(keys(document).back() == "provider_usage", c.providerUsage) << groups(document);
  }
  const JSON site = report("Site");
  EXPECT_EQ(site["provider_usage"], *ProviderUsage::report(db, "2025-06-02", "2025-06-09", "Site", std::nullopt));
  EXPECT_EQ(site["totals"]["human_hours"], JSON("2.0000"));
  EXPECT_EQ(report(std::nullopt, std::nullopt, "T-2")["totals"]["human_hours"], JSON("1.5000"));
}

// Full default folding: "ß" matches "SS", so the Toggl import and the report agree on one folding.
TEST_F(ReportTest, TheTaskFilterFoldsCaseFully) {
  add({{"kind", "human"}, {"at", monday(0)}, {"project", "Site"}, {"millis", 60000}, {"task", "Straße"}});
  add({{"kind", "human"}, {"at", monday(5)}, {"project", "Lab"}, {"millis", 60000}, {"task", "STRASSE-2"}});
  EXPECT_EQ(groups(report(std::nullopt, std::nullopt, "STRASSE")), "Site ");
  EXPECT_EQ(groups(report(std::nullopt, std::nullopt, "strasse-2")), "Lab ");
}

TEST_F(ReportTest, TheOpenRouterAccountIsClampedToTheRangeByText) {
  accounts();
  EXPECT_EQ(report()["openrouter_account"].pythonText(std::nullopt),
            R"({"fetched_at": "2025-06-05T10:00:00Z", "start": "2025-06-02", "end_exclusive": "2025-06-05", )"
            R"("totals": {"requests": 1203, "tokens": 1234577, "spend_usd": "0.51"}, "models": [)"
            R"({"model": "a", "requests": 3, "tokens": 10, "spend_usd": "0.50"}, )"
            R"({"model": "b", "requests": 1200, "tokens": 1234567, "spend_usd": "0.01"}]})");
  EXPECT_EQ(Reports::openRouterSummary(db, "2025-06-05", "2025-06-09").pythonText(std::nullopt),
            R"({"fetched_at": "2025-06-05T10:00:00Z", "start": null, "end_exclusive": null, )"
            R"("totals": {"requests": 0, "tokens": 0, "spend_usd": "0.00"}, "models": []})");
  // Equal spends order by name; a cache without window or records counts nothing.
  setting("openrouter_account_activity", R"({"records": {}})");
  EXPECT_EQ(Reports::openRouterSummary(db, "2025-06-02", "2025-06-09")["start"], JSON());
  setting("openrouter_account_activity",
          R"({"start": "2025-06-01", "end_exclusive": "2025-06-30", "records": [{"day": "2025-06-03", "model": "z", )"
          R"("spend_usd": "1.0"}, {"day": "2025-06-03", "model": "y", "spend_usd": 1}, {"day": "2025-06-03"}]})");
  const JSON summary = Reports::openRouterSummary(db, "2025-06-02", "2025-06-09");
  EXPECT_EQ(summary["fetched_at"], JSON());
  std::string models;
  for (const JSON& model : *summary["models"].arrayValue()) models += "[" + *model["model"].string() + "]";
  EXPECT_EQ(models, "[y][z][]");
  db.execute("DELETE FROM settings WHERE key = 'openrouter_account_activity'");
  EXPECT_EQ(Reports::openRouterSummary(db, "2025-06-02", "2025-06-09"), JSON());
}

TEST_F(ReportTest, BadStoredDataFailsTheReportNamingTheSetting) {
  week();
  setting("openrouter_account_activity", "{\"start\": ");
  EXPECT_TRUE(
      test::errorMessage([&] { report(); }).starts_with("openrouter_account_activity: Invalid JSON: "));
  // A filtered report does not read the account activity.
  EXPECT_EQ(groups(report("Site")), "Site ");
  db.execute("DELETE FROM settings WHERE key = 'openrouter_account_activity'");

  setting("provider_usage_higgsfield",
          R"({"start": "2025-06-01", "end": "2025-06-09", "fetchedAt": 1, "keys": [], "records": [)"
          R"({"day": "2025-06-03", "model": "m", "metrics": {"spend": {}, "quantities": {}}}]})");
  const std::string before = rows("SELECT * FROM settings ORDER BY key");
  EXPECT_EQ(refusal("usage_report", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}})),
            "provider_usage_higgsfield: records[0].metrics.hasUnpricedUsage is missing");
  EXPECT_EQ(rows("SELECT * FROM settings ORDER BY key"), before);
  // A fresh fetch replaces the bad row and the report works again.
  ProviderUsage::replace(db, AIProvider::higgsfield, {"2025-06-01", "2025-06-09", 2, {}, {}, std::nullopt});
  EXPECT_EQ(keys(report()).back(), "provider_usage");
  setting("provider_usage_higgsfield", "not json");
  ProviderUsage::clear(db, AIProvider::higgsfield);
  EXPECT_EQ(keys(report()).back(), "openrouter_account");
}

}  // namespace
}  // namespace pendrel
