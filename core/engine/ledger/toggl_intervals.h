// Imported Toggl Track time of a range, clipped to it, as the entry queries and the timeline read it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/ledger/database.h"

namespace pendrel::Focus {

// Rows (id "toggl:<account>:<entry>", project, started_at, ended_at) of the
// imported time that overlaps [start, end), each clipped to the range, in
// the database's order.
std::vector<Row> togglIntervals(Database& db, std::int64_t start, std::int64_t end);

}  // namespace pendrel::Focus
