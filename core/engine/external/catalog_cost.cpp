// Catalog cost: a coefficient and exponent in 128 bits follow the decimal sum step by step while no step reaches the precision.
#include "core/engine/external/catalog_cost.h"

#include <algorithm>

namespace pendrel::CatalogCost {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr Wide pow10(int n) {
  Wide value = 1;
  while (n-- > 0) value *= 10;
  return value;
}

// Coefficients below this have at most `precision` digits, so the decimal
// arithmetic keeps them whole.
constexpr Wide limit = pow10(PyDecimal::precision);

// A non-negative number: coefficient × 10^exponent.
struct Exact {
  Wide coefficient = 0;
  std::int64_t exponent = 0;
};

std::optional<Exact> exact(const PyDecimal& value) {
  if (value.negative) return std::nullopt;
  const std::optional<std::uint64_t> coefficient = value.coefficient.uint64();
  if (!coefficient) return std::nullopt;
  return Exact{*coefficient, value.exponent};
}

std::optional<Exact> exact(std::int64_t count) {
  if (count < 0) return std::nullopt;
  return Exact{static_cast<Wide>(count), 0};
}

// coefficient × 10^shift, while it stays below the limit.
std::optional<Wide> scaled(Wide coefficient, std::int64_t shift) {
  if (coefficient == 0) return coefficient;
  for (; shift > 0; --shift) {
    if (coefficient >= limit / 10) return std::nullopt;
    coefficient *= 10;
  }
  return coefficient;
}

// The overflow test stands in for a 128-bit division on every product.
std::optional<Exact> times(const Exact& a, const Exact& b) {
  Wide product = 0;
  if (__builtin_mul_overflow(a.coefficient, b.coefficient, &product) || product >= limit) return std::nullopt;
  return Exact{product, a.exponent + b.exponent};
}

// The sum at the smaller exponent, as PyDecimal's addition gives it. Where
// that addition lets a zero lend fewer places, the other operand would need
// more than the precision's digits here, so this steps aside.
std::optional<Exact> plus(const Exact& a, const Exact& b) {
  const std::int64_t exponent = std::min(a.exponent, b.exponent);
  const std::optional<Wide> left = scaled(a.coefficient, a.exponent - exponent);
  const std::optional<Wide> right = scaled(b.coefficient, b.exponent - exponent);
  if (!left || !right || *left + *right >= limit) return std::nullopt;
  return Exact{*left + *right, exponent};
}

std::optional<Exact> product(const Charge& charge) {
  const std::optional<Exact> count = exact(charge.count);
  const std::optional<Exact> rate = exact(*charge.rate);
  if (!count || !rate) return std::nullopt;
  return times(*count, *rate);
}

PyDecimal decimalOf(const Exact& value) {
  constexpr std::uint64_t half = 1000000000000000000;  // 10^18
  if (value.coefficient <= UINT64_MAX) return {false, BigUInt(static_cast<std::uint64_t>(value.coefficient)), value.exponent};
  const BigUInt high(static_cast<std::uint64_t>(value.coefficient / half));
  const BigUInt low(static_cast<std::uint64_t>(value.coefficient % half));
  return {false, high.timesPow10(18) + low, value.exponent};
}

}  // namespace

PyDecimal decimal(std::span<const Charge> charges, const PyDecimal& multiplier, const std::optional<Charge>& searches) {
  PyDecimal total = PyDecimal::zero();
  for (const Charge& charge : charges) total = total + PyDecimal(charge.count) * *charge.rate;
  total = total * multiplier;
  if (searches) total = total + PyDecimal(searches->count) * *searches->rate;
  return total;
}

std::optional<PyDecimal> integral(std::span<const Charge> charges, const PyDecimal& multiplier,
                                  const std::optional<Charge>& searches) {
  std::optional<Exact> total = Exact{};
  for (const Charge& charge : charges) {
    const std::optional<Exact> cost = product(charge);
    if (!cost || !(total = plus(*total, *cost))) return std::nullopt;
  }
  const std::optional<Exact> factor = exact(multiplier);
  if (!factor || !(total = times(*total, *factor))) return std::nullopt;
  if (searches) {
    const std::optional<Exact> cost = product(*searches);
    if (!cost || !(total = plus(*total, *cost))) return std::nullopt;
  }
  return decimalOf(*total);
}

void Sum::add(const PyDecimal& amount) {
  if (!decimal_) {
    const std::optional<Exact> part = exact(amount);
    if (const std::optional<Exact> sum = part ? plus({coefficient_, exponent_}, *part) : std::nullopt) {
      coefficient_ = sum->coefficient;
      exponent_ = sum->exponent;
      return;
    }
    decimal_ = decimalOf({coefficient_, exponent_});
  }
  *decimal_ = *decimal_ + amount;
}

PyDecimal Sum::value() const { return decimal_ ? *decimal_ : decimalOf({coefficient_, exponent_}); }

PyDecimal total(std::span<const Charge> charges, const PyDecimal& multiplier, const std::optional<Charge>& searches) {
  if (std::optional<PyDecimal> fast = integral(charges, multiplier, searches)) return *std::move(fast);
  return decimal(charges, multiplier, searches);
}

}  // namespace pendrel::CatalogCost
