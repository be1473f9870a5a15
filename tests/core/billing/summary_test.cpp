// The billing summary on real ledgers: lines, flags, caps over whole local months, and the order of clients and projects.
#include "core/billing/summary.h"

#include <gtest/gtest.h>

#include "tests/core/billing/billing_ledger.h"

namespace pendrel::Billing {
namespace {

using test::item;

constexpr std::int64_t hourMillis = 3600000;

class SummaryTest : public test::BillingLedger {
 protected:
  JSON bill(const std::string& start, const std::string& end) {
    return call("billing_summary", JSON::object({{"start", start}, {"end", end}}));
  }
  JSON june() { return bill("2025-06-01", "2025-07-01"); }
  // "client: project project; client: ..." in the bill's order.
  static std::string names(const JSON& bill) {
    std::string text;
    for (const JSON& client : *bill["clients"].arrayValue()) {
      text += client["client"].stringValue().value_or("null") + ":";
      for (const JSON& project : *client["projects"].arrayValue()) text += " " + *project["project"].string();
      text += "; ";
    }
    return text;
  }
  static std::string text(const JSON& value) { return value.pythonText(std::nullopt); }
  // The summary without its clients.
  static std::string head(JSON bill) {
    bill.set("clients", nullptr);
    return text(bill);
  }
};

TEST_F(SummaryTest, HumanLinesWithAndWithoutARate) {
  ledger("EUR");
  project("Site", "Acme");
  project("Bare", "Globex");
  terms({{"client", "Acme"}, {"human_rate", "95"}});
  call("log_time", JSON::object({{"project", "Site"}, {"minutes", "90"}, {"at", "2025-06-02T09:00"}}));
  call("log_time", JSON::object({{"project", "Bare"}, {"minutes", "30"}, {"at", "2025-06-02T09:00"}}));
  const JSON summary = june();
  EXPECT_EQ(text(summary["clients"]),
            R"([{"client": "Acme", "projects": [{"project": "Site", "agent_mode": "none", "lines": [)"
            R"({"item": "you", "hours": "1.5000", "rate": "95.00", "amount": "142.50"}], "subtotal": "142.50"}], )"
            R"("monthly_cap": null, "cap_reduction": null, "total": "142.50"}, )"
            R"({"client": "Globex", "projects": [{"project": "Bare", "agent_mode": "none", "lines": [)"
            R"({"item": "you", "hours": "0.5000", "rate": null, "amount": null}], "subtotal": "0.00"}], )"
            R"("monthly_cap": null, "cap_reduction": null, "total": "0.00"}])");
  EXPECT_EQ(head(summary),
            R"({"currency": "EUR", "usd_exchange_rate": null, "needs_exchange_rate": false, )"
            R"("missing_human_rate": true, "clients": null, "total": "142.50"})");
}

TEST_F(SummaryTest, UsageNeedsAnExchangeRateOutsideUSD) {
  ledger("EUR");
  project("Site", "Acme");
  project("Lab", "Acme");
  terms({{"client", "Acme"}, {"agent_mode", "usage"}, {"markup", "2"}});
  usage("Site", at("2025-06-02T09:00"), "2");
  usage("Lab", at("2025-06-02T09:00"), std::nullopt, 1234);
  const auto usageLines = [&] {
    const JSON summary = june();
    std::string lines;
    for (const JSON& project : *item(summary["clients"], 0)["projects"].arrayValue()) {
      lines += text(project["lines"]);
    }
    return lines;
  };
  EXPECT_EQ(usageLines(),
            R"([{"item": "agent_usage", "api_usd": "0.00", "markup": "2", "tokens_without_api_price": 1234, )"
            R"("amount": null}])"
            R"([{"item": "agent_usage", "api_usd": "2.00", "markup": "2", "tokens_without_api_price": 0, )"
            R"("amount": null}])");
  EXPECT_EQ(head(june()), R"({"currency": "EUR", "usd_exchange_rate": null, "needs_exchange_rate": true, )"
                          R"("missing_human_rate": false, "clients": null, "total": "0.00"})");
  rate("1.10");
  EXPECT_EQ(head(june()), R"({"currency": "EUR", "usd_exchange_rate": "1.10", "needs_exchange_rate": false, )"
                          R"("missing_human_rate": false, "clients": null, "total": "4.40"})");
}

TEST_F(SummaryTest, AUSDLedgerConvertsAtOneWhateverRateIsStored) {
  ledger("USD");
  rate("3");
  project("Site", "Acme");
  terms({{"client", "Acme"}, {"agent_mode", "usage"}, {"markup", "1.5"}});
  usage("Site", at("2025-06-02T09:00"), "2");
  EXPECT_EQ(head(june()), R"({"currency": "USD", "usd_exchange_rate": "1", "needs_exchange_rate": false, )"
                          R"("missing_human_rate": false, "clients": null, "total": "3.00"})");
}

TEST_F(SummaryTest, ProjectsWithoutLinesAndTheirClientsAreLeftOut) {
  ledger("EUR");
  project("Quiet", "Acme");
  project("Site", "Globex");
  project("Inside", "Globex", "internal");
  terms({{"client", "Acme"}, {"agent_mode", "none"}, {"agent_rate", "100"}});
  terms({{"client", "Globex"}, {"agent_mode", "time"}, {"agent_rate", "100"}});
  runtime("Quiet", "s1", at("2025-06-02T09:00"), hourMillis);
  usage("Quiet", at("2025-06-02T09:00"), "5");
  add({{"kind", "expense"}, {"at", at("2025-06-02T09:00")}, {"project", "Site"}, {"cents", 500}});
  human("Inside", at("2025-06-02T09:00"), hourMillis);
  EXPECT_EQ(text(june()["clients"]), "[]");
  runtime("Site", "s1", at("2025-06-03T09:00"), hourMillis);
  EXPECT_EQ(names(june()), "Globex: Site; ");
}

TEST_F(SummaryTest, ACapReducesTheClientTotalAndKeepsTheLines) {
  ledger("EUR");
  project("Site", "Acme");
  project("Lab", "Acme");
  project("Shop", "Globex");
  terms({{"client", "Acme"}, {"human_rate", "10"}, {"agent_mode", "time"}, {"agent_rate", "100"}, {"cap", "100"}});
  terms({{"client", "Globex"}, {"agent_mode", "time"}, {"agent_rate", "100"}});
  runtime("Site", "s1", at("2025-06-02T09:00"), 3 * hourMillis);
  runtime("Lab", "s2", at("2025-06-03T09:00"), hourMillis);
  human("Lab", at("2025-06-03T09:00"), hourMillis);
  runtime("Shop", "s3", at("2025-06-03T09:00"), hourMillis);
  const JSON summary = june();
  const JSON& acme = item(summary["clients"], 0);
  EXPECT_EQ(text(item(acme["projects"], 1)["lines"]),
            R"([{"item": "agent_time", "hours": "3.0000", "rate": "100.00", "amount": "300.00"}])");
  EXPECT_EQ(acme["monthly_cap"], JSON("100.00"));
  // Your own 10.00 stays; 300.00 of the 400.00 of agent time goes.
  EXPECT_EQ(acme["cap_reduction"], JSON("300.00"));
  EXPECT_EQ(acme["total"], JSON("110.00"));
  const JSON& globex = item(summary["clients"], 1);
  EXPECT_EQ(text(globex["monthly_cap"]) + " " + text(globex["cap_reduction"]) + " " + text(globex["total"]),
            R"(null null "100.00")");
  EXPECT_EQ(summary["total"], JSON("210.00"));
}

TEST_F(SummaryTest, CapsScaleAPeriodByItsWholeLocalMonth) {
  ledger("EUR", "Europe/Berlin");
  project("Site", "Acme");
  terms({{"client", "Acme"}, {"agent_mode", "time"}, {"agent_rate", "100"}, {"cap", "100"}});
  runtime("Site", "s1", at("2025-06-05T09:00"), 2 * hourMillis);
  runtime("Site", "s2", at("2025-06-20T09:00"), 2 * hourMillis);
  // April in Berlin holds the first two (200.00); the third is April in UTC
  // only. Bounds in UTC would make the month 300.00 and cut a third.
  runtime("Site", "s3", at("2025-04-01T01:00"), hourMillis);
  runtime("Site", "s4", at("2025-04-15T10:00"), hourMillis);
  runtime("Site", "s5", at("2025-05-01T01:00"), 2 * hourMillis);
  struct Case {
    std::string start, end;
    std::string subtotal, reduction, total;
  };
  const Case cases[] = {
      // 200.00 of June's 400.00 at a factor of 0.25.
      {"2025-06-16", "2025-07-01", "200.00", "150.00", "50.00"},
      {"2025-04-01", "2025-04-02", "100.00", "50.00", "50.00"},
  };
  for (const Case& c : cases) {
    const JSON summary = bill(c.start, c.end);
    const JSON& acme = item(summary["clients"], 0);
    EXPECT_EQ(item(acme["projects"], 0)["subtotal"], JSON(c.subtotal)) << c.start;
    EXPECT_EQ(acme["cap_reduction"], JSON(c.reduction)) << c.start;
    EXPECT_EQ(acme["total"], JSON(c.total)) << c.start;
  }
}

TEST_F(SummaryTest, ClientsAndProjectsInCodePointOrderWithoutAClientFirst) {
  ledger("EUR");
  project("alpha", "beta");
  project("Zeta", "beta");
  project("m", "Acme");
  project("solo", "Acme");
  for (const char* name : {"alpha", "solo", "m", "Zeta"}) human(name, at("2025-06-02T09:00"), hourMillis);
  EXPECT_EQ(names(june()), "Acme: m solo; beta: Zeta alpha; ");
  // The ledger gives every project a client, but entries may come without one.
  std::vector<Entry> found = entries(at("2025-06-01T00:00"), at("2025-07-01T00:00"));
  for (Entry& entry : found) {
    if (entry.project == "solo") entry.client.reset();
  }
  EXPECT_EQ(names(summary(db, found, Catalog(db), test::noRepos)), "null: solo; Acme: m; beta: Zeta alpha; ");
}

TEST_F(SummaryTest, HybridBillsYourTimeAgentTimeAndUsageInThatOrder) {
  ledger("USD");
  project("Site", "Acme");
  terms({{"client", "Acme"}, {"human_rate", "50"}, {"agent_mode", "hybrid"}, {"agent_rate", "20"}});
  usage("Site", at("2025-06-02T08:00"), "1.005");
  runtime("Site", "s1", at("2025-06-02T09:00"), hourMillis);
  human("Site", at("2025-06-02T10:00"), hourMillis);
  EXPECT_EQ(text(item(item(june()["clients"], 0)["projects"], 0)),
            R"({"project": "Site", "agent_mode": "hybrid", "lines": [)"
            R"({"item": "you", "hours": "1.0000", "rate": "50.00", "amount": "50.00"}, )"
            R"({"item": "agent_time", "hours": "1.0000", "rate": "20.00", "amount": "20.00"}, )"
            R"({"item": "agent_usage", "api_usd": "1.00", "markup": "1", "tokens_without_api_price": 0, )"
            R"("amount": "1.01"}], "subtotal": "71.01"})");
}

}  // namespace
}  // namespace pendrel::Billing
