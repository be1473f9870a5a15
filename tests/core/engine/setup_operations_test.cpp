// Set-up operations through the engine: their table, the ledger's zone and currency, projects, plans and manual entries.
#include "core/engine/setup_operations.h"

#include <gtest/gtest.h>

#include "core/all/core.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/unicode.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using Kind = EngineError::Kind;

class SetupOperationsTest : public test::LedgerTest {
 protected:
  void project(const std::string& name, const std::string& client = "Acme") {
    call("save_project", JSON::object({{"name", name}, {"kind", "billable"}, {"client", client}}));
  }
  // Everything an operation could have written.
  std::string ledger() {
    return rows("SELECT 'project', name, client, kind FROM projects UNION ALL SELECT 'client', name, 0, 0 FROM "
                "clients UNION ALL SELECT 'entry', id, kind, project FROM entries UNION ALL SELECT 'setting', key, "
                "value, 0 FROM settings WHERE key != 'diary_late_workdays_renamed' UNION ALL SELECT 'terms', "
                "name, human_cents, 0 FROM billing_terms UNION ALL SELECT 'plan', name, monthly_cents, provider "
                "FROM subscriptions UNION ALL SELECT 'rate', model, input, output FROM model_rates");
  }
};

TEST_F(SetupOperationsTest, TheyOpenTheEngineTableWithTheirEffects) {
  const std::pair<std::string, Effect> expected[] = {
      {"init_ledger", Effect::config},      {"list_projects", Effect::read},
      {"save_project", Effect::config},     {"map_folder", Effect::config},
      {"unmap_folder", Effect::config},     {"list_clients", Effect::read},
      {"save_client", Effect::config},      {"set_appearance", Effect::config},
      {"list_subscriptions", Effect::read}, {"set_subscription", Effect::config},
      {"remove_subscription", Effect::guarded}, {"set_model_rate", Effect::config},
      {"log_time", Effect::config},         {"add_expense", Effect::config},
      {"delete_entry", Effect::guarded},    {"assign_entry", Effect::reversible},
  };
  const auto& all = SetupOperations::all();
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].name, expected[i].first);
    EXPECT_EQ(all[i].effect, expected[i].second) << all[i].name;
    const EngineOperation* registered = Core::operation(all[i].name);
    ASSERT_NE(registered, nullptr) << all[i].name;
    EXPECT_EQ(registered->handler, all[i].handler) << all[i].name;
  }
}

TEST_F(SetupOperationsTest, InitLedgerChoosesTheZone) {
  struct Case {
    std::optional<std::string> stored;
    JSON params;
    std::string zone;
  };
  const Case cases[] = {
      {std::nullopt, JSON::object(), "UTC"},
      {std::nullopt, JSON::object({{"default_timezone", "Europe/Berlin"}}), "Europe/Berlin"},
      {"Asia/Tokyo", JSON::object({{"default_timezone", "Europe/Berlin"}}), "Asia/Tokyo"},
      {"Asia/Tokyo", JSON::object({{"default_timezone", "Europe/Berlin"}, {"timezone", "America/Lima"}}),
       "America/Lima"},
      {std::nullopt, JSON::object({{"default_timezone", "Europe/Berlin"}, {"timezone", "America/Lima"}}),
       "Europe/Berlin"},
      {std::nullopt, JSON::object({{"default_timezone", ""}, {"timezone", "America/Lima"}}), "America/Lima"},
      {"Asia/Tokyo", JSON::object({{"timezone", ""}}), "Asia/Tokyo"},
  };
  for (const auto& c : cases) {
    test::TempFolder other;
    const OperationContext here{other / "ledger.sqlite3", OperationContext::Actor::cli, std::nullopt};
    if (c.stored) Core::call("init_ledger", JSON::object({{"timezone", *c.stored}}), here);
    const JSON result = Core::call("init_ledger", c.params, here);
    EXPECT_EQ(result.pythonText(std::nullopt),
              R"({"database": ")" + here.databasePath + R"(", "currency": "EUR", "timezone": ")" + c.zone + R"("})")
        << c.params.pythonText(std::nullopt);
  }
  EXPECT_EQ(refusal("init_ledger", JSON::object({{"timezone", "Mars/Base"}})), "Unknown time zone: Mars/Base");
  EXPECT_EQ(Store::setting(db, "timezone"), std::nullopt);
}

TEST_F(SetupOperationsTest, CurrencyIsACodeThatMoneyFixes) {
  const std::pair<std::string, std::string> codes[] = {
      {"usd", "USD"}, {"Chf", "CHF"}, {"US", ""}, {"USDX", ""}, {"us1", ""}, {" eur", ""}, {"usd\n", ""},
  };
  for (const auto& [given, stored] : codes) {
    const std::string message = refusal("init_ledger", JSON::object({{"currency", given}}));
    EXPECT_EQ(message, stored.empty() ? "Use a three-letter currency code" : "") << given;
    if (!stored.empty()) {
      EXPECT_EQ(Store::currency(db), stored);
    }
  }
  call("init_ledger", JSON::object({{"currency", "EUR"}}));
  project("Site");
  const std::string money[] = {
      "INSERT INTO entries (id, kind, at) VALUES ('expense:1', 'expense', 1)",
      "INSERT INTO subscriptions VALUES ('Plan', 100, NULL)",
      "INSERT INTO model_rates VALUES ('p', 'm', 1, 1, 1, 1)",
      "INSERT INTO billing_terms VALUES ('project', 'Site', 1, NULL, NULL, NULL, NULL)",
      "INSERT INTO rates VALUES ('client', 'Acme', 'human', 1)",
  };
  for (const auto& insert : money) {
    db.script("DELETE FROM entries; DELETE FROM subscriptions; DELETE FROM model_rates; DELETE FROM billing_terms; "
              "DELETE FROM rates; INSERT INTO entries (id, kind, at) VALUES ('time:1', 'human', 1);");
    call("init_ledger", JSON::object({{"currency", "GBP"}}));
    call("init_ledger", JSON::object({{"currency", "EUR"}}));
    db.script(insert);
    EXPECT_EQ(refusal("init_ledger", JSON::object({{"currency", "usd"}}), Kind::conflict),
              "Currency is fixed once expenses, rates, or subscriptions exist in this ledger")
        << insert;
    EXPECT_EQ(call("init_ledger", JSON::object({{"currency", "eur"}}))["currency"], JSON("EUR")) << insert;
  }
}

TEST_F(SetupOperationsTest, SaveProjectCreatesUpdatesAndRefusesExistingNames) {
  call("save_project", JSON::object({{"name", " Site "}, {"kind", "billable"}, {"client", "Acme"},
                                     {"human_rate", "95"}, {"folder", folder / "site"}}));
  call("save_project", JSON::object({{"name", "Site"}, {"kind", "internal"}, {"client", "Globex"}}));
  EXPECT_EQ(rows("SELECT * FROM projects"), R"([["Site", "Globex", "internal"]])");
  EXPECT_EQ(rows("SELECT human_cents FROM billing_terms WHERE scope = 'project' AND name = 'Site'"), "[[9500]]");
  EXPECT_EQ(rows("SELECT project FROM folders"), R"([["Site"]])");

  const std::string before = ledger();
  for (const JSON& params : {JSON::object({{"name", "Site "}, {"kind", "billable"}, {"new_only", true}}),
                             JSON::object({{"name", "Site"}, {"kind", "billable"}, {"human_rate", ""}})}) {
    EXPECT_EQ(refusal("save_project", params, Kind::conflict), "A project with this name already exists");
  }
  EXPECT_EQ(ledger(), before);

  call("save_project", JSON::object({{"name", "Blog"}, {"kind", "personal"}, {"human_rate", " "}}));
  EXPECT_EQ(rows("SELECT * FROM billing_terms WHERE name = 'Blog'"), "[]");
  EXPECT_EQ(rows("SELECT client FROM projects WHERE name = 'Blog'"), R"([["Me"]])");
}

TEST_F(SetupOperationsTest, SaveProjectLinksTheRepositoryOrLeavesNothing) {
  call("save_project", JSON::object({{"name", "Site"}, {"kind", "internal"}, {"github", "https://github.com/O/R"}}));
  EXPECT_EQ(rows("SELECT project, repo FROM github_projects"), R"([["Site", "o/r"]])");
  const std::string before = ledger();
  EXPECT_EQ(refusal("save_project", JSON::object({{"name", "Blog"}, {"kind", "internal"}, {"github", "nope"}})),
            "Enter a GitHub repository as owner/repo");
  EXPECT_EQ(ledger(), before);
}

// Every refusal leaves the ledger exactly as it was.
TEST_F(SetupOperationsTest, BadInputsAreRefusedWithTheirMessages) {
  project("Site");
  call("log_time", JSON::object({{"project", "Site"}, {"minutes", "5"}}));
  call("set_subscription", JSON::object({{"name", "Plan"}, {"monthly", "20"}}));
  struct Case {
    std::string operation;
    JSON params;
    Kind kind;
    std::string message;
  };
  const std::string time = "Time must be between one millisecond and 24 hours";
  const std::string amount = "Enter a nonnegative amount with at most two decimal places";
  const std::string instant = "Use an ISO date or timestamp for --at";
  const Case cases[] = {
      {"log_time", JSON::object({{"project", "Nope"}, {"minutes", "5"}}), Kind::notFound, "Unknown project: Nope"},
      {"log_time", JSON::object({{"project", " Site"}, {"minutes", "5"}}), Kind::notFound, "Unknown project:  Site"},
      {"add_expense", JSON::object({{"project", "site"}, {"description", "x"}, {"amount", "1"}}), Kind::notFound,
       "Unknown project: site"},
      {"map_folder", JSON::object({{"project", "Nope"}, {"folder", "/w"}}), Kind::notFound, "Unknown project: Nope"},
      {"assign_entry", JSON::object({{"id", "x"}, {"project", "Nope"}}), Kind::notFound, "Unknown project: Nope"},
      {"save_project", JSON::object({{"name", "New"}, {"kind", "billable"}}), Kind::invalid,
       "Billable projects need a client"},
      {"save_project", JSON::object({{"name", "New"}, {"kind", "billable"}, {"client", " "}}), Kind::invalid,
       "Billable projects need a client"},
      {"save_project", JSON::object({{"name", "New"}, {"kind", "billable"}, {"client", "A"}, {"human_rate", "1.5.0"}}),
       Kind::invalid, amount},
      {"add_expense", JSON::object({{"project", "Site"}, {"description", "x"}, {"amount", "12.345"}}), Kind::invalid,
       amount},
      {"add_expense", JSON::object({{"project", "Site"}, {"description", "x"}, {"amount", "-1"}}), Kind::invalid, amount},
      {"set_subscription", JSON::object({{"name", "Plan"}, {"monthly", "9.999"}}), Kind::invalid, amount},
      {"set_model_rate", JSON::object({{"provider", "p"}, {"input", "1"}, {"cached", "0.001"}, {"cache_write", "1"},
                                       {"output", "1"}, {"model", "m"}}),
       Kind::invalid, amount},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "0"}}), Kind::invalid, time},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "1441"}}), Kind::invalid, time},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "-3"}}), Kind::invalid, time},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "an hour"}}), Kind::invalid, time},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "5"}, {"at", "yesterday"}}), Kind::invalid, instant},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "5"}, {"at", "2024-02-30"}}), Kind::invalid, instant},
      {"add_expense", JSON::object({{"project", "Site"}, {"description", "x"}, {"amount", "1"}, {"at", 1700000000}}),
       Kind::invalid, instant},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", "5"}, {"activity", "coding"}}), Kind::invalid,
       "Activity must be prompting, reviewing or other"},
      {"log_time", JSON::object({{"project", "Nope"}, {"activity", "Other"}}), Kind::invalid,
       "Activity must be prompting, reviewing or other"},
      {"log_time", JSON::object({{"project", "Site"}}), Kind::invalid, "minutes is required"},
      {"log_time", JSON::object({{"project", "Site"}, {"minutes", JSON::array()}}), Kind::invalid,
       "minutes must be a string"},
      {"add_expense", JSON::object({{"project", "Site"}, {"amount", "1"}}), Kind::invalid,
       "Description must be a nonempty string"},
      {"add_expense", JSON::object({{"project", "Site"}, {"description", " "}, {"amount", "1"}}), Kind::invalid,
       "Description must be a nonempty string"},
      {"init_ledger", JSON::object({{"currency", "USD"}}), Kind::conflict,
       "Currency is fixed once expenses, rates, or subscriptions exist in this ledger"},
      {"set_model_rate", JSON::object({{"provider", "Open Code"}}), Kind::invalid,
       "Use a harness ID such as opencode or my-agent"},
      {"set_model_rate", JSON::object({{"provider", "p"}, {"input", "1"}, {"cached", "1"}, {"cache_write", "1"},
                                       {"output", "x"}}),
       Kind::invalid, "model is required"},
      {"set_subscription", JSON::object({{"name", "Plan"}, {"monthly", "1"}, {"new_only", true}}), Kind::conflict,
       "A subscription with this name already exists"},
      {"set_appearance", JSON::object(), Kind::invalid, "Choose a client or a project"},
      {"delete_entry", JSON::object({{"id", "nope"}}), Kind::notFound, "No manual entry with that ID"},
      {"assign_entry", JSON::object({{"id", "nope"}}), Kind::notFound, "Unknown imported entry: nope"},
      {"unmap_folder", JSON::object({{"project", "Site"}, {"folder", "/w"}}), Kind::notFound,
       "This folder is not mapped to the project"},
  };
  const std::string before = ledger();
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.operation, c.params, c.kind), c.message)
        << c.operation << " " << c.params.pythonText(std::nullopt);
  }
  EXPECT_EQ(ledger(), before);
}

TEST_F(SetupOperationsTest, ManualEntriesGetFreshIdsAndTheirFields) {
  project("Site");
  call("init_ledger", JSON::object({{"timezone", "Europe/Berlin"}}));
  const auto id = [](const JSON& result) { return *result["id"].stringValue(); };
  const std::int64_t before = Values::nowMillis();
  const std::string first = id(call("log_time", JSON::object({{"project", "Site"}, {"minutes", "90"}})));
  const std::string second = id(call("log_time", JSON::object({{"project", "Site"}, {"minutes", "90"}})));
  const std::int64_t after = Values::nowMillis();
  const auto shape = unicode::Regex::fixed("time:[0-9a-f]{32}");
  EXPECT_TRUE(shape.matchesWhole(first)) << first;
  EXPECT_NE(first, second);
  const auto at = db.first("SELECT at FROM entries WHERE id = ?", {first}).value()[0].intValue().value();
  EXPECT_GE(at, before);
  EXPECT_LE(at, after);

  const std::string reviewed = id(call("log_time", JSON::object({{"activity", "reviewing"}, {"project", "Site"},
                                                                 {"task", " ABC-1 "}, {"at", "2024-03-05T09:00"},
                                                                 {"minutes", 1.5}})));
  const std::string expense = id(call("add_expense", JSON::object({{"project", "Site"}, {"at", "2024-03-05"},
                                                                   {"description", " Hosting "}, {"amount", "12.30"},
                                                                   {"reimbursable", true}})));
  EXPECT_TRUE(unicode::Regex::fixed("expense:[0-9a-f]{32}").matchesWhole(expense)) << expense;
  EXPECT_EQ(rows("SELECT kind, at, task, project, label, millis, cents, reimbursable FROM entries WHERE id IN ('" +
                 reviewed + "', '" + expense + "') ORDER BY kind"),
            R"([["expense", 1709593200000, null, "Site", "Hosting", 0, 1230, 1], )"
            R"(["human", 1709625600000, " ABC-1 ", "Site", "reviewing", 90000, null, 0]])");
  EXPECT_EQ(rows("SELECT label, millis FROM entries WHERE id = '" + first + "'"), R"([["other", 5400000]])");
}

TEST_F(SetupOperationsTest, EntriesAreDeletedAndAssigned) {
  project("Site");
  project("Shop");
  const std::string manual = *call("log_time", JSON::object({{"project", "Site"}, {"minutes", "5"}}))["id"].stringValue();
  db.execute("INSERT INTO entries (id, kind, at, provider, project) VALUES ('run', 'usage', 1, 'codex', 'Site')");
  call("assign_entry", JSON::object({{"id", "run"}, {"project", "Shop"}}));
  EXPECT_EQ(rows("SELECT project FROM entries WHERE id = 'run'"), R"([["Shop"]])");
  EXPECT_EQ(call("assign_entry", JSON::object({{"id", "run"}})), JSON());
  EXPECT_EQ(rows("SELECT project FROM entries WHERE id = 'run'"), "[[null]]");
  EXPECT_EQ(refusal("delete_entry", JSON::object({{"id", "run"}}), Kind::notFound), "No manual entry with that ID");
  EXPECT_EQ(call("delete_entry", JSON::object({{"id", manual}})), JSON());
  EXPECT_EQ(rows("SELECT id FROM entries"), R"([["run"]])");
}

TEST_F(SetupOperationsTest, PlansAndClientsAreListedAfterEachChange) {
  call("init_ledger", JSON::object({{"currency", "chf"}}));
  EXPECT_EQ(call("set_subscription", JSON::object({{"name", "Max"}, {"monthly", 200}, {"provider", "claude"}}))
                .pythonText(std::nullopt),
            R"({"plans": [{"name": "Max", "monthly": "200.00", "provider": "claude"}], "monthly_total": "200.00", )"
            R"("currency": "CHF"})");
  const std::string listed = call("list_subscriptions").pythonText(std::nullopt);
  EXPECT_EQ(call("remove_subscription", JSON::object({{"name", "Unknown"}})).pythonText(std::nullopt), listed);
  EXPECT_EQ(call("remove_subscription", JSON::object({{"name", "Max"}}))["plans"], JSON::array());

  EXPECT_EQ(call("save_client", JSON::object({{"name", "beta"}})), JSON::strings({"beta"}));
  EXPECT_EQ(call("save_client", JSON::object({{"name", "Alpha"}})), JSON::strings({"Alpha", "beta"}));
  EXPECT_EQ(call("save_client", JSON::object({{"name", "Gamma"}, {"previous", "beta"}})),
            JSON::strings({"Alpha", "Gamma"}));
  EXPECT_EQ(call("list_clients"), JSON::strings({"Alpha", "Gamma"}));
}

TEST_F(SetupOperationsTest, ModelRateStoresTheStrippedNames) {
  EXPECT_EQ(call("set_model_rate", JSON::object({{"provider", " my-agent "}, {"input", "3"}, {"cached", 0.3},
                                                 {"cache_write", "3.75"}, {"output", 15}, {"model", " m1 "}})),
            JSON());
  EXPECT_EQ(rows("SELECT * FROM model_rates"), R"([["my-agent", "m1", 300, 30, 375, 1500]])");
}

}  // namespace
}  // namespace pendrel
