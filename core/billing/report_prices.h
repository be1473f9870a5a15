// Manual model prices: the price table of the ledger, its keys, the value of an entry's tokens, and dollar texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/engine/base/decimal.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel::Reports {

// One row of model_rates: prices in cents per million tokens.
struct Price {
  Row row;
  std::int64_t input = 0;
  std::int64_t cached = 0;
  std::int64_t cacheWrite = 0;
  std::int64_t output = 0;
};

// Price key → price.
using Prices = std::unordered_map<std::string, Price>;

// The provider, U+0000, then the model; an absent side is the single
// character U+0001, so an absent provider and an empty one differ.
std::string priceKey(const std::optional<std::string>& provider, const std::optional<std::string>& model);

// Every row of model_rates under its price key, a later row replacing an
// earlier one with an equal key. A provider or model that is not text keys
// as absent; a price that is not an integer counts 0. Throws the ledger's errors.
Prices prices(Database& db);

// The entry's tokens at the price, in cents, unrounded: Σ count × cents per
// million ÷ 1,000,000, absent counts as 0. Each product is exact whatever
// its size (never wraps); the sum keeps 28 significant digits.
PyDecimal tokenCents(const Entry& entry, const Price& price);

// US dollars as money text, rounded half away from zero to whole cents:
// 12.345 gives 12.35, -0.005 gives -0.01.
std::string usd(const PyDecimal& dollars);

}  // namespace pendrel::Reports
