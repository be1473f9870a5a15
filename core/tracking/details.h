// Focus activity details: the window titles and page addresses kept with recorded blocks, and their switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// The ledger setting that keeps details when it is exactly "1".
inline constexpr std::string_view detailsSetting = "keep_activity_details";
// The most details one block may carry.
inline constexpr std::size_t maxDetails = 20;

bool keepsDetails(Database& db);
// Writes "1" or "0"; details already stored stay.
void setKeepDetails(Database& db, bool keep);

// Replaces the block's detail rows with the recorder's `details` array: titles
// stripped and cut to 300 characters, addresses without query, fragment and
// user information, cut to 512 characters and kept only when http(s); equal
// title and address pairs summed. Throws EngineError::invalid "Expected up to
// 20 activity details" or "Invalid activity detail".
void storeDetails(Database& db, const std::string& block, const JSON& details);

// The most-timed titles and sites of the blocks that meet `condition` (SQL
// over focus_blocks columns, with its `values`), at most `limit` of each:
// [{"title", "millis"}] and [{"address", "millis"}], most time first, equal
// times by text.
struct TopDetails {
  JSON titles;
  JSON sites;
};
TopDetails topDetails(Database& db, std::string_view condition, const SQLParameters& values,
                      std::int64_t limit = 5);

// Deletes details by exactly one scope: all of them, the blocks listed (1 to
// 1000 ids, used as given), or the blocks overlapping [since, until). Returns
// the number of rows deleted. Throws EngineError::invalid "Choose all, some
// blocks, or a period" or "Give between 1 and 1,000 block IDs, without a period".
std::int64_t deleteDetails(Database& db, bool all, const std::optional<std::vector<std::string>>& blocks,
                           std::optional<std::int64_t> since, std::optional<std::int64_t> until);

}  // namespace pendrel::Focus
