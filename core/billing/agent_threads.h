// Agent threads: a day's agent entries as conversations cut into runs, with tokens, running time and lanes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Desktop {

// Spans of one thread at most this far apart (20 minutes) join into one run.
inline constexpr std::int64_t threadMergeGap = 1200000;
// A run lasts at least a minute; a usage event without running time counts as a minute's span.
inline constexpr std::int64_t minRun = 60000;
// Two threads of one provider share a lane only when every run of one is at
// least this far (20 minutes) from every run of the other.
inline constexpr std::int64_t laneClearance = 1200000;

// One object per thread (agent session, else folder, else the lone entry) of
// the runtime and usage entries that name a provider, entries in time order:
// {"id", "provider", "session", "project", "client", "folder", "branch",
// "runs": [{"started_at", "ended_at", "tokens"}], "started_at", "ended_at",
// "tokens", "runtime_millis", "lane"}, ordered by provider, start and id.
// Threads with neither running time nor usage are left out.
JSON agentThreads(const std::vector<Entry>& entries);

}  // namespace pendrel::Desktop
