// BigUInt: an unsigned integer of unlimited size in base 10^9, the coefficient of exact decimals.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// An unsigned integer held as base-10^9 limbs, least significant first. The
// form is canonical (no zero limb at the top; zero has no limbs), so equal
// numbers have equal limbs.
class BigUInt {
 public:
  static constexpr std::uint64_t base = 1000000000;

  struct Division;

  BigUInt() = default;
  explicit BigUInt(std::uint64_t value);

  // The number a text of ASCII digits writes (leading zeros allowed); nothing
  // for an empty text or any other character.
  static std::optional<BigUInt> fromDigits(std::string_view digits);
  // 10^n, exactly. Throws std::domain_error for a negative n.
  static BigUInt pow10(std::int64_t n);

  const std::vector<std::uint32_t>& limbs() const { return limbs_; }
  bool isZero() const { return limbs_.empty(); }
  // The value when it fits in 64 bits.
  std::optional<std::uint64_t> uint64() const;
  // Decimal digits without leading zeros; "0" for zero.
  std::string description() const;
  // Number of decimal digits; 1 for zero.
  std::int64_t digitCount() const;
  // The value modulo 10.
  std::uint32_t lastDigit() const { return limbs_.empty() ? 0 : limbs_.front() % 10; }

  friend BigUInt operator+(const BigUInt& a, const BigUInt& b);
  // Throws std::domain_error when b is larger than a.
  friend BigUInt operator-(const BigUInt& a, const BigUInt& b);
  friend BigUInt operator*(const BigUInt& a, const BigUInt& b);
  friend bool operator==(const BigUInt& a, const BigUInt& b) = default;
  friend std::strong_ordering operator<=>(const BigUInt& a, const BigUInt& b);

  // Quotient and remainder. Throws std::domain_error for a zero divisor.
  // The work grows with the dividend's length times the quotient's.
  Division divided(const BigUInt& divisor) const;
  // The value × 10^n and the quotient and remainder of value ÷ 10^n, both in
  // time linear in the lengths. Throw std::domain_error for a negative n.
  BigUInt timesPow10(std::int64_t n) const;
  Division dividedByPow10(std::int64_t n) const;

 private:
  void strip();

  std::vector<std::uint32_t> limbs_;
};

struct BigUInt::Division {
  BigUInt quotient;
  BigUInt remainder;
};

}  // namespace pendrel
