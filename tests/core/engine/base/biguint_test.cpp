// BigUInt: digits in and out, arithmetic on every path (64-bit, one limb, long), and caller errors.
#include "core/engine/base/biguint.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pendrel {
namespace {

BigUInt big(std::string_view digits) {
  auto value = BigUInt::fromDigits(digits);
  EXPECT_TRUE(value.has_value()) << digits;
  return value.value_or(BigUInt());
}

TEST(BigUIntTest, ReadsDigitsIntoCanonicalLimbs) {
  struct Case {
    std::string_view digits;
    std::string_view text;
    std::size_t limbs;
    std::int64_t digitCount;
    std::uint32_t lastDigit;
  };
  const Case cases[] = {
      {"0", "0", 0, 1, 0},
      {"000", "0", 0, 1, 0},
      {"007", "7", 1, 1, 7},
      {"999999999", "999999999", 1, 9, 9},
      {"1000000000", "1000000000", 2, 10, 0},
      {"000000000000000000001000000001", "1000000001", 2, 10, 1},
      {"123456789012345678901234567895", "123456789012345678901234567895", 4, 30, 5},
  };
  for (const auto& c : cases) {
    BigUInt value = big(c.digits);
    EXPECT_EQ(value.description(), c.text) << c.digits;
    EXPECT_EQ(value.limbs().size(), c.limbs) << c.digits;
    EXPECT_EQ(value.digitCount(), c.digitCount) << c.digits;
    EXPECT_EQ(value.lastDigit(), c.lastDigit) << c.digits;
    EXPECT_EQ(value.isZero(), c.limbs == 0) << c.digits;
  }
  // Leading zeros vanish, so equal numbers are equal values.
  EXPECT_EQ(big("0001000000000"), BigUInt(1000000000));
  EXPECT_EQ(big("000"), BigUInt());
  EXPECT_EQ(BigUInt(0).limbs().size(), 0u);
}

TEST(BigUIntTest, RefusesTextThatIsNotAsciiDigits) {
  for (std::string_view text : {"", "12a", "-1", "+1", " 1", "1 ", "1.0", "1_000", "\xef\xbc\x91"}) {
    EXPECT_FALSE(BigUInt::fromDigits(text).has_value()) << text;
  }
}

TEST(BigUIntTest, FitsIn64BitsOnlyWhenTheValueDoes) {
  struct Case {
    std::string_view digits;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"999999999999999999", 999999999999999999u},
      {"18446744073709551615", 18446744073709551615u},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999999", std::nullopt},  // three limbs, too large
      {"1000000000000000000000000000", std::nullopt},  // four limbs
  };
  for (const auto& c : cases) EXPECT_EQ(big(c.digits).uint64(), c.value) << c.digits;
}

TEST(BigUIntTest, ArithmeticMatchesExactIntegers) {
  struct Case {
    std::string_view a, b, sum, product;
    const char* quotient;
    const char* remainder;
  };
  // Expected values from exact integer arithmetic; the pairs cross the 64-bit
  // product boundary and reach short and long division.
  const Case cases[] = {
      {"0", "0", "0", "0", nullptr, nullptr},
      {"999999999", "1", "1000000000", "999999999", "999999999", "0"},
      {"18446744073709551615", "1", "18446744073709551616", "18446744073709551615", "18446744073709551615", "0"},
      {"4294967296", "4294967296", "8589934592", "18446744073709551616", "1", "0"},
      {"4294967295", "4294967297", "8589934592", "18446744073709551615", "0", "4294967295"},
      {"123456789012345678901234567890", "987654321", "123456789012345678902222222211",
       "121932631124828532112482853211126352690", "124999998873437499901", "574845669"},
      {"1000000000000000000000000000", "999999999999999999", "1000000000999999999999999999",
       "999999999999999999000000000000000000000000000", "1000000000", "1000000000"},
      {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999",
       "199999999999999999999999999999999999998",
       "9999999999999999999999999999999999999800000000000000000000000000000000000001", "1", "0"},
      {"340282366920938463463374607431768211456", "18446744073709551616",
       "340282366920938463481821351505477763072",
       "6277101735386680763835789423207666416102355444464034512896", "18446744073709551616", "0"},
      {"1000000000000000000000000000000000000000001", "3", "1000000000000000000000000000000000000000004",
       "3000000000000000000000000000000000000000003", "333333333333333333333333333333333333333333", "2"},
      {"5000000000000000000000", "7", "5000000000000000000007", "35000000000000000000000",
       "714285714285714285714", "2"},
      {"123456789123456789123456789", "1000000000000000000", "123456790123456789123456789",
       "123456789123456789123456789000000000000000000", "123456789", "123456789123456789"},
      {"18446744073709551616", "18446744073709551615", "36893488147419103231",
       "340282366920938463444927863358058659840", "1", "1"},
  };
  for (const auto& c : cases) {
    const BigUInt a = big(c.a), b = big(c.b), sum = big(c.sum);
    EXPECT_EQ((a + b).description(), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ((b + a).description(), c.sum) << c.b << " + " << c.a;
    EXPECT_EQ(sum - b, a) << c.sum << " - " << c.b;
    EXPECT_EQ(sum - a, b) << c.sum << " - " << c.a;
    EXPECT_EQ((a * b).description(), c.product) << c.a << " * " << c.b;
    EXPECT_EQ((b * a).description(), c.product) << c.b << " * " << c.a;
    if (c.quotient == nullptr) continue;
    auto [quotient, remainder] = a.divided(b);
    EXPECT_EQ(quotient.description(), c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ(remainder.description(), c.remainder) << c.a << " % " << c.b;
  }
}

TEST(BigUIntTest, SmallerDividendGivesZeroQuotient) {
  auto [quotient, remainder] = big("123456789012345678901234567890").divided(big("123456789012345678901234567891"));
  EXPECT_TRUE(quotient.isZero());
  EXPECT_EQ(remainder.description(), "123456789012345678901234567890");
}

TEST(BigUIntTest, PowersOfTenAreExact) {
  for (std::int64_t n : {0, 1, 8, 9, 10, 17, 18, 19, 27, 28, 29, 100}) {
    EXPECT_EQ(BigUInt::pow10(n).description(), "1" + std::string(static_cast<std::size_t>(n), '0')) << n;
  }
}

TEST(BigUIntTest, PowerOfTenShiftsMatchTheGeneralArithmetic) {
  const std::string_view values[] = {"0", "7", "999999999", "1000000000", "123456789012345678901234567890",
                                     "100000000000000000000000000000000000000000000000000000000000000000001"};
  for (const std::string_view digits : values) {
    const BigUInt value = big(digits);
    for (const std::int64_t n : {0, 1, 8, 9, 10, 18, 27, 40, 80}) {
      EXPECT_EQ(value.timesPow10(n), value * BigUInt::pow10(n)) << digits << " * 10^" << n;
      const auto [quotient, remainder] = value.dividedByPow10(n);
      const auto expected = value.divided(BigUInt::pow10(n));
      EXPECT_EQ(quotient, expected.quotient) << digits << " / 10^" << n;
      EXPECT_EQ(remainder, expected.remainder) << digits << " % 10^" << n;
    }
  }
  EXPECT_THROW(BigUInt(1).timesPow10(-1), std::domain_error);
  EXPECT_THROW(BigUInt(1).dividedByPow10(-1), std::domain_error);
}

// A long dividend over a long divisor: the digits above the divisor's
// length start the remainder at once, and the result stays exact.
TEST(BigUIntTest, LongDivisionOfLongNumbersIsExact) {
  const BigUInt divisor = big("98765432109876543210987654321");
  const BigUInt quotient = big("12345678901234567890");
  const BigUInt remainder = big("98765432109876543210987654320");
  for (const std::int64_t shift : {0, 9, 50, 2000}) {
    const BigUInt bigDivisor = divisor.timesPow10(shift) + BigUInt(3);
    const BigUInt dividend = quotient * bigDivisor + remainder;
    const auto division = dividend.divided(bigDivisor);
    EXPECT_EQ(division.quotient, quotient) << shift;
    EXPECT_EQ(division.remainder, remainder) << shift;
  }
}

TEST(BigUIntTest, OrdersByMagnitude) {
  const BigUInt values[] = {BigUInt(), BigUInt(1), BigUInt(999999999), BigUInt(1000000000),
                            big("1000000001"), big("999999999999999999999"), big("1000000000000000000000")};
  for (std::size_t i = 0; i + 1 < std::size(values); ++i) {
    EXPECT_LT(values[i], values[i + 1]) << values[i].description();
    EXPECT_GT(values[i + 1], values[i]) << values[i].description();
    EXPECT_NE(values[i], values[i + 1]);
  }
  EXPECT_LT(big("1999999999"), big("2000000000"));  // same limb count, top limb decides
}

TEST(BigUIntTest, CallerErrorsThrowInsteadOfWrapping) {
  EXPECT_THROW(BigUInt(1) - BigUInt(2), std::domain_error);
  EXPECT_THROW(BigUInt(5) - big("1000000000000000000000"), std::domain_error);
  EXPECT_THROW(BigUInt(5).divided(BigUInt()), std::domain_error);
  EXPECT_THROW(BigUInt::pow10(-1), std::domain_error);
}

}  // namespace
}  // namespace pendrel
