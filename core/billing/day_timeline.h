// Day timeline: one calendar day of recorded blocks, agent totals, agent threads and billed spans.
#pragma once

#include <optional>
#include <string>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Desktop {

// The day ("YYYY-MM-DD", today in the ledger's zone when absent) as
// {"day", "timezone", "day_start", "day_end", "blocks", "agents",
// "agent_threads", "billing"}, and with human time "logged_human_millis".
// The day runs from local midnight to the next, 23 or 25 hours on a change
// of clocks. Throws the day parser's error, "Unknown time zone: <name>" for
// the ledger's zone, and the ledger's read errors.
JSON dayTimeline(Database& db, const std::optional<std::string>& day, bool includeHumanTime);

}  // namespace pendrel::Desktop
