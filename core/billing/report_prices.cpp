// Manual model prices: reading model_rates, pricing an entry's tokens, and dollar texts.
#include "core/billing/report_prices.h"

namespace pendrel::Reports {
namespace {

constexpr char absent = '\x01';

void appendSide(std::string& key, const std::optional<std::string>& side) {
  if (side) key += *side;
  else key += absent;
}

std::int64_t priceOf(const Row& row, std::string_view column) {
  const SQLValue& value = row[column];
  return value.kind() == SQLValue::Kind::integer ? *value.intValue() : 0;
}

// count × cents exactly, with the magnitudes multiplied as big integers.
PyDecimal product(std::int64_t count, std::int64_t cents) {
  const auto magnitude = [](std::int64_t n) {
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  };
  return PyDecimal((count < 0) != (cents < 0), BigUInt(magnitude(count)) * BigUInt(magnitude(cents)), 0);
}

}  // namespace

std::string priceKey(const std::optional<std::string>& provider, const std::optional<std::string>& model) {
  std::string key;
  appendSide(key, provider);
  key += '\0';
  appendSide(key, model);
  return key;
}

Prices prices(Database& db) {
  Prices table;
  for (Row& row : db.query("SELECT * FROM model_rates")) {
    const std::string key = priceKey(row["provider"].stringValue(), row["model"].stringValue());
    Price price{{}, priceOf(row, "input"), priceOf(row, "cached"), priceOf(row, "cache_write"), priceOf(row, "output")};
    price.row = std::move(row);
    table.insert_or_assign(key, std::move(price));
  }
  return table;
}

PyDecimal tokenCents(const Entry& entry, const Price& price) {
  PyDecimal sum = product(entry.input.value_or(0), price.input) + product(entry.cached.value_or(0), price.cached) +
                  product(entry.cacheWrite.value_or(0), price.cacheWrite) +
                  product(entry.output.value_or(0), price.output);
  // Dividing by a million moves the point only, so it is exact.
  sum.exponent -= 6;
  return sum;
}

std::string usd(const PyDecimal& dollars) {
  return PyDecimal::centsText(PyDecimal(dollars.negative, dollars.coefficient, dollars.exponent + 2));
}

}  // namespace pendrel::Reports
