// Which provider cards a page shows, with which keys and figures, and the texts of their headers and rows.
#include "app/ui/menubar/core/provider_usage_cards.h"

#include <gtest/gtest.h>

#include "app/model/core/snapshot.h"

namespace pendrel {
namespace {

using Rows = std::vector<ProviderUsageRow>;
using Names = std::optional<std::set<std::string>>;

PyDecimal d(const char* text) { return *PyDecimal::fromText(text); }
ProviderUsage::Metrics dollars(const char* amount) { return {{{"USD", d(amount)}}, {}, false}; }

// 2024-06-01T12:00:00Z
constexpr double fetched = 1717243200;

ProviderUsage::Account fal() {
  ProviderUsage::Account account;
  account.provider = AIProvider::fal;
  account.from = "2024-05-01";
  account.until = "2024-06-01";
  account.fetchedAt = fetched;
  account.totals = {{{"USD", d("3.75")}}, {{"images", d("7")}}, false};
  account.keys = {{"k1", "Production", "Alpha", "Acme", dollars("2.5")},
                  {"k2", "Staging", std::nullopt, std::nullopt, dollars("1.25")},
                  {"k3", "k3", "Beta", std::nullopt, {}}};
  account.unassigned = dollars("1.25");
  account.models = {{"fal-ai/flux", "fal-ai/flux", std::nullopt, std::nullopt,
                     {{{"USD", d("3.75")}}, {{"images", d("7")}}, true}}};
  return account;
}

Snapshot snapshot(std::vector<ProviderUsage::Account> accounts, std::string start = "2024-05-01",
                  std::string end = "2024-06-01") {
  Snapshot out;
  out.start = std::move(start);
  out.endExclusive = std::move(end);
  out.providerUsage = std::move(accounts);
  return out;
}

std::vector<ProviderUsageCard> cards(const Snapshot& shown, const Names& projects = std::nullopt) {
  return providerUsageCards(shown, projects, DateTexts("en_US", TimeZone::utc()));
}

TEST(ProviderUsageCards, TheUsagePageShowsEveryAccountInFull) {
  const auto shown = cards(snapshot({fal()}));
  ASSERT_EQ(shown.size(), 1u);
  const ProviderUsageCard& card = shown[0];
  EXPECT_EQ(card.name, "fal");
  EXPECT_EQ(card.description, "Model API usage after discounts");
  EXPECT_EQ(card.value, "USD 3.75");
  EXPECT_EQ(card.detail, "7 images");
  EXPECT_EQ(card.synced, "Synced 2024-05-01 through 2024-05-31 UTC");
  EXPECT_EQ(card.lastSynced, "Last synced Jun 1, 2024, 12:00\u202FPM");
  EXPECT_EQ(card.keys, (Rows{{"Production", "Alpha / Acme", "USD 2.50"},
                             {"Staging", "", "USD 1.25"},
                             {"k3", "Beta", "\u2014"}}));
  EXPECT_EQ(card.unassigned, (ProviderUsageRow{"Unassigned usage", "", "USD 1.25"}));
  EXPECT_EQ(card.models, (Rows{{"fal-ai/flux", "7 images \u00B7 Some usage has no reported cost", "USD 3.75"}}));
}

TEST(ProviderUsageCards, AProjectPageShowsOnlyItsKeysAndTheirSum) {
  ProviderUsage::Account account = fal();
  account.keys.push_back({"k4", "Batch", "Alpha", "Acme", {{{"EUR", d("1")}}, {}, true}});
  const auto alpha = cards(snapshot({account}), std::set<std::string>{"Alpha"});
  ASSERT_EQ(alpha.size(), 1u);
  EXPECT_EQ(alpha[0].keys, (Rows{{"Production", "Alpha / Acme", "USD 2.50"}, {"Batch", "Alpha / Acme", "EUR 1.00"}}));
  EXPECT_EQ(alpha[0].value, "EUR 1.00 \u00B7 USD 2.50");
  EXPECT_EQ(alpha[0].detail, "Some usage has no reported cost");
  EXPECT_EQ(alpha[0].unassigned, std::nullopt);
  EXPECT_TRUE(alpha[0].models.empty());

  // A client page passes all of its projects.
  EXPECT_EQ(cards(snapshot({account}), std::set<std::string>{"Alpha", "Beta"})[0].keys.size(), 3u);
  EXPECT_TRUE(cards(snapshot({account}), std::set<std::string>{"Gamma"}).empty());
  EXPECT_TRUE(cards(snapshot({account}), std::set<std::string>{}).empty());
  EXPECT_TRUE(cards(snapshot({})).empty());
  Snapshot without;
  EXPECT_TRUE(cards(without).empty());
}

TEST(ProviderUsageCards, TheRangeNoteOnlyWhenTheSyncedDaysMissPartOfThePeriod) {
  const struct {
    const char* start;
    const char* end;
    std::optional<std::string> detail;
  } table[] = {
      {"2024-05-01", "2024-06-01", "7 images"},
      {"2024-05-06", "2024-05-13", "7 images"},
      {"2023-07-01", "2024-07-01", "7 images \u00B7 2024-05-01 through 2024-05-31 UTC"},
      {"2024-04-30", "2024-05-07", "7 images \u00B7 2024-05-01 through 2024-05-31 UTC"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.start);
    EXPECT_EQ(cards(snapshot({fal()}, row.start, row.end))[0].detail, row.detail);
  }
  ProviderUsage::Account plain = fal();
  plain.totals = dollars("1");
  EXPECT_EQ(cards(snapshot({plain}, "2023-07-01", "2024-07-01"))[0].detail, "2024-05-01 through 2024-05-31 UTC");
  EXPECT_EQ(cards(snapshot({plain}))[0].detail, std::nullopt);
}

TEST(ProviderUsageCards, AnAccountNeverSyncedSaysSoAndStillTellsTheFetch) {
  ProviderUsage::Account account = fal();
  account.from.reset();
  account.until.reset();
  const ProviderUsageCard card = cards(snapshot({account}))[0];
  EXPECT_EQ(card.value, "No synced days");
  EXPECT_EQ(card.detail, std::nullopt);
  EXPECT_EQ(card.synced, std::nullopt);
  EXPECT_EQ(card.lastSynced, "Last synced Jun 1, 2024, 12:00\u202FPM");
}

TEST(ProviderUsageCards, BalancesInLabelOrderAndUnassignedOnlyWhereKeysRoute) {
  ProviderUsage::Account ollama = fal();
  ollama.provider = AIProvider::ollama;
  ollama.balance = ProviderUsage::Decimals{{"Plan credits", d("3")}, {"Extra", d("12.345")}};
  ProviderUsage::Account quiet = fal();
  quiet.unassigned = {{}, {{"images", d("0")}}, false};
  const auto shown = cards(snapshot({quiet, ollama}));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].unassigned, std::nullopt);
  EXPECT_EQ(shown[1].name, "Ollama Cloud");
  EXPECT_EQ(shown[1].unassigned, std::nullopt);
  EXPECT_EQ(shown[1].balance, (Rows{{"Extra", "", "USD 12.34"}, {"Plan credits", "", "USD 3.00"}}));
}

TEST(ProviderUsageCards, TheLastSyncedDay) {
  EXPECT_EQ(lastSyncedDay("2024-03-01"), "2024-02-29");
  EXPECT_EQ(lastSyncedDay("2024-01-01"), "2023-12-31");
  EXPECT_EQ(lastSyncedDay("2024-02-30"), "2024-02-30");
  EXPECT_EQ(lastSyncedDay("soon"), "soon");
}

}  // namespace
}  // namespace pendrel
