// DecimalSum: a running sum of exact decimals that gives what adding them one by one with PyDecimal's + gives.
#pragma once

#include <cstdint>
#include <optional>

#include "core/engine/base/decimal.h"

namespace pendrel {

// Reports add up thousands of amounts per line. While the sum and its terms
// are ordinary amounts (a term's coefficient fits in 64 bits, the sum's in 28
// digits) they are added as 128-bit integers; from the first sum that could
// round, the rest is added with PyDecimal itself. Either way the result has
// PyDecimal's coefficient, exponent and sign, a zero's included.
class DecimalSum {
 public:
  // Nothing added yet: `value` is nothing, and the first term is the sum.
  DecimalSum() = default;
  explicit DecimalSum(const PyDecimal& start) { add(start); }

  // A decimal read once for adding it to many sums: its coefficient when that
  // fits in 64 bits. It refers to the decimal, which must outlive it; an
  // absent decimal gives a term that adds nothing.
  struct Term {
    const PyDecimal* value = nullptr;
    std::uint64_t coefficient = 0;
    std::int64_t exponent = 0;
    bool negative = false;
    bool fits = false;
  };
  static Term term(const PyDecimal& value);
  static Term term(const std::optional<PyDecimal>& value) { return value ? term(*value) : Term{}; }

  void add(const Term& term);
  void add(const PyDecimal& term) { add(DecimalSum::term(term)); }
  void add(const std::optional<PyDecimal>& term) {
    if (term) add(*term);
  }

  std::optional<PyDecimal> value() const;
  PyDecimal valueOr(const PyDecimal& fallback) const { return value().value_or(fallback); }

 private:
  enum class State { empty, small, spilled };

  void spill(const PyDecimal& term);

  State state_ = State::empty;
  bool negative_ = false;
  unsigned __int128 magnitude_ = 0;
  std::int64_t exponent_ = 0;
  PyDecimal spilled_;
};

}  // namespace pendrel
