// Focus timeline: recorded blocks and imported Toggl time as timeline rows, and the Monday-to-Sunday week.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// One row object per recorded block and per imported Toggl interval that
// overlaps [since, until), clipped to the range, newest first. Open,
// assigned, unassigned and ignored blocks all appear.
JSON timelineBlocks(Database& db, std::int64_t since, std::int64_t until);

// The rows (a JSON array) ordered by descending started_at (0 when it is not
// an integer), equal starts by ascending id (missing counts as ""), stably.
JSON sortedNewestFirst(JSON rows);

// The week of the day text (today when absent) in the ledger's time zone:
// {"timezone", "days"} with seven day objects, Monday first, each holding its
// clipped timeline rows and the agent runtime of that day. Throws
// EngineError::invalid for a bad day or an unknown ledger zone.
JSON weekTimeline(Database& db, const std::optional<std::string>& day);

}  // namespace pendrel::Focus
