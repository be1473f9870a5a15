// Manual model prices: keys that keep absent apart from empty, the table as SQL leaves it, exact token values, dollar texts.
#include "core/billing/report_prices.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/core/billing/billing_ledger.h"

namespace pendrel {
namespace {

using Reports::Price;

TEST(PriceKey, AbsentAndEmptySidesGiveDifferentKeys) {
  using namespace std::string_literals;
  EXPECT_EQ(Reports::priceKey("codex", "gpt"), "codex\0gpt"s);
  EXPECT_EQ(Reports::priceKey(std::nullopt, "gpt"), "\x01\0gpt"s);
  EXPECT_EQ(Reports::priceKey("", "gpt"), "\0gpt"s);
  EXPECT_EQ(Reports::priceKey("codex", std::nullopt), "codex\0\x01"s);
  EXPECT_NE(Reports::priceKey(std::nullopt, "gpt"), Reports::priceKey("", "gpt"));
}

class PricesTest : public test::BillingLedger {};

TEST_F(PricesTest, TheTableKeysRowsByTextAndCountsOtherValuesAsZero) {
  // A blob is not text: both blob providers key as absent, the later row wins.
  db.execute(
      "INSERT INTO model_rates VALUES ('codex', 'gpt', 100, 10, 125, 800), ('codex', 'odd', 1.5, 'x', X'07', 8), "
      "(X'41', 'm', 1, 1, 1, 1), ('A', 'm', 3, 3, 3, 3), (X'42', 'm', 2, 2, 2, 2), ('', 'm', 4, 4, 4, 4)");
  const Reports::Prices table = Reports::prices(db);
  const auto describe = [&](const std::optional<std::string>& provider, const std::string& model) {
    const auto found = table.find(Reports::priceKey(provider, model));
    if (found == table.end()) return std::string("none");
    const Price& price = found->second;
    return std::to_string(price.input) + " " + std::to_string(price.cached) + " " +
           std::to_string(price.cacheWrite) + " " + std::to_string(price.output);
  };
  EXPECT_EQ(table.size(), 5u);
  EXPECT_EQ(describe("codex", "gpt"), "100 10 125 800");
  EXPECT_EQ(describe("codex", "odd"), "0 0 0 8");
  EXPECT_EQ(describe(std::nullopt, "m"), "2 2 2 2");
  EXPECT_EQ(describe("A", "m"), "3 3 3 3");
  EXPECT_EQ(describe("", "m"), "4 4 4 4");
  EXPECT_EQ(table.at(Reports::priceKey(std::nullopt, "m")).row["provider"].blob()->front(), 0x42);
}

TEST(TokenCents, ExactCentsWithoutRoundingOrWrapping) {
  constexpr std::int64_t trillion = 1000000000000;
  struct Case {
    std::int64_t input, cached, cacheWrite, output;
    Price price;
    const char* cents;
  };
  const Case cases[] = {
      {1000000, 0, 0, 2000, {{}, 125, 0, 0, 1000}, "127"},
      {1, 0, 0, 0, {{}, 1, 0, 0, 0}, "0.000001"},
      {3, 5, 7, 11, {{}, 2, 3, 5, 7}, "0.000133"},
      {-5, 0, 0, 0, {{}, 3, 0, 0, 0}, "-0.000015"},
      // Every product and the sum lie far beyond 64 bits; the value is exact.
      {trillion, trillion, trillion, trillion, {{}, 9000000000000, 9000000000000, 9000000000000, 9000000000000},
       "36000000000000000000"},
      {trillion, 0, 0, 0, {{}, std::numeric_limits<std::int64_t>::max(), 0, 0, 0}, "9223372036854775807000000"},
  };
  for (const Case& c : cases) {
    Entry entry;
    entry.input = c.input;
    entry.cached = c.cached;
    entry.cacheWrite = c.cacheWrite;
    entry.output = c.output;
    const PyDecimal cents = Reports::tokenCents(entry, c.price);
    EXPECT_EQ(cents, *PyDecimal::fromText(c.cents)) << c.cents << " against " << cents.plain();
  }
  Entry none;
  EXPECT_TRUE(Reports::tokenCents(none, {{}, 5, 5, 5, 5}).isZero());
}

TEST(USD, RoundsHalfAwayFromZeroToWholeCents) {
  const std::pair<const char*, const char*> cases[] = {
      {"0.005", "0.01"}, {"0.004", "0.00"},  {"-0.005", "-0.01"},    {"12.345", "12.35"},
      {"2.535", "2.54"}, {"1E+2", "100.00"}, {"0.0049999", "0.00"}, {"0", "0.00"},
  };
  for (const auto& [dollars, text] : cases) EXPECT_EQ(Reports::usd(*PyDecimal::fromText(dollars)), text) << dollars;
}

}  // namespace
}  // namespace pendrel
