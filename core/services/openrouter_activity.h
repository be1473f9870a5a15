// OpenRouterActivity: an OpenRouter account's spend per day and model over the last 30 complete UTC days.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::OpenRouterActivity {

inline constexpr std::string_view url = "https://openrouter.ai/api/v1/activity";
inline constexpr std::string_view cacheKey = "openrouter_account_activity";
// The largest response body accepted, in bytes.
inline constexpr std::size_t limit = 8388608;

// One validated activity row.
struct Row {
  // "YYYY-MM-DD", the row's UTC day.
  std::string day;
  std::string model;
  std::int64_t requests = 0;
  // Prompt plus completion tokens.
  std::int64_t tokens = 0;
  // US dollars.
  PyDecimal spend;
};

// The "data" rows of the activity interface for a management key.
// Failures are EngineError::invalid with fixed texts that never hold the key.
std::vector<JSON> fetch(std::string_view key);
// The rows dated from `start` up to the exclusive `end` ("YYYY-MM-DD"), each
// checked strictly; rows outside are dropped before any other check.
// Throws "OpenRouter returned an invalid activity row (row N, field)."
// with N counting every row.
std::vector<Row> decodeRows(const std::vector<JSON>& rows, std::string_view start, std::string_view end);
// Reads the 30 complete UTC days before `now` (Unix milliseconds) and
// replaces the stored sums per day and model. Returns {"days": 30, "groups": n}.
JSON refresh(Database& db, std::string_view key, std::int64_t now);
// Forgets the stored activity.
void clear(Database& db);

}  // namespace pendrel::OpenRouterActivity
