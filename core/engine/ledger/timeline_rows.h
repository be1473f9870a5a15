// Timeline rows: recorded blocks and imported Toggl time of a range as the rows the timelines draw, newest first.
#pragma once

#include <cstdint>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Focus {

// One row object per recorded block and per imported Toggl interval that
// overlaps [since, until), clipped to the range, newest first. Open,
// assigned, unassigned and ignored blocks all appear.
JSON timelineBlocks(Database& db, std::int64_t since, std::int64_t until);

// The rows (a JSON array) ordered by descending started_at (0 when it is not
// an integer), equal starts by ascending id (missing counts as ""), stably.
JSON sortedNewestFirst(JSON rows);

}  // namespace pendrel::Focus
