// PyDecimal arithmetic, rounding, reading and texts, following the General Decimal Arithmetic rules.
#include "core/engine/base/decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/base/text.h"

namespace pendrel {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// Drops the lowest `count` digits of a coefficient, rounding by the mode.
BigUInt dropDigits(const BigUInt& coefficient, std::int64_t count, PyDecimal::Rounding rounding) {
  if (count <= 0) return coefficient;
  auto [quotient, remainder] = coefficient.dividedByPow10(count);
  if (remainder.isZero() || rounding == PyDecimal::Rounding::down) return quotient;
  // Against half the divisor, 5 × 10^(count−1), without building 10^count.
  const auto half = remainder <=> BigUInt(5).timesPow10(count - 1);
  if (half < 0) return quotient;
  if (half > 0) return quotient + BigUInt(1);
  if (rounding == PyDecimal::Rounding::halfUp || quotient.lastDigit() % 2 == 1) return quotient + BigUInt(1);
  return quotient;
}

// The coefficient multiplied by 10^count (count ≥ 0).
BigUInt shifted(const BigUInt& coefficient, std::int64_t count) {
  return count == 0 ? coefficient : coefficient.timesPow10(count);
}

// value × factor^count, in chunks that fit 64 bits.
BigUInt timesPower(BigUInt value, std::uint64_t factor, std::int64_t count) {
  while (count > 0) {
    std::uint64_t chunk = 1;
    while (count > 0 && chunk <= std::numeric_limits<std::uint64_t>::max() / factor) {
      chunk *= factor;
      --count;
    }
    value = value * BigUInt(chunk);
  }
  return value;
}

// One digit group of a number text: non-empty, no "_" at either end and no
// "__", only ASCII digits once the underscores are gone.
// The coefficients of a and b at exponent e, the smaller of theirs: only the
// operand with the larger exponent is scaled, into `scaled`.
std::pair<const BigUInt&, const BigUInt&> aligned(const PyDecimal& a, const PyDecimal& b, std::int64_t e,
                                                  BigUInt& scaled) {
  if (a.exponent != e) return {scaled = shifted(a.coefficient, a.exponent - e), b.coefficient};
  if (b.exponent != e) return {a.coefficient, scaled = shifted(b.coefficient, b.exponent - e)};
  return {a.coefficient, b.coefficient};
}

std::optional<std::string> underscoredDigits(std::string_view group) {
  if (group.empty() || group.front() == '_' || group.back() == '_') return std::nullopt;
  if (group.find("__") != std::string_view::npos) return std::nullopt;
  std::string digits;
  digits.reserve(group.size());
  for (char c : group) {
    if (c == '_') continue;
    if (c < '0' || c > '9') return std::nullopt;
    digits += c;
  }
  return digits;
}

// The ASCII digits of a number text's mantissa from its first nonzero digit
// on: the length of the coefficient it writes.
std::size_t significantDigits(std::string_view mantissa) {
  std::size_t count = 0;
  for (const char c : mantissa) {
    if (c >= '0' && c <= '9' && (count > 0 || c != '0')) ++count;
  }
  return count;
}

// The magnitude saturated to the int64 range, with the sign applied.
std::int64_t saturated(bool negative, std::uint64_t magnitude) {
  const std::int64_t result =
      magnitude <= static_cast<std::uint64_t>(int64Max) ? static_cast<std::int64_t>(magnitude) : int64Max;
  return negative ? -result : result;
}

std::int64_t saturated(bool negative, const BigUInt& magnitude) {
  return saturated(negative, magnitude.uint64().value_or(std::numeric_limits<std::uint64_t>::max()));
}

// 10^n for 0 ≤ n ≤ 19, the powers that fit 64 bits.
std::uint64_t pow10(std::int64_t n) {
  std::uint64_t value = 1;
  while (n-- > 0) value *= 10;
  return value;
}

// |value| without overflow at the most negative one.
std::uint64_t magnitudeOf(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// units × 10^−places as text with exactly `places` decimals, "-" in front
// when negative (zero included, as the decimal texts write it).
std::string fixedPoint(bool negative, std::uint64_t units, int places) {
  const std::uint64_t scale = pow10(places);
  std::string text = negative ? "-" : "";
  text += std::to_string(units / scale);
  text += '.';
  const std::size_t point = text.size();
  text.append(static_cast<std::size_t>(places), '0');
  std::uint64_t fraction = units % scale;
  for (std::size_t at = text.size(); at > point; fraction /= 10) text[--at] = static_cast<char>('0' + fraction % 10);
  return text;
}

}  // namespace

PyDecimal::PyDecimal(std::int64_t value)
    : negative(value < 0), coefficient(magnitudeOf(value)) {}

const PyDecimal& PyDecimal::zero() {
  static const PyDecimal value;
  return value;
}

const PyDecimal& PyDecimal::one() {
  static const PyDecimal value(1);
  return value;
}

std::optional<PyDecimal> PyDecimal::fromText(std::string_view text) {
  const auto stripped = pythonStripped(text);
  std::string_view rest = stripped;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  std::int64_t exponent = 0;
  const std::size_t e = rest.find_first_of("eE");
  std::string_view mantissa = rest.substr(0, e);
  if (e != std::string_view::npos) {
    std::string_view part = rest.substr(e + 1);
    bool exponentNegative = false;
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
      exponentNegative = part.front() == '-';
      part.remove_prefix(1);
    }
    auto digits = underscoredDigits(part);
    if (!digits || digits->size() > 18) return std::nullopt;
    exponent = std::stoll(*digits);
    if (exponentNegative) exponent = -exponent;
  }
  const std::size_t point = mantissa.find('.');
  const std::string_view integerPart = mantissa.substr(0, point);
  const std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  if (integerPart.empty() && fractionPart.empty()) return std::nullopt;
  std::string digits;
  auto appendGroup = [&digits](std::string_view part) {
    if (part.empty()) return true;
    auto group = underscoredDigits(part);
    if (group) digits += *group;
    return group.has_value();
  };
  if (!appendGroup(integerPart)) return std::nullopt;
  const std::size_t integerDigits = digits.size();
  if (!appendGroup(fractionPart) || significantDigits(mantissa) > digitLimit) return std::nullopt;
  const auto fractionDigits = static_cast<std::int64_t>(digits.size() - integerDigits);
  exponent -= fractionDigits;
  if (exponent < -exponentLimit || exponent > exponentLimit) return std::nullopt;
  return PyDecimal(negative, *BigUInt::fromDigits(digits), exponent);
}

void PyDecimal::requireDigitLimit(std::string_view text) {
  if (significantDigits(text.substr(0, text.find_first_of("eE"))) > digitLimit) {
    throw EngineError::invalid("Use a number of at most 4,096 digits");
  }
}

std::optional<PyDecimal> PyDecimal::exactly(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const bool negative = std::signbit(value);
  if (value == 0) return PyDecimal(negative, BigUInt(), 0);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  std::int64_t power = -1074;  // subnormals take the smallest normal exponent
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    power = biased - 1075;
  }
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  power += zeros;
  if (power >= 0) return PyDecimal(negative, timesPower(BigUInt(mantissa), 2, power), 0);
  return PyDecimal(negative, timesPower(BigUInt(mantissa), 5, -power), power);
}

std::optional<PyDecimal> PyDecimal::fromJSON(const JSON& json) {
  switch (json.kind()) {
    case JSON::Kind::integer: return PyDecimal(*json.intValue());
    case JSON::Kind::real: return exactly(*json.doubleValue());
    case JSON::Kind::string: return fromText(*json.string());
    default: return std::nullopt;
  }
}

PyDecimal operator+(const PyDecimal& a, const PyDecimal& b) {
  const std::int64_t e = std::min(a.exponent, b.exponent);
  if (a.isZero() && b.isZero()) return PyDecimal(a.negative && b.negative, BigUInt(), e);
  if (a.isZero() || b.isZero()) {
    // A zero only lends its exponent, and never more than one digit past the precision.
    const PyDecimal& x = a.isZero() ? b : a;
    const std::int64_t exponent = std::max(e, x.exponent - PyDecimal::precision - 1);
    return PyDecimal(x.negative, shifted(x.coefficient, x.exponent - exponent), exponent).fixed();
  }
  BigUInt scaled;
  const auto [ca, cb] = aligned(a, b, e, scaled);
  if (a.negative == b.negative) return PyDecimal(a.negative, ca + cb, e).fixed();
  const auto order = ca <=> cb;
  if (order == 0) return PyDecimal(false, BigUInt(), e);
  if (order > 0) return PyDecimal(a.negative, ca - cb, e).fixed();
  return PyDecimal(b.negative, cb - ca, e).fixed();
}

PyDecimal operator-(const PyDecimal& a, const PyDecimal& b) { return a + -b; }

PyDecimal operator*(const PyDecimal& a, const PyDecimal& b) {
  return PyDecimal(a.negative != b.negative, a.coefficient * b.coefficient, a.exponent + b.exponent).fixed();
}

PyDecimal operator/(const PyDecimal& a, const PyDecimal& b) {
  if (b.isZero()) throw std::domain_error("PyDecimal division by zero");
  const bool negative = a.negative != b.negative;
  const std::int64_t idealExponent = a.exponent - b.exponent;
  if (a.isZero()) return PyDecimal(negative, BigUInt(), idealExponent).fixed();
  const std::int64_t shift = b.coefficient.digitCount() - a.coefficient.digitCount() + PyDecimal::precision + 1;
  std::int64_t exponent = idealExponent - shift;
  auto [quotient, remainder] = shift >= 0 ? shifted(a.coefficient, shift).divided(b.coefficient)
                                          : a.coefficient.divided(shifted(b.coefficient, -shift));
  if (!remainder.isZero()) {
    // An inexact quotient ending in 0 or 5 would look like a tie to the final rounding.
    if (quotient.lastDigit() % 5 == 0) quotient = quotient + BigUInt(1);
  } else {
    const BigUInt ten(10);
    while (exponent < idealExponent && quotient.lastDigit() == 0) {
      quotient = quotient.divided(ten).quotient;
      ++exponent;
    }
  }
  return PyDecimal(negative, quotient, exponent).fixed();
}

int PyDecimal::compare(const PyDecimal& a, const PyDecimal& b) {
  if (a.isZero()) return b.isZero() ? 0 : (b.negative ? 1 : -1);
  if (b.isZero()) return a.negative ? -1 : 1;
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int sign = a.negative ? -1 : 1;
  // Magnitudes of different adjusted exponents differ without aligning them.
  const std::int64_t adjustedA = a.exponent + a.coefficient.digitCount();
  const std::int64_t adjustedB = b.exponent + b.coefficient.digitCount();
  if (adjustedA != adjustedB) return adjustedA < adjustedB ? -sign : sign;
  BigUInt scaled;
  const auto [ca, cb] = aligned(a, b, std::min(a.exponent, b.exponent), scaled);
  const auto order = ca <=> cb;
  if (order == 0) return 0;
  return order < 0 ? -sign : sign;
}

PyDecimal PyDecimal::fixed() const& { return PyDecimal(*this).fixed(); }

PyDecimal PyDecimal::fixed() && {
  const std::int64_t digits = coefficient.digitCount();
  if (digits > precision) {
    const std::int64_t dropped = digits - precision;
    coefficient = dropDigits(coefficient, dropped, Rounding::halfEven);
    exponent += dropped;
    if (coefficient.digitCount() > precision) {
      // Rounding carried into a 29th digit: the coefficient is exactly 10^28.
      coefficient = BigUInt::pow10(precision - 1);
      ++exponent;
    }
  }
  return std::move(*this);
}

PyDecimal PyDecimal::rescaled(std::int64_t target, Rounding rounding) const {
  if (isZero()) return PyDecimal(negative, BigUInt(), target);
  if (target > exponent) return PyDecimal(negative, dropDigits(coefficient, target - exponent, rounding), target);
  return PyDecimal(negative, shifted(coefficient, exponent - target), target);
}

PyDecimal PyDecimal::normalized() const {
  PyDecimal result = fixed();
  if (result.isZero()) return PyDecimal(result.negative, BigUInt(), 0);
  const BigUInt ten(10);
  while (result.coefficient.lastDigit() == 0) {
    result.coefficient = result.coefficient.divided(ten).quotient;
    ++result.exponent;
  }
  return result;
}

std::int64_t PyDecimal::truncated() const {
  // More than 19 integer digits always saturates; skip building the power.
  if (exponent >= 0) {
    if (!isZero() && coefficient.digitCount() + exponent > 19) return negative ? -int64Max : int64Max;
    return saturated(negative, shifted(coefficient, exponent));
  }
  if (-exponent > coefficient.digitCount()) return 0;
  return saturated(negative, coefficient.dividedByPow10(-exponent).quotient);
}

std::int64_t PyDecimal::roundedHalfUp() const {
  if (isZero()) return 0;
  if (exponent >= 0) return truncated();
  // A coefficient of 64 bits rounds in integers: every amount a report writes.
  if (const auto small = coefficient.uint64(); small && exponent >= -19) {
    const std::uint64_t scale = pow10(-exponent);
    const std::uint64_t rest = *small % scale;
    return saturated(negative, *small / scale + (rest >= scale - rest ? 1 : 0));
  }
  if (-exponent > coefficient.digitCount()) return 0;
  return saturated(negative, dropDigits(coefficient, -exponent, Rounding::halfUp));
}

std::string PyDecimal::description() const {
  const std::string digits = coefficient.description();
  const auto count = static_cast<std::int64_t>(digits.size());
  const std::int64_t left = exponent + count;
  const std::int64_t point = exponent <= 0 && left > -6 ? left : 1;
  std::string text = negative ? "-" : "";
  if (point <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-point), '0');
    text += digits;
  } else if (point >= count) {
    text += digits;
    text.append(static_cast<std::size_t>(point - count), '0');
  } else {
    text.append(digits, 0, static_cast<std::size_t>(point));
    text += '.';
    text.append(digits, static_cast<std::size_t>(point));
  }
  if (left != point) {
    const std::int64_t shown = left - point;
    text += shown < 0 ? "E-" : "E+";
    text += std::to_string(shown < 0 ? -shown : shown);
  }
  return text;
}

std::string PyDecimal::plain() const { return formatted(std::nullopt); }

std::string PyDecimal::fixedText(int places) const { return formatted(places); }

std::string PyDecimal::formatted(std::optional<int> places) const {
  PyDecimal value = places ? rescaled(-*places) : *this;
  if (value.isZero() && value.exponent > 0) value.exponent = 0;
  const std::string digits = value.coefficient.description();
  const auto count = static_cast<std::int64_t>(digits.size());
  const std::int64_t before = value.exponent + count;
  std::string text = value.negative ? "-" : "";
  if (before < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-before), '0');
    text += digits;
  } else if (before > count) {
    text += digits;
    text.append(static_cast<std::size_t>(before - count), '0');
  } else {
    text += before == 0 ? std::string("0") : digits.substr(0, static_cast<std::size_t>(before));
    if (before < count) {
      text += '.';
      text.append(digits, static_cast<std::size_t>(before));
    }
  }
  return text;
}

// In integers: the quotient by 100 is exact, and a report writes one for
// each of its hundreds of thousands of amounts.
std::string PyDecimal::money(std::int64_t cents) {
  return fixedPoint(cents < 0, magnitudeOf(cents), 2);
}

// In integers: millis / 3,600,000 to four places is millis / 360 rounded half
// to even. The decimal quotient rounds twice (to 28 digits, then to four
// places) and still lands there: 3,600,000 is 9 × 2^7 × 5^5, so past its
// seventh decimal the quotient repeats one digit from 1 to 8, and the
// 28-digit rounding, at the fifteenth decimal or later, can neither make nor
// break a tie at the fifth.
std::string PyDecimal::hours(std::int64_t millis) {
  const std::uint64_t magnitude = magnitudeOf(millis);
  std::uint64_t units = magnitude / 360;
  const std::uint64_t rest = magnitude % 360;
  if (rest > 180 || (rest == 180 && units % 2 == 1)) ++units;
  return fixedPoint(millis < 0, units, 4);
}

std::string PyDecimal::centsText(const PyDecimal& cents) { return money(cents.roundedHalfUp()); }

}  // namespace pendrel
