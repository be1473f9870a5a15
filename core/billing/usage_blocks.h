// Usage blocks: usage per provider in five-hour windows on whole UTC hours, and the plan limits an agent reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Blocks {

// Milliseconds: the window's length (also the gap that ends a run of usage),
// the hour windows start on, and the minute of rates and reset times.
inline constexpr std::int64_t window = 18000000;
inline constexpr std::int64_t hour = 3600000;
inline constexpr std::int64_t minute = 60000;

// One five-hour window of one provider.
struct Window {
  // The first row's time down to its whole UTC hour.
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t firstAt = 0;
  std::int64_t lastAt = 0;
  // The window's usage rows in time order.
  std::vector<Entry> entries;
};

// The remainder with the sign of the divisor (b not 0): times before 1970 fall to their hour too.
constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) {
  const std::int64_t r = a % b;
  return r != 0 && ((r < 0) != (b < 0)) ? r + b : r;
}

// Rounded half to even to four decimals, always with four: 1.5 is "1.5000".
std::string money(const PyDecimal& value);

// The windows of one provider's usage rows (in time order). A row joins the
// open window while it lies before the window's end and less than five
// hours after the row before it; a row exactly at the end opens the next.
std::vector<Window> windows(std::vector<Entry> rows);

// The block object of a window: {"provider", "start", "end", "first_at",
// "last_at", "active", "requests", "tokens", "total_tokens", "api_value_usd",
// "tokens_without_api_price", "models"} and, only while it is open at now,
// "resets_in_minutes", "burn_rate" and "projection".
JSON describe(const Window& window, const std::string& provider, const Catalog& catalog, std::int64_t now);

// The Codex plan limits stored by the last sync, as a list of at most one
// object; anything missing or malformed only empties the list or drops a
// limit window. Never throws.
JSON planLimits(Database& db, std::int64_t now);

// {"now", "window_hours": 5, "blocks", "plan_limits"}: the windows that end
// after now - hours, newest start first (then provider, later first), only
// the open ones when activeOnly. Hours (1 to 8784) are checked by the caller.
// Throws the ledger's read errors.
JSON usageBlocks(Database& db, std::int64_t hours, bool activeOnly, std::int64_t now);

}  // namespace pendrel::Blocks
