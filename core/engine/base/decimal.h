// PyDecimal: exact decimal numbers with one fixed context (28 digits, half to even) for money and rates.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/biguint.h"

namespace pendrel {

class JSON;

// (−1 when negative) × coefficient × 10^exponent, not normalised: 1.5 and 1.50
// are different values that compare equal, and the exponent is what makes an
// amount print with its decimals. Zero keeps its sign and exponent.
//
// Arithmetic (+, -, *, /, fixed, normalized) rounds its result to `precision`
// significant digits, half to even; the constructors, rescaled and quantized
// are exact. There are no special values and no exponent limits, except that
// text whose exponent lies outside ±exponentLimit is refused when read, so
// that no outside input can force enormous powers of ten into the arithmetic.
struct PyDecimal {
  enum class Rounding { halfEven, halfUp, down };

  static constexpr std::int64_t precision = 28;
  static constexpr std::int64_t exponentLimit = 4096;
  // The most significant digits (from the first nonzero one) a number text
  // may hold before its exponent: far beyond any amount or rate, and small
  // enough that no text makes the arithmetic slow.
  static constexpr std::size_t digitLimit = 4096;

  bool negative = false;
  BigUInt coefficient;
  std::int64_t exponent = 0;

  PyDecimal() = default;
  PyDecimal(bool negative, BigUInt coefficient, std::int64_t exponent)
      : negative(negative), coefficient(std::move(coefficient)), exponent(exponent) {}
  // The integer with exponent 0, the most negative one included.
  explicit PyDecimal(std::int64_t value);

  // The number a text writes, every digit kept: white space around it, an
  // optional sign, digit groups with single inner underscores, an optional
  // point and an optional exponent of at most 18 digits. Nothing for any
  // other text, for an exponent outside ±exponentLimit, and for more than
  // digitLimit significant digits.
  static std::optional<PyDecimal> fromText(std::string_view text);
  // Throws EngineError::invalid "Use a number of at most 4,096 digits" for a
  // text with more than digitLimit significant ASCII digits before any
  // exponent: the refusal users see where they type numbers, in place of a
  // general one.
  static void requireDigitLimit(std::string_view text);
  // The exact value of a finite double; nothing for infinities and NaN.
  static std::optional<PyDecimal> exactly(double value);
  // A JSON integer, double or string as the constructors read them; nothing
  // for any other JSON value, the exact-decimal marker included.
  static std::optional<PyDecimal> fromJSON(const JSON& json);

  static const PyDecimal& zero();
  static const PyDecimal& one();

  bool isZero() const { return coefficient.isZero(); }

  PyDecimal operator-() const { return {!negative, coefficient, exponent}; }
  friend PyDecimal operator+(const PyDecimal& a, const PyDecimal& b);
  friend PyDecimal operator-(const PyDecimal& a, const PyDecimal& b);
  friend PyDecimal operator*(const PyDecimal& a, const PyDecimal& b);
  // Throws std::domain_error for a zero divisor: callers test isZero first.
  friend PyDecimal operator/(const PyDecimal& a, const PyDecimal& b);
  PyDecimal& operator+=(const PyDecimal& other) { return *this = *this + other; }

  // Numeric comparison: 1.5 == 1.50 and 0 == -0 == 0E+5.
  friend bool operator==(const PyDecimal& a, const PyDecimal& b) { return compare(a, b) == 0; }
  friend std::weak_ordering operator<=>(const PyDecimal& a, const PyDecimal& b) {
    return compare(a, b) <=> 0;
  }

  // Rounded to `precision` significant digits, half to even.
  PyDecimal fixed() const&;
  PyDecimal fixed() &&;
  // The same value written with the given exponent, rounded by the mode when
  // digits are dropped; exact otherwise (no context rounding).
  PyDecimal rescaled(std::int64_t exponent, Rounding rounding = Rounding::halfEven) const;
  // rescaled under its usual name: -2 gives cents, -4 four decimal places.
  PyDecimal quantized(std::int64_t exponent, Rounding rounding = Rounding::halfEven) const {
    return rescaled(exponent, rounding);
  }
  // fixed, then trailing zeros removed: 123.4500 → 123.45, 100 → 1E+2.
  PyDecimal normalized() const;
  // Toward zero, saturating at ±9223372036854775807.
  std::int64_t truncated() const;
  // To the nearest integer, ties away from zero, saturating as truncated.
  std::int64_t roundedHalfUp() const;

  // The scientific string: 1E+3, 0.000001, 1E-7, -0, 0.00.
  std::string description() const;
  // Fixed-point text with every digit: 1E+3 → 1000, 1E-7 → 0.0000001.
  std::string plain() const;
  // Fixed-point text with exactly `places` decimals, rounded half to even.
  std::string fixedText(int places) const;

  // Whole cents as money text with two decimals: 12345 → 123.45, -5 → -0.05.
  static std::string money(std::int64_t cents);
  // Milliseconds as decimal hours with four decimals: 5400000 → 1.5000.
  static std::string hours(std::int64_t millis);
  // A possibly fractional number of cents, rounded half away from zero to
  // whole cents, as money text: 1234.5 → 12.35.
  static std::string centsText(const PyDecimal& cents);

 private:
  // −1, 0 or 1.
  static int compare(const PyDecimal& a, const PyDecimal& b);
  std::string formatted(std::optional<int> places) const;
};

}  // namespace pendrel
