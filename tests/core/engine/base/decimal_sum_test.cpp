// DecimalSum: the same coefficient, exponent and sign as adding with PyDecimal's + one term at a time.
#include "core/engine/base/decimal_sum.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pendrel {
namespace {

PyDecimal number(const std::string& text) { return *PyDecimal::fromText(text); }

// What chained addition gives, in the scientific form that shows exponent and sign.
std::string chained(const std::vector<PyDecimal>& terms) {
  PyDecimal sum = terms.front();
  for (std::size_t i = 1; i < terms.size(); ++i) sum = sum + terms[i];
  return sum.description();
}

std::string summed(const std::vector<PyDecimal>& terms) {
  DecimalSum sum;
  for (const PyDecimal& term : terms) sum.add(term);
  return sum.value()->description();
}

TEST(DecimalSum, MatchesChainedAddition) {
  const std::vector<std::vector<std::string>> cases = {
      {"1.50", "2.5"},                                   // the finer exponent wins: 4.00
      {"0.00", "-0"},                                    // a positive zero
      {"-0", "-0.000"},                                  // two negative zeros stay negative
      {"-0", "0E+3"},
      {"0E-40", "1"},                                    // a zero lends at most one digit past the precision
      {"0E-5", "12345678901234567890"},                  // the shifted value would exceed the precision
      {"1", "-1.0"},                                     // equal and opposite: 0.0
      {"-3.25", "1.1"},
      {"9999999999999999999999999999", "1"},             // rounds to 28 digits
      {"18446744073709551616", "1"},                     // a coefficient beyond 64 bits
      {"1E+30", "1E-30"},                                // too far apart to align
      {"5", "0.0000000000000000000000000001", "-5"},
      {"123.45", "-0.05", "0", "1E+2", "-223.40"},
  };
  for (const auto& texts : cases) {
    std::vector<PyDecimal> terms;
    for (const std::string& text : texts) terms.push_back(number(text));
    EXPECT_EQ(summed(terms), chained(terms)) << texts.front() << " + …";
  }
}

TEST(DecimalSum, NothingAddedIsAbsentAndZeroIsNot) {
  DecimalSum none;
  EXPECT_FALSE(none.value());
  none.add(std::optional<PyDecimal>());
  EXPECT_FALSE(none.value());
  EXPECT_EQ(none.valueOr(number("7")).description(), "7");
  EXPECT_EQ(DecimalSum(PyDecimal::zero()).value()->description(), "0");
}

// Amounts as reports meet them, with zeros of every sign and exponent and an
// occasional huge or tiny term that makes the sum round.
TEST(DecimalSum, MatchesChainedAdditionOnRandomSequences) {
  std::mt19937_64 random(20261216);
  const auto term = [&]() -> PyDecimal {
    const int kind = static_cast<int>(random() % 10);
    const bool negative = random() % 3 == 0;
    const std::int64_t exponent = -static_cast<std::int64_t>(random() % 6) + (kind == 9 ? 30 : 0);
    std::uint64_t coefficient = random() % 1000000;
    if (kind == 0) coefficient = 0;
    if (kind == 8) coefficient = random();
    PyDecimal value(negative, BigUInt(coefficient), kind == 7 ? exponent - 25 : exponent);
    if (kind == 6) value = value + number("1E+25");
    return value;
  };
  for (int sequence = 0; sequence < 2000; ++sequence) {
    std::vector<PyDecimal> terms(1 + random() % 12);
    for (PyDecimal& value : terms) value = term();
    ASSERT_EQ(summed(terms), chained(terms)) << "sequence " << sequence;
  }
}

}  // namespace
}  // namespace pendrel
