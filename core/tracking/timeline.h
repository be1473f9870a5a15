// Focus timeline: the Monday-to-Sunday week of timeline rows (the rows themselves are the ledger's).
#pragma once

#include <optional>
#include <string>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/timeline_rows.h"

namespace pendrel::Focus {

// The week of the day text (today when absent) in the ledger's time zone:
// {"timezone", "days"} with seven day objects, Monday first, each holding its
// clipped timeline rows and the agent runtime of that day. Throws
// EngineError::invalid for a bad day or an unknown ledger zone.
JSON weekTimeline(Database& db, const std::optional<std::string>& day);

}  // namespace pendrel::Focus
