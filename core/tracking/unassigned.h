// Focus review of unassigned activity: recorded time without a project, grouped by application.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// The most application groups one review lists.
inline constexpr std::int64_t maxReviewGroups = 500;

// The closed, unassigned, not ignored blocks overlapping [since, until):
// totals over all of them, and up to `limit` (clamped to 1..500) groups by
// application and fallback client, most time first, each with its latest end
// in the ledger's zone and its top titles and sites. `bounds` are the first
// and the exclusive last day texts, echoed as "start" and "end_exclusive".
// Throws EngineError::invalid for an unknown ledger zone.
JSON unassignedActivity(Database& db, std::int64_t since, std::int64_t until,
                        const std::pair<std::string, std::string>& bounds, std::int64_t limit);

}  // namespace pendrel::Focus
