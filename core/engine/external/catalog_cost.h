// Catalog cost: the dollars of an entry's metered counts, summed in 128-bit integers wherever that gives the decimal result exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/engine/base/decimal.h"

namespace pendrel::CatalogCost {

// A metered count and its price per unit.
struct Charge {
  std::int64_t count = 0;
  const PyDecimal* rate = nullptr;
};

// ((0 + Σ count × rate, in order) × multiplier) + searches, each step in
// PyDecimal arithmetic.
PyDecimal decimal(std::span<const Charge> charges, const PyDecimal& multiplier, const std::optional<Charge>& searches);
// The same number, digit for digit and with the same exponent, computed in
// integers; nothing where a step could round to the precision or meet a
// negative sign, which the decimal arithmetic settles instead.
std::optional<PyDecimal> integral(std::span<const Charge> charges, const PyDecimal& multiplier,
                                  const std::optional<Charge>& searches);
// integral, else decimal: most entries of a report take the integer path.
PyDecimal total(std::span<const Charge> charges, const PyDecimal& multiplier, const std::optional<Charge>& searches);

// A running sum of amounts from zero, the number `sum = sum + amount` in
// PyDecimal arithmetic gives, kept in integers while every step is exact
// there and in decimals from the first step that is not.
class Sum {
 public:
  void add(const PyDecimal& amount);
  PyDecimal value() const;

 private:
  __extension__ typedef unsigned __int128 Wide;

  Wide coefficient_ = 0;
  std::int64_t exponent_ = 0;
  std::optional<PyDecimal> decimal_;
};

}  // namespace pendrel::CatalogCost
