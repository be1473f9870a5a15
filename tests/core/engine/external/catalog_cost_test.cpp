// Catalog cost: the integer sum gives the decimal sum digit for digit and exponent for exponent, or leaves it to the decimals.
#include "core/engine/external/catalog_cost.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pendrel {
namespace {

PyDecimal number(std::string_view text) { return *PyDecimal::fromText(text); }

// Sign, coefficient and exponent: equal values with other exponents print differently.
std::string form(const PyDecimal& value) {
  return std::string(value.negative ? "-" : "+") + value.coefficient.description() + "E" +
         std::to_string(value.exponent);
}

struct Case {
  const char* name;
  std::vector<std::pair<std::int64_t, const char*>> charges;
  const char* multiplier;
  std::optional<std::pair<std::int64_t, const char*>> searches;
  bool integral;  // whether the integer path answers
};

TEST(CatalogCost, IntegerPathMatchesDecimalsOrStepsAside) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  const std::vector<Case> cases = {
      {"typical entry", {{1200, "0.0000025"}, {300, "0.00000025"}, {80, "0.000015"}}, "1", std::nullopt, true},
      {"no charges", {}, "1", std::nullopt, true},
      {"no charges, tier factor", {}, "1.5", std::nullopt, true},
      {"zero rate lends its exponent", {{10, "0.0000000"}, {7, "0.003"}}, "1", std::nullopt, true},
      {"only zero rates", {{10, "0E-9"}, {3, "0.00"}}, "2", std::nullopt, true},
      {"rate with a positive exponent", {{3, "1E+3"}, {2, "0.5"}}, "1", std::nullopt, true},
      {"zero factor", {{5, "0.1"}}, "0.0", std::nullopt, true},
      {"tier factor and searches", {{1000, "0.000003"}}, "2.50", std::pair{3, "0.01"}, true},
      {"searches without tokens", {}, "1", std::pair{4, "0.025"}, true},
      {"exactly 28 digits", {{1, "999999999999999999"}, {1, "0.0000000001"}}, "1", std::nullopt, true},
      {"a 29th digit rounds", {{most, "99999999999"}}, "1", std::nullopt, false},
      {"a sum carrying into 29 digits", {{10000000000, "999999999999999999"}, {1, "10000000000"}}, "1", std::nullopt,
       false},
      {"a tier factor past 28 digits", {{1000000000000000000, "9999999999"}}, "2", std::nullopt, false},
      {"a zero lends more digits than the precision", {{1, "0E-40"}, {1, "5"}}, "1", std::nullopt, false},
      {"far exponents", {{1, "1E-30"}, {1, "1"}}, "1", std::nullopt, false},
      {"negative count", {{-40, "0.000002"}, {40, "0.000002"}}, "1", std::nullopt, false},
      {"negative rate", {{40, "-0.000002"}}, "1", std::nullopt, false},
      {"negative zero rate", {{40, "-0.0"}}, "1", std::nullopt, false},
      {"negative factor", {{40, "0.000002"}}, "-1", std::nullopt, false},
      {"negative searches", {{40, "0.000002"}}, "1", std::pair{-2, "0.01"}, false},
      {"rate beyond 64 bits", {{2, "123456789012345678901.5"}}, "1", std::nullopt, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<PyDecimal> rates;
    rates.reserve(test.charges.size() + 1);
    std::vector<CatalogCost::Charge> charges;
    for (const auto& [count, rate] : test.charges) charges.push_back({count, &rates.emplace_back(number(rate))});
    std::optional<CatalogCost::Charge> searches;
    if (test.searches) searches = {{test.searches->first, &rates.emplace_back(number(test.searches->second))}};
    const PyDecimal multiplier = number(test.multiplier);

    const PyDecimal expected = CatalogCost::decimal(charges, multiplier, searches);
    const std::optional<PyDecimal> fast = CatalogCost::integral(charges, multiplier, searches);
    EXPECT_EQ(fast.has_value(), test.integral);
    if (fast) {
      EXPECT_EQ(form(*fast), form(expected));
    }
    EXPECT_EQ(form(CatalogCost::total(charges, multiplier, searches)), form(expected));
  }
}

// Token counts and prices of every size the catalogue and the agents give,
// with the factors of the service tiers: wherever the integers answer,
// they answer what the decimals do.
TEST(CatalogCost, IntegerPathMatchesDecimalsOverGeneratedCharges) {
  std::mt19937_64 random(20240601);
  const std::vector<std::string> prices = {"0.0000025", "0.00000025", "0.000015", "0.0000003125", "0", "0.00",
                                           "0.01",      "1.25E-7",    "3E+2",     "0.000000000000000001"};
  const std::vector<std::string> factors = {"1", "2", "1.5", "0.5", "2.50", "0"};
  const std::vector<std::int64_t> magnitudes = {10, 100000, 100000000, 1000000000000, 1000000000000000000};
  int integral = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<PyDecimal> rates;
    rates.reserve(6);
    std::vector<CatalogCost::Charge> charges;
    const auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    for (std::size_t n = random() % 6; n > 0; --n) {
      const std::int64_t count = 1 + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(pick(magnitudes)));
      charges.push_back({count, &rates.emplace_back(number(pick(prices)))});
    }
    std::optional<CatalogCost::Charge> searches;
    if (random() % 3 == 0) searches = {{1 + static_cast<std::int64_t>(random() % 9), &rates.emplace_back(number("0.01"))}};
    const PyDecimal multiplier = number(pick(factors));

    const std::optional<PyDecimal> fast = CatalogCost::integral(charges, multiplier, searches);
    if (!fast) continue;
    ++integral;
    ASSERT_EQ(form(*fast), form(CatalogCost::decimal(charges, multiplier, searches))) << "round " << round;
  }
  // Most charges of this size stay within the precision.
  EXPECT_GT(integral, 1000);
}

// A running sum agrees with adding in decimals step by step, also after a
// step leaves the integers (too many digits, a negative amount) and later
// amounts would fit them again.
TEST(CatalogCost, SumMatchesDecimalAdditionThroughout) {
  const std::vector<std::vector<const char*>> sequences = {
      {},
      {"0.0000025", "0.00015", "1.5", "0.000000001"},
      {"0", "0.00", "0E-9"},
      {"3E+2", "0.25"},
      {"0.1", "9999999999999999999", "999999999.999999999", "0.000001", "0.2"},
      {"0.5", "-0.5", "0.25"},
      {"1.000", "-0.0", "2"},
      {"123456789012345678901.5", "0.5"},
      {"1E-30", "1", "0.1"},
  };
  for (const auto& amounts : sequences) {
    CatalogCost::Sum sum;
    PyDecimal expected;
    std::string trace;
    for (const char* amount : amounts) {
      trace.append(amount).append(" ");
      sum.add(number(amount));
      expected = expected + number(amount);
      EXPECT_EQ(form(sum.value()), form(expected)) << "after " << trace;
    }
    EXPECT_EQ(form(sum.value()), form(expected)) << trace;
  }
}

}  // namespace
}  // namespace pendrel
