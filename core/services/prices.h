// Prices: the OpenRouter model price catalogue that the ledger keeps for pricing agent usage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Prices {

inline constexpr std::string_view url = "https://openrouter.ai/api/v1/models";
inline constexpr std::string_view cacheKey = "openrouter_catalog";
// The largest response body accepted, in bytes.
inline constexpr std::size_t limit = 8388608;
// The catalogue's rate names and the pricing field each is read from, in stored order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> rateFields = {{
    {"input", "prompt"},
    {"cached", "input_cache_read"},
    {"cache_write", "input_cache_write"},
    {"cache_write_1h", "input_cache_write_1h"},
    {"output", "completion"},
    {"web_search", "web_search"},
}};

// One rate text (or nothing) per row of rateFields, in the same order.
using RateList = std::array<std::optional<std::string>, rateFields.size()>;

// The price multiplier of a one-hour cache write over the input price, for
// the provider namespaces whose catalogue entries lack that price.
std::optional<PyDecimal> oneHourWrite(std::string_view providerNamespace);

// The canonical decimal text of a price from 0 to 100 US dollars: an
// integer, a double (through its float text) or a numeric string. Nothing
// for anything else.
std::optional<std::string> rate(const JSON& value);
// The rate of each pricing field of an object.
RateList rates(const JSON& pricing);
// The "rates" object: every rate name in order, a missing rate as null.
JSON ratesJSON(const RateList& list);
// The prompt-size tiers of a pricing "overrides" value, ascending by
// threshold (ties in input order), each missing rate taken from `base`.
JSON tiers(const JSON& overrides, const RateList& base, const std::optional<PyDecimal>& multiplier);

// Fetches the model list and stores the catalogue under cacheKey; with
// ifStale, does nothing while the stored catalogue is less than a day old.
// `now` is in Unix seconds. Returns {"models", "fetched_at", "refreshed"}.
// Failures: EngineError::invalid "Could not refresh OpenRouter prices: " + detail.
JSON refresh(Database& db, bool ifStale, std::int64_t now);

}  // namespace pendrel::Prices
