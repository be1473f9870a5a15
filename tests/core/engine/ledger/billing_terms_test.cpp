// Billing terms: validation and storage, the exchange rate, the listing and the project-over-client merge.
#include "core/engine/ledger/billing_terms.h"

#include <gtest/gtest.h>

#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using test::errorMessage;
using Kind = EngineError::Kind;

class BillingTermsTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(INSERT INTO clients VALUES ('Acme');
                 INSERT INTO projects VALUES ('Site', 'Acme', 'billable'), ('Shop', 'Globex', 'billable');)");
  }
  struct Save {
    std::string scope = "client";
    std::optional<std::string> name = "Acme";
    std::optional<std::string> human{}, mode{}, agent{}, markup{}, cap{};
  };
  void save(const Save& s) { Billing::saveTerms(db, s.scope, s.name, s.human, s.mode, s.agent, s.markup, s.cap); }
  std::string terms() { return rows("SELECT * FROM billing_terms ORDER BY scope, name"); }
};

TEST_F(BillingTermsTest, SavingRefusesBadTermsAndWritesNothing) {
  const std::string markupMessage = "The usage markup must be a number above 0 and at most 100";
  struct Case {
    Save save;
    Kind kind;
    std::string message;
  };
  const Case cases[] = {
      {{.scope = "team"}, Kind::invalid, "Billing terms belong to a client or a project"},
      {{.scope = "Client"}, Kind::invalid, "Billing terms belong to a client or a project"},
      {{.name = " \t"}, Kind::invalid, "Name must be a nonempty string"},
      {{.name = std::nullopt}, Kind::invalid, "Name must be a nonempty string"},
      {{.name = "acme", .mode = "bogus"}, Kind::invalid, "Unknown client: acme"},
      {{.scope = "project", .name = "Nope", .cap = "5"}, Kind::notFound, "Unknown project: Nope"},
      {{.scope = "project", .name = "Site", .cap = "0"}, Kind::invalid, "The monthly cap is set on the client"},
      {{.mode = " time"}, Kind::invalid, "Bill agents by none, time, usage, or hybrid"},
      {{.mode = "Time"}, Kind::invalid, "Bill agents by none, time, usage, or hybrid"},
      {{.human = "1.234"}, Kind::invalid, "Enter a nonnegative amount with at most two decimal places"},
      {{.agent = "-5"}, Kind::invalid, "Enter a nonnegative amount with at most two decimal places"},
      {{.cap = "ten"}, Kind::invalid, "Enter a nonnegative amount with at most two decimal places"},
      {{.markup = "0"}, Kind::invalid, markupMessage},
      {{.markup = "-1"}, Kind::invalid, markupMessage},
      {{.markup = "100.01"}, Kind::invalid, markupMessage},
      {{.markup = "1.5x"}, Kind::invalid, markupMessage},
      {{.markup = "NaN"}, Kind::invalid, markupMessage},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorMessage([&] { save(c.save); }, c.kind), c.message) << c.message;
  }
  EXPECT_EQ(terms(), "[]");
}

TEST_F(BillingTermsTest, SavingStoresEveryValueAndReplacesTheRow) {
  save({.human = " 95 ", .mode = "hybrid", .agent = "60", .markup = "1.50", .cap = "1_000"});
  save({.name = " Globex ", .mode = " ", .markup = "2e0"});
  save({.scope = "project", .name = "Site", .human = "120.5", .mode = "", .cap = "  "});
  EXPECT_EQ(terms(),
            R"([["client", "Acme", 9500, "hybrid", 6000, "1.50", 100000], )"
            R"(["client", "Globex", null, null, null, "2", null], )"
            R"(["project", "Site", 12050, null, null, null, null]])");
  save({.human = "100"});
  save({.name = "Globex", .human = " ", .markup = ""});
  EXPECT_EQ(terms(),
            R"([["client", "Acme", 10000, null, null, null, null], )"
            R"(["project", "Site", 12050, null, null, null, null]])");
  save({.markup = "100"});
  EXPECT_EQ(rows("SELECT usage_markup FROM billing_terms WHERE name = 'Acme'"), R"([["100"]])");
}

TEST_F(BillingTermsTest, ExchangeRateIsSetClearedAndReadPerCurrency) {
  Billing::setExchangeRate(db, "1000");
  EXPECT_EQ(Store::setting(db, "usd_exchange_rate"), "1000");
  EXPECT_EQ(errorMessage([&] { Billing::setExchangeRate(db, "1000.0001"); }),
            "The exchange rate must be a number above 0 and at most 1000");
  Billing::setExchangeRate(db, " 0.920 ");
  EXPECT_EQ(Billing::exchangeRate(db), PyDecimal::fromText("0.92"));
  EXPECT_EQ(Store::setting(db, "usd_exchange_rate"), "0.920");

  Store::setSetting(db, "currency", "USD");
  EXPECT_EQ(Billing::exchangeRate(db), PyDecimal::one());
  EXPECT_EQ(Billing::termsListing(db)["usd_exchange_rate"], JSON("0.920"));
  Store::setSetting(db, "currency", "usd");
  EXPECT_EQ(Billing::exchangeRate(db), PyDecimal::fromText("0.92"));

  for (const std::string stored : {"", "abc"}) {
    Store::setSetting(db, "usd_exchange_rate", stored);
    EXPECT_EQ(Billing::exchangeRate(db), std::nullopt) << stored;
  }
  Billing::setExchangeRate(db, "");
  EXPECT_EQ(Store::setting(db, "usd_exchange_rate"), std::nullopt);
  EXPECT_EQ(Billing::exchangeRate(db), std::nullopt);
}

TEST_F(BillingTermsTest, ListingOrdersNamesByCodePoint) {
  db.execute("INSERT INTO clients VALUES ('beta'), ('Zed'), ('\u00c9cole')");
  for (const std::string name : {"beta", "\u00c9cole", "Zed", "Acme"}) save({.name = name, .human = "1"});
  save({.scope = "project", .name = "Site", .mode = "usage", .markup = "1.25"});
  EXPECT_EQ(Billing::termsListing(db).pythonText(std::nullopt),
            R"({"clients": [)"
            R"({"name": "Acme", "human_rate": "1.00", "agent_mode": null, "agent_rate": null, "usage_markup": null, "monthly_cap": null}, )"
            R"({"name": "Zed", "human_rate": "1.00", "agent_mode": null, "agent_rate": null, "usage_markup": null, "monthly_cap": null}, )"
            R"({"name": "beta", "human_rate": "1.00", "agent_mode": null, "agent_rate": null, "usage_markup": null, "monthly_cap": null}, )"
            R"({"name": "École", "human_rate": "1.00", "agent_mode": null, "agent_rate": null, "usage_markup": null, "monthly_cap": null}], )"
            R"("projects": [{"name": "Site", "human_rate": null, "agent_mode": "usage", "agent_rate": null, "usage_markup": "1.25", "monthly_cap": null}], )"
            R"("usd_exchange_rate": null})");
}

TEST_F(BillingTermsTest, StoredTermsKeepReadOrderPerScope) {
  db.script(R"(INSERT INTO billing_terms VALUES ('project', 'Site', 1, NULL, NULL, NULL, NULL),
                                                ('client', 'B', NULL, 'time', 2, NULL, 3),
                                                ('client', 'A', NULL, NULL, NULL, 'x', NULL);)");
  const auto stored = Billing::storedTerms(db);
  EXPECT_EQ(stored.clientOrder, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(stored.projectOrder, std::vector<std::string>{"Site"});
  EXPECT_EQ(stored.clients.at("B").agentCents, 2);
  EXPECT_EQ(stored.clients.at("B").capCents, 3);
  EXPECT_EQ(stored.clients.at("A").usageMarkup, "x");
}

TEST(BillingEffective, ProjectOverridesClientFieldByFieldButNeverTheCap) {
  Billing::StoredTerms stored;
  stored.clients["Acme"] = {9500, std::nullopt, 6000, "1.5", 100000};
  stored.clients["Junk"] = {std::nullopt, "", std::nullopt, "lots", std::nullopt};
  stored.projects["Site"] = {std::nullopt, "time", std::nullopt, std::nullopt, 5};
  stored.projects["Own"] = {100, "usage", 200, "2", 7};
  struct Case {
    std::optional<std::string> client, project;
    std::optional<std::int64_t> human;
    std::string mode;
    std::optional<std::int64_t> agent;
    std::string markup;
    std::optional<std::int64_t> cap;
  };
  const Case cases[] = {
      {"Acme", "Site", 9500, "time", 6000, "1.5", 100000},
      {"Acme", "Own", 100, "usage", 200, "2", 100000},
      {std::nullopt, "Own", 100, "usage", 200, "2", std::nullopt},
      {"Acme", std::nullopt, 9500, "none", 6000, "1.5", 100000},
      {"Junk", "Site", std::nullopt, "time", std::nullopt, "1", std::nullopt},
      {"Junk", std::nullopt, std::nullopt, "none", std::nullopt, "1", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, "none", std::nullopt, "1", std::nullopt},
      {"Other", "Other", std::nullopt, "none", std::nullopt, "1", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto terms = Billing::effective(stored, c.client, c.project);
    const std::string label = c.client.value_or("-") + "/" + c.project.value_or("-");
    EXPECT_EQ(terms.humanCents, c.human) << label;
    EXPECT_EQ(terms.agentMode, c.mode) << label;
    EXPECT_EQ(terms.agentCents, c.agent) << label;
    EXPECT_EQ(terms.markup.description(), c.markup) << label;
    EXPECT_EQ(terms.capCents, c.cap) << label;
  }
}

}  // namespace
}  // namespace pendrel
