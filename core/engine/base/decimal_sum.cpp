// DecimalSum: PyDecimal's addition rules on 128-bit coefficients, and the hand-over to PyDecimal.
#include "core/engine/base/decimal_sum.h"

#include <algorithm>
#include <array>

namespace pendrel {
namespace {

using Wide = unsigned __int128;

constexpr int maxDigits = static_cast<int>(PyDecimal::precision);

constexpr std::array<Wide, 39> widePowersOfTen = [] {
  std::array<Wide, 39> powers{};
  Wide power = 1;
  for (Wide& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// Decimal digits of a value below 10^38; 1 for zero.
int digits(Wide value) {
  int count = 1;
  while (count < 39 && value >= widePowersOfTen[count]) ++count;
  return count;
}

// value × 10^shift when that has at most the precision's digits, so that
// PyDecimal would keep it unrounded; nothing otherwise.
std::optional<Wide> scaledWithinPrecision(Wide value, std::int64_t shift) {
  if (shift < 0 || shift > maxDigits) return std::nullopt;
  if (value != 0 && digits(value) + shift > maxDigits) return std::nullopt;
  return value * widePowersOfTen[shift];
}

PyDecimal toDecimal(bool negative, Wide magnitude, std::int64_t exponent) {
  if (magnitude <= ~std::uint64_t{0}) {
    return PyDecimal(negative, BigUInt(static_cast<std::uint64_t>(magnitude)), exponent);
  }
  // The magnitude has at most 28 digits: two 64-bit halves in base 10^18.
  const Wide split = widePowersOfTen[18];
  BigUInt coefficient = BigUInt(static_cast<std::uint64_t>(magnitude / split)).timesPow10(18) +
                        BigUInt(static_cast<std::uint64_t>(magnitude % split));
  return PyDecimal(negative, std::move(coefficient), exponent);
}

}  // namespace

DecimalSum::Term DecimalSum::term(const PyDecimal& value) {
  const std::optional<std::uint64_t> small = value.coefficient.uint64();
  return {&value, small.value_or(0), value.exponent, value.negative, small.has_value()};
}

void DecimalSum::add(const Term& term) {
  if (!term.value) return;
  if (state_ == State::spilled) {
    spilled_ += *term.value;
    return;
  }
  if (!term.fits) return spill(*term.value);
  const std::uint64_t small = term.coefficient;
  if (state_ == State::empty) {
    state_ = State::small;
    negative_ = term.negative;
    magnitude_ = small;
    exponent_ = term.exponent;
    return;
  }
  const std::int64_t e = std::min(exponent_, term.exponent);
  if (magnitude_ == 0 && small == 0) {
    negative_ = negative_ && term.negative;
    exponent_ = e;
    return;
  }
  if (magnitude_ == 0 || small == 0) {
    // A zero only lends its exponent, and never more than one digit past the precision.
    const bool termIsZero = small == 0;
    const bool negative = termIsZero ? negative_ : term.negative;
    const Wide value = termIsZero ? magnitude_ : Wide(small);
    const std::int64_t valueExponent = termIsZero ? exponent_ : term.exponent;
    const std::int64_t exponent = std::max(e, valueExponent - PyDecimal::precision - 1);
    const auto scaled = scaledWithinPrecision(value, valueExponent - exponent);
    if (!scaled) return spill(*term.value);
    negative_ = negative;
    magnitude_ = *scaled;
    exponent_ = exponent;
    return;
  }
  const auto a = scaledWithinPrecision(magnitude_, exponent_ - e);
  const auto b = scaledWithinPrecision(small, term.exponent - e);
  if (!a || !b) return spill(*term.value);
  if (negative_ == term.negative) {
    if (digits(*a + *b) > maxDigits) return spill(*term.value);
    magnitude_ = *a + *b;
  } else if (*a == *b) {
    negative_ = false;
    magnitude_ = 0;
  } else if (*a > *b) {
    magnitude_ = *a - *b;
  } else {
    negative_ = term.negative;
    magnitude_ = *b - *a;
  }
  exponent_ = e;
}

void DecimalSum::spill(const PyDecimal& term) {
  spilled_ = state_ == State::empty ? term : toDecimal(negative_, magnitude_, exponent_) + term;
  state_ = State::spilled;
}

std::optional<PyDecimal> DecimalSum::value() const {
  switch (state_) {
    case State::empty: return std::nullopt;
    case State::small: return toDecimal(negative_, magnitude_, exponent_);
    case State::spilled: return spilled_;
  }
  return std::nullopt;
}

}  // namespace pendrel
