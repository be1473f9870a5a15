// BigUInt arithmetic: schoolbook limbs in base 10^9 with native 64-bit shortcuts.
#include "core/engine/base/biguint.h"

#include <algorithm>
#include <stdexcept>

namespace pendrel {
namespace {

using Limbs = std::vector<std::uint32_t>;

constexpr std::uint64_t powersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};

int digitsOf(std::uint32_t limb) {
  int digits = 1;
  while (digits < 9 && limb >= powersOfTen[digits]) ++digits;
  return digits;
}

int compareLimbs(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void stripLimbs(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

// a -= b for a not smaller than b; a stays canonical.
void subtractInPlace(Limbs& a, const Limbs& b) {
  if (b.size() > a.size()) throw std::domain_error("BigUInt subtraction below zero");
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t d = static_cast<std::int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = d < 0 ? 1 : 0;
    a[i] = static_cast<std::uint32_t>(d + borrow * static_cast<std::int64_t>(BigUInt::base));
  }
  if (borrow != 0) throw std::domain_error("BigUInt subtraction below zero");
  stripLimbs(a);
}

// a = a × factor + addend, for factor and addend below the base.
void multiplyAddInPlace(Limbs& a, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (auto& limb : a) {
    std::uint64_t s = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(s % BigUInt::base);
    carry = s / BigUInt::base;
  }
  if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
  stripLimbs(a);
}

}  // namespace

BigUInt::BigUInt(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value % base));
    value /= base;
  }
}

std::optional<BigUInt> BigUInt::fromDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  BigUInt result;
  result.limbs_.reserve(digits.size() / 9 + 1);
  for (std::size_t end = digits.size(); end > 0;) {
    std::size_t start = end >= 9 ? end - 9 : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = start; i < end; ++i) limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    result.limbs_.push_back(limb);
    end = start;
  }
  result.strip();
  return result;
}

BigUInt BigUInt::pow10(std::int64_t n) {
  if (n < 0) throw std::domain_error("negative power of ten");
  BigUInt result;
  result.limbs_.assign(static_cast<std::size_t>(n / 9), 0);
  result.limbs_.push_back(static_cast<std::uint32_t>(powersOfTen[n % 9]));
  return result;
}

std::optional<std::uint64_t> BigUInt::uint64() const {
  if (limbs_.size() > 3) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    if (__builtin_mul_overflow(value, base, &value) || __builtin_add_overflow(value, limbs_[i], &value)) {
      return std::nullopt;
    }
  }
  return value;
}

std::string BigUInt::description() const {
  if (limbs_.empty()) return "0";
  std::string text = std::to_string(limbs_.back());
  for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(limbs_[i]);
    text.append(9 - limb.size(), '0');
    text += limb;
  }
  return text;
}

std::int64_t BigUInt::digitCount() const {
  if (limbs_.empty()) return 1;
  return 9 * static_cast<std::int64_t>(limbs_.size() - 1) + digitsOf(limbs_.back());
}

BigUInt operator+(const BigUInt& a, const BigUInt& b) {
  const Limbs& longer = a.limbs_.size() >= b.limbs_.size() ? a.limbs_ : b.limbs_;
  const Limbs& shorter = a.limbs_.size() >= b.limbs_.size() ? b.limbs_ : a.limbs_;
  BigUInt sum;
  sum.limbs_.reserve(longer.size() + 1);
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    std::uint32_t s = longer[i] + (i < shorter.size() ? shorter[i] : 0) + carry;
    carry = s >= BigUInt::base ? 1 : 0;
    sum.limbs_.push_back(s - carry * static_cast<std::uint32_t>(BigUInt::base));
  }
  if (carry != 0) sum.limbs_.push_back(carry);
  return sum;
}

BigUInt operator-(const BigUInt& a, const BigUInt& b) {
  BigUInt difference = a;
  subtractInPlace(difference.limbs_, b.limbs_);
  return difference;
}

BigUInt operator*(const BigUInt& a, const BigUInt& b) {
  if (a.isZero() || b.isZero()) return BigUInt();
  auto small = a.uint64();
  auto other = small ? b.uint64() : std::nullopt;
  std::uint64_t product = 0;
  if (other && !__builtin_mul_overflow(*small, *other, &product)) return BigUInt(product);

  std::vector<std::uint64_t> cells(a.limbs_.size() + b.limbs_.size() + 1, 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // Each term stays below 10^18 + 2·10^9, far inside 64 bits.
      std::uint64_t s = cells[i + j] + static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + carry;
      cells[i + j] = s % BigUInt::base;
      carry = s / BigUInt::base;
    }
    for (std::size_t k = i + b.limbs_.size(); carry != 0; ++k) {
      std::uint64_t s = cells[k] + carry;
      cells[k] = s % BigUInt::base;
      carry = s / BigUInt::base;
    }
  }
  BigUInt result;
  result.limbs_.assign(cells.begin(), cells.end());
  result.strip();
  return result;
}

std::strong_ordering operator<=>(const BigUInt& a, const BigUInt& b) {
  return compareLimbs(a.limbs_, b.limbs_) <=> 0;
}

BigUInt::Division BigUInt::divided(const BigUInt& divisor) const {
  if (divisor.isZero()) throw std::domain_error("BigUInt division by zero");
  if (*this < divisor) return {BigUInt(), *this};
  auto dividend64 = uint64();
  auto divisor64 = divisor.uint64();
  if (dividend64 && divisor64) return {BigUInt(*dividend64 / *divisor64), BigUInt(*dividend64 % *divisor64)};

  if (divisor.limbs_.size() == 1) {
    const std::uint64_t d = divisor.limbs_.front();
    BigUInt quotient;
    quotient.limbs_.resize(limbs_.size());
    std::uint64_t r = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      r = r * base + limbs_[i];
      quotient.limbs_[i] = static_cast<std::uint32_t>(r / d);
      r %= d;
    }
    quotient.strip();
    return {quotient, BigUInt(r)};
  }

  // Long division digit by digit: at most nine subtractions per digit. The
  // leading digits that stay below the divisor give no quotient digit, so
  // they start the remainder at once, and only the quotient's digits cost
  // work proportional to the divisor.
  const std::string digits = description();
  const std::size_t head = static_cast<std::size_t>(divisor.digitCount() - 1);
  BigUInt r = *fromDigits(std::string_view(digits).substr(0, head));
  std::string quotientDigits;
  for (char c : std::string_view(digits).substr(head)) {
    multiplyAddInPlace(r.limbs_, 10, static_cast<std::uint32_t>(c - '0'));
    char count = '0';
    while (compareLimbs(r.limbs_, divisor.limbs_) >= 0) {
      subtractInPlace(r.limbs_, divisor.limbs_);
      ++count;
    }
    quotientDigits += count;
  }
  return {*fromDigits(quotientDigits), r};
}

BigUInt BigUInt::timesPow10(std::int64_t n) const {
  if (n < 0) throw std::domain_error("negative power of ten");
  if (isZero()) return BigUInt();
  BigUInt result = *this;
  multiplyAddInPlace(result.limbs_, static_cast<std::uint32_t>(powersOfTen[n % 9]), 0);
  result.limbs_.insert(result.limbs_.begin(), static_cast<std::size_t>(n / 9), 0);
  return result;
}

BigUInt::Division BigUInt::dividedByPow10(std::int64_t n) const {
  if (n < 0) throw std::domain_error("negative power of ten");
  const auto whole = std::min(static_cast<std::size_t>(n / 9), limbs_.size());
  if (whole < static_cast<std::size_t>(n / 9)) return {BigUInt(), *this};
  // Whole limbs move to the remainder as they are; the rest divides by one small power.
  Division result;
  result.remainder.limbs_.assign(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
  const std::uint64_t d = powersOfTen[n % 9];
  result.quotient.limbs_.resize(limbs_.size() - whole);
  std::uint64_t r = 0;
  for (std::size_t i = limbs_.size(); i-- > whole;) {
    r = r * base + limbs_[i];
    result.quotient.limbs_[i - whole] = static_cast<std::uint32_t>(r / d);
    r %= d;
  }
  result.remainder.limbs_.push_back(static_cast<std::uint32_t>(r));
  result.quotient.strip();
  result.remainder.strip();
  return result;
}

void BigUInt::strip() { stripLimbs(limbs_); }

}  // namespace pendrel
