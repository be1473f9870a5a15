// Store: entry rows, their assignment and removal, task keys of branches, harness ids, model prices and plans.
#include <gtest/gtest.h>

#include "core/engine/ledger/store.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using test::errorMessage;

class StoreEntriesTest : public test::LedgerTest {
 protected:
  void SetUp() override { db.execute("INSERT INTO projects VALUES ('Site', 'Acme', 'billable'), ('Shop', 'Acme', 'billable')"); }
};

TEST_F(StoreEntriesTest, AddEntryFillsDefaultsAndIgnoresUnknownKeys) {
  Store::addEntry(db, {{"id", "x:1"}, {"kind", "usage"}, {"at", 5}, {"provider", "codex"}, {"colour", "red"}}, false);
  EXPECT_EQ(rows("SELECT * FROM entries"),
            R"([["x:1", "usage", 5, "codex", null, null, null, null, null, null, null, 0, 0, 0, 0, 0, null, 0, null, )"
            R"(0, 0, null, null, 0, null, 0]])");
}

TEST_F(StoreEntriesTest, RefreshReplacesAllButIdAndProject) {
  Store::addEntry(db, {{"id", "x:1"}, {"kind", "usage"}, {"at", 5}, {"provider", "codex"}, {"input", 10}}, false);
  db.execute("UPDATE entries SET project = 'Site'");
  const Store::EntryFields later = {{"id", "x:1"}, {"kind", "runtime"}, {"at", 7}, {"provider", "claude"},
                                    {"project", "Shop"}, {"output", 3}};
  Store::addEntry(db, later, false);
  EXPECT_EQ(rows("SELECT kind, at, provider, project, input, output FROM entries"),
            R"([["usage", 5, "codex", "Site", 10, 0]])");
  Store::addEntry(db, later, true);
  EXPECT_EQ(rows("SELECT kind, at, provider, project, input, output FROM entries"),
            R"([["runtime", 7, "claude", "Site", 0, 3]])");
}

TEST_F(StoreEntriesTest, AssignOnlyTouchesImportedEntries) {
  db.script(R"(INSERT INTO entries (id, kind, at, provider) VALUES ('run', 'usage', 1, 'codex');
               INSERT INTO entries (id, kind, at, project) VALUES ('time:1', 'human', 1, 'Site');)");
  Store::assign(db, " run ", "Shop");
  EXPECT_EQ(rows("SELECT project FROM entries WHERE id = 'run'"), R"([["Shop"]])");
  Store::assign(db, "run", std::nullopt);
  EXPECT_EQ(rows("SELECT project FROM entries WHERE id = 'run'"), R"([[null]])");

  const auto notFound = EngineError::Kind::notFound;
  EXPECT_EQ(errorMessage([&] { Store::assign(db, "time:1", "Shop"); }, notFound), "Unknown imported entry: time:1");
  EXPECT_EQ(errorMessage([&] { Store::assign(db, "run", "Nope"); }, notFound), "Unknown project: Nope");
  EXPECT_EQ(errorMessage([&] { Store::assign(db, " ", "Nope"); }, notFound), "Unknown project: Nope");
  EXPECT_EQ(errorMessage([&] { Store::assign(db, " ", std::nullopt); }), "Entry ID must be a nonempty string");
}

TEST_F(StoreEntriesTest, RemoveManualDeletesOnlyTimeAndExpenses) {
  db.script(R"(INSERT INTO entries (id, kind, at) VALUES ('time:1', 'human', 1), ('expense:1', 'expense', 1),
                                                         ('run', 'usage', 1), ('rt', 'runtime', 1);)");
  Store::removeManual(db, "time:1");
  Store::removeManual(db, "expense:1");
  for (const std::string id : {"run", "rt", "time:1", " expense:1"}) {
    EXPECT_EQ(errorMessage([&] { Store::removeManual(db, id); }, EngineError::Kind::notFound),
              "No manual entry with that ID")
        << id;
  }
  EXPECT_EQ(rows("SELECT id FROM entries ORDER BY id"), R"([["rt"], ["run"]])");
}

TEST(StoreTaskFromBranch, FindsExactlyOneTicketKey) {
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"feature/abc-123", "ABC-123"},
      {"feature/abc-123-login", "ABC-123"},
      {"abc-1-and-abc-1", "ABC-1"},
      {"abc-1-def-2", std::nullopt},
      {"x-1", std::nullopt},
      {"ab-12x", "AB-12"},
      {"fix/ABCDEFGHIJKLMNOP-7", "ABCDEFGHIJKLMNOP-7"},
      {"fix/ABCDEFGHIJKLMNOPQ-7", std::nullopt},
      {"1abc-12", std::nullopt},
      {"ab-12345678901234567890", "AB-12345678901234567890"},
      {"stra\u00dfe-1", "STRASSE-1"},
      {"main", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [branch, key] : cases) EXPECT_EQ(Store::taskFromBranch(branch), key) << branch.value_or("(none)");
}

TEST(StoreHarnessID, AcceptsLowerCaseIdentifiers) {
  const std::pair<std::string, std::string> cases[] = {
      {"  my-agent\t", "my-agent"},
      {"a", "a"},
      {"a" + std::string(63, '9'), "a" + std::string(63, '9')},
      {"a" + std::string(64, '9'), "Use a harness ID such as opencode or my-agent"},
      {"My-Agent", "Use a harness ID such as opencode or my-agent"},
      {"1agent", "Use a harness ID such as opencode or my-agent"},
      {"my_agent", "Use a harness ID such as opencode or my-agent"},
      {"my agent", "Use a harness ID such as opencode or my-agent"},
      {" ", "Harness must be a nonempty string"},
  };
  for (const auto& [given, expected] : cases) {
    const std::string refusal = errorMessage([&] { EXPECT_EQ(Store::harnessID(given), expected); });
    if (!refusal.empty()) {
      EXPECT_EQ(refusal, expected) << given;
    }
  }
}

TEST_F(StoreEntriesTest, ModelRatesAreCentsPerMillionTokens) {
  Store::setModelRate(db, "opencode", " big-model ", {"3", "0.30", "3.75", "15_000.5"});
  Store::setModelRate(db, "opencode", "big-model", {"1", "2", "3", "4"});
  EXPECT_EQ(rows("SELECT * FROM model_rates"), R"([["opencode", "big-model", 100, 200, 300, 400]])");
  EXPECT_EQ(errorMessage([&] { Store::setModelRate(db, "opencode", "m", {"1", "2.001", "3", "4"}); }),
            "Enter a nonnegative amount with at most two decimal places");
  EXPECT_EQ(errorMessage([&] { Store::setModelRate(db, "opencode", " ", {"x", "2", "3", "4"}); }),
            "Model must be a nonempty string");
  EXPECT_EQ(rows("SELECT count(*) FROM model_rates"), "[[1]]");
}

TEST_F(StoreEntriesTest, SubscriptionsListPlansWithTheirTotal) {
  EXPECT_EQ(Store::subscriptions(db).pythonText(std::nullopt), R"({"plans": [], "monthly_total": "0.00"})");
  Store::setSubscription(db, "beta", "20", "codex", false);
  Store::setSubscription(db, " Alpha ", "0.05", std::nullopt, false);
  Store::setSubscription(db, "gamma", "100", " ", false);
  EXPECT_EQ(Store::subscriptions(db).pythonText(std::nullopt),
            R"({"plans": [{"name": "Alpha", "monthly": "0.05", "provider": null}, )"
            R"({"name": "beta", "monthly": "20.00", "provider": "codex"}, )"
            R"({"name": "gamma", "monthly": "100.00", "provider": null}], "monthly_total": "120.05"})");
}

TEST_F(StoreEntriesTest, SubscriptionFeeChangesKeepOrReplaceTheProvider) {
  Store::setSubscription(db, "Plan", "20", "codex", false);
  Store::setSubscription(db, "Plan", "25", std::nullopt, false);
  EXPECT_EQ(rows("SELECT * FROM subscriptions"), R"([["Plan", 2500, "codex"]])");
  Store::setSubscription(db, "Plan", "30", " claude ", false);
  EXPECT_EQ(rows("SELECT * FROM subscriptions"), R"([["Plan", 3000, "claude"]])");
  Store::setSubscription(db, "Plan", "30", "", false);
  EXPECT_EQ(rows("SELECT * FROM subscriptions"), R"([["Plan", 3000, null]])");

  EXPECT_EQ(errorMessage([&] { Store::setSubscription(db, "Plan", "1", std::nullopt, true); },
                         EngineError::Kind::conflict),
            "A subscription with this name already exists");
  EXPECT_EQ(errorMessage([&] { Store::setSubscription(db, "Other", "-1", std::nullopt, true); }),
            "Enter a nonnegative amount with at most two decimal places");
  EXPECT_EQ(errorMessage([&] { Store::setSubscription(db, "\t", "1", std::nullopt, false); }),
            "Plan name must be a nonempty string");
  Store::setSubscription(db, "Plan", std::nullopt, std::nullopt, false);
  Store::setSubscription(db, "Never there", std::nullopt, std::nullopt, false);
  EXPECT_EQ(rows("SELECT * FROM subscriptions"), "[]");
}

}  // namespace
}  // namespace pendrel
