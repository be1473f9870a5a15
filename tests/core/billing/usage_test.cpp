// Usage groups: thread keys, what collect keeps and counts, billed times, month bounds and cap factors over a ledger.
#include "core/billing/usage.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/core/engine/zone_support.h"

namespace pendrel::Billing {
namespace {

constexpr std::int64_t hourMillis = 3600000;
// 2025-06-02T09:00:00Z.
constexpr std::int64_t nine = 1748854800000;

Entry entry(std::string id, std::string kind, std::int64_t at, std::optional<std::int64_t> millis = std::nullopt) {
  Entry e;
  e.id = std::move(id);
  e.kind = std::move(kind);
  e.at = at;
  e.millis = millis;
  e.project = "Site";
  e.client = "Acme";
  e.projectKind = "billable";
  return e;
}

Entry run(std::string id, std::int64_t at, std::int64_t millis, std::optional<std::string> session,
          std::optional<std::string> folder = std::nullopt) {
  Entry e = entry(std::move(id), "runtime", at, millis);
  e.provider = "codex";
  e.session = std::move(session);
  e.folder = std::move(folder);
  return e;
}

TEST(ThreadKeys, ProviderNulThenSessionElseFolderElseID) {
  Entry e = run("r1", 0, 1, "s1", "/repo");
  EXPECT_EQ(threadKey(e), std::string("codex\0s1", 8));
  e.session = "";
  EXPECT_EQ(threadKey(e), std::string("codex\0/repo", 11));
  EXPECT_EQ(threadNameView(e), "/repo");
  e.folder.reset();
  e.provider.reset();
  EXPECT_EQ(threadKey(e), std::string("\0r1", 3));
  EXPECT_EQ(threadNameView(e), "r1");
}

class UsageTest : public test::BillingLedger {
 protected:
  Usages collected(const std::vector<Entry>& entries, const TimeZone& zone = TimeZone::utc()) {
    return collect(entries, Catalog(db), zone);
  }
};

TEST_F(UsageTest, CollectKeysEveryEntryOfABillableProjectOnly) {
  Entry internal = entry("i", "human", nine, hourMillis);
  internal.projectKind = "internal";
  Entry unassigned = entry("u", "human", nine, hourMillis);
  unassigned.project = "";
  Entry expense = entry("x", "expense", nine);
  expense.client.reset();
  Entry providerless = run("p", nine, hourMillis, "s");
  providerless.provider = "";
  providerless.project = "Shop";
  // 2025-05-31T23:00Z is already June in Berlin.
  Entry lateMay = entry("m", "human", 1748732400000, hourMillis);
  const Usages usages = collected({internal, unassigned, expense, providerless, lateMay}, zoneNamed("Europe/Berlin"));
  ASSERT_EQ(usages.count(), 3u);
  EXPECT_EQ(usages.keys()[0], (UsageKey{std::nullopt, "Site", "2025-06"}));
  EXPECT_EQ(usages.keys()[1], (UsageKey{"Acme", "Shop", "2025-06"}));
  EXPECT_EQ(usages.keys()[2], (UsageKey{"Acme", "Site", "2025-06"}));
  EXPECT_EQ(usages.find(usages.keys()[1])->threads.count(), 0u);
  EXPECT_EQ(usages.find(usages.keys()[2])->humanMillis(), hourMillis);
}

// Each entry its own project, so each group's month is the one its entry got.
TEST_F(UsageTest, CollectGivesEachEntryItsLocalMonthAroundMonthEdges) {
  // 2025-03-01T00:00Z and 2024-12-31T12:00Z: a month's start, and a year's
  // end in the zones farthest east and west.
  for (const std::int64_t edge : {std::int64_t{1740787200000}, std::int64_t{1735646400000}}) {
    for (const char* name : {"UTC", "Europe/Berlin", "Pacific/Kiritimati", "Pacific/Pago_Pago", "America/St_Johns"}) {
      const TimeZone zone = zoneNamed(name);
      std::vector<Entry> entries;
      // Every 20 minutes from 40 hours before to 40 hours after, then back.
      for (std::int64_t step = -120; step <= 120; ++step) {
        entries.push_back(entry("e" + std::to_string(entries.size()), "human", edge + step * hourMillis / 3, 1000));
      }
      for (std::int64_t step = 120; step >= -120; step -= 7) {
        entries.push_back(entry("e" + std::to_string(entries.size()), "human", edge + step * hourMillis / 3 + 1, 1000));
      }
      for (Entry& e : entries) e.project = e.id;
      const Usages usages = collected(entries, zone);
      ASSERT_EQ(usages.count(), entries.size());
      for (const Entry& e : entries) {
        EXPECT_NE(usages.find(UsageKey{"Acme", e.id, Day::monthOf(e.at, zone)}), nullptr) << name << " " << e.at;
      }
    }
  }
}

TEST_F(UsageTest, HumanOverlapsCountOnceAndParallelThreadsEachCount) {
  const Usages usages = collected({
      entry("h1", "human", nine, hourMillis),
      entry("h2", "human", nine + hourMillis / 2, hourMillis),
      entry("h3", "human", nine),
      run("a", nine, hourMillis, "s1"),
      run("b", nine, hourMillis, "s2"),
      run("c", nine + hourMillis / 2, hourMillis, "s1"),
      run("d", nine, hourMillis, std::nullopt),
      run("e", nine, hourMillis, std::nullopt),
  });
  const Usage& usage = *usages.find(usages.keys().front());
  EXPECT_EQ(usage.humanMillis(), 5400000);
  // s1 runs 1.5 hours, s2 one hour, and d and e are threads of their own by id.
  EXPECT_EQ(usage.threads.count(), 4u);
  EXPECT_EQ(usage.agentMillis(), 5400000 + 3 * hourMillis);
}

TEST_F(UsageTest, UsageEntriesArePricedOrCountedAsTokensWithoutAPrice) {
  Entry priced = entry("p", "usage", nine);
  priced.provider = "codex";
  priced.recordedUSD = "0.25";
  Entry unpriced = priced;
  unpriced.id = "u";
  unpriced.recordedUSD.reset();
  unpriced.model = "unknown-model";
  unpriced.input = 100;
  unpriced.cached = 20;
  unpriced.output = 3;
  Entry noProvider = unpriced;
  noProvider.provider.reset();
  const Usages usages = collected({priced, unpriced, priced, noProvider});
  const Usage& usage = *usages.find(usages.keys().front());
  EXPECT_EQ(usage.apiUSD.description(), "0.50");
  EXPECT_EQ(usage.unpricedTokens, 123);
}

TEST(MonthBounds, AreTheLocalMidnightsOfTheMonthAndTheNext) {
  const TimeZone berlin = zoneNamed("Europe/Berlin");
  // 2025-03-01T00:00+01:00 and 2025-04-01T00:00+02:00.
  EXPECT_EQ(monthBounds("2025-03", berlin), (Span{1740783600000, 1743458400000}));
  EXPECT_EQ(monthBounds("2024-12", TimeZone::utc()), (Span{1733011200000, 1735689600000}));
}

class CapFactorsTest : public test::BillingLedger {
 protected:
  void SetUp() override {
    ledger("USD");
    project("Site", "Acme");
    project("Lab", "Acme");
    project("Shop", "Globex");
    terms({{"client", "Acme"}, {"agent_mode", "hybrid"}, {"agent_rate", "100"}, {"cap", "100"}});
    terms({{"client", "Globex"}, {"agent_mode", "time"}, {"agent_rate", "100"}});
  }
  CapFactors factors(std::int64_t since, std::int64_t until, std::size_t* reads = nullptr, bool whole = false) {
    const Catalog catalog(db);
    const TimeZone zone = Store::timezone(db);
    const auto stored = storedTerms(db);
    const std::vector<Entry> read = entries(since, until);
    const Usages usages = collect(read, catalog, zone);
    std::size_t asked = 0;
    // Every read of the month asks about the folder once.
    const auto counting = [&](const std::string&) {
      ++asked;
      return std::vector<std::string>{};
    };
    auto result = capFactors(db, usages, stored, exchangeRate(db), catalog, zone, counting,
                             whole ? std::optional(PeriodEntries{{since, until}, &read}) : std::nullopt);
    if (reads) *reads = asked;
    return result;
  }
};

TEST_F(CapFactorsTest, CoverTheWholeMonthOfEveryCappedClient) {
  // Acme: 4 hours of agent time in June (one in the first half), 2 hours in
  // July; Globex has no cap.
  runtime("Site", "s1", at("2025-06-02T09:00"), hourMillis);
  runtime("Lab", "s2", at("2025-06-20T09:00"), 2 * hourMillis);
  usage("Lab", at("2025-06-21T09:00"), "1");
  runtime("Site", "s3", at("2025-07-01T09:00"), 2 * hourMillis);
  runtime("Shop", "s4", at("2025-06-02T09:00"), hourMillis);
  const CapFactors firstHalf = factors(at("2025-06-01T00:00"), at("2025-06-16T00:00"));
  ASSERT_EQ(firstHalf.size(), 1u);
  // 100.00 of 301.00.
  EXPECT_EQ(firstHalf.at({"Acme", "2025-06"}).description(), "0.3322259136212624584717607973");
  const CapFactors both = factors(at("2025-06-01T00:00"), at("2025-08-01T00:00"));
  EXPECT_EQ(both.size(), 2u);
  EXPECT_EQ(both.at({"Acme", "2025-07"}).description(), "0.5");
}

TEST_F(CapFactorsTest, AreOneWithoutChargesOrUnderTheCapAndZeroForAZeroCap) {
  runtime("Site", "s1", at("2025-06-02T09:00"), hourMillis / 2);
  EXPECT_EQ(factors(at("2025-06-01T00:00"), at("2025-07-01T00:00")).at({"Acme", "2025-06"}), PyDecimal::one());
  human("Lab", at("2025-07-02T09:00"), hourMillis);
  EXPECT_EQ(factors(at("2025-07-01T00:00"), at("2025-08-01T00:00")).at({"Acme", "2025-07"}), PyDecimal::one());
  terms({{"client", "Acme"}, {"agent_mode", "hybrid"}, {"agent_rate", "100"}, {"cap", "0"}});
  EXPECT_TRUE(factors(at("2025-06-01T00:00"), at("2025-07-01T00:00")).at({"Acme", "2025-06"}).isZero());
}

TEST_F(CapFactorsTest, ReadEachCappedMonthOnceHoweverManyClientsItCaps) {
  terms({{"client", "Globex"}, {"agent_mode", "time"}, {"agent_rate", "100"}, {"cap", "50"}});
  add({{"kind", "runtime"}, {"at", at("2025-06-02T09:00")}, {"project", "Site"}, {"provider", "codex"},
       {"folder", "/work/site"}, {"millis", hourMillis}});
  runtime("Shop", "s4", at("2025-06-03T09:00"), hourMillis);
  // A route makes the store ask for the folder's repositories.
  db.execute("INSERT INTO github_projects VALUES ('Site', 'acme/site', NULL)");
  std::size_t reads = 0;
  const CapFactors found = factors(at("2025-06-01T00:00"), at("2025-07-01T00:00"), &reads);
  EXPECT_EQ(found.at({"Acme", "2025-06"}), PyDecimal::one());
  EXPECT_EQ(found.at({"Globex", "2025-06"}).description(), "0.5");
  EXPECT_EQ(reads, 1u);
  // Groups of all of exactly that month give the same factors without a read.
  EXPECT_EQ(factors(at("2025-06-01T00:00"), at("2025-07-01T00:00"), &reads, true), found);
  EXPECT_EQ(reads, 0u);
  // So do the groups of a longer period the month lies in.
  const CapFactors longer = factors(at("2025-05-20T00:00"), at("2025-07-02T00:00"), &reads, true);
  EXPECT_EQ(longer.at({"Globex", "2025-06"}).description(), "0.5");
  EXPECT_EQ(reads, 0u);
  // A period that holds part of the month only still reads it.
  const CapFactors part = factors(at("2025-06-02T00:00"), at("2025-07-02T00:00"), &reads, true);
  EXPECT_EQ(part.at({"Globex", "2025-06"}).description(), "0.5");
  EXPECT_EQ(reads, 1u);
}

TEST_F(CapFactorsTest, MonthsInsideALongerPeriodSumInTheOrderOfTheirOwnRead) {
  project("Docs", "Acme");
  // A block from June into July: the read of July alone clips it to start at
  // July's midnight, so it meets Site first there; the longer period meets
  // Site last in July. Summed in the longer period's order the cents of the
  // three charges round differently in the last of 28 digits.
  db.execute("INSERT INTO focus_blocks VALUES ('b1', 'com.apple.Terminal', 'Terminal', ?, ?, 1, 'Site', 0)",
             {at("2025-06-30T23:00"), at("2025-07-01T01:00")});
  runtime("Lab", "s1", at("2025-07-01T09:00"), 1007);
  runtime("Docs", "s2", at("2025-07-01T10:00"), 1011);
  runtime("Site", "s3", at("2025-07-02T09:00"), 1000 * hourMillis);
  const PyDecimal alone = factors(at("2025-07-01T00:00"), at("2025-08-01T00:00")).at({"Acme", "2025-07"});
  EXPECT_EQ(factors(at("2025-06-01T00:00"), at("2025-08-01T00:00"), nullptr, true).at({"Acme", "2025-07"}).description(),
            alone.description());
}

}  // namespace
}  // namespace pendrel::Billing
